// Feeds ZANTH's compile step any help source and checks the compiled file's
// shape: whole records, an index of the smallest multiple of 8 entries above
// the topic count, each topic pointing at the CR LF that ends its own header
// line, text lines of at most 80 characters with CR LF, and 1 to 128 bytes of
// 0x1A. The compiler's sources are built into this program with the fuzzer's
// instrumentation.
#include "helpcompiler/error_messages.cpp"
#include "helpcompiler/help_compiler.cpp"
#include "helpcompiler/source_lines.cpp"
#include "helpcompiler/zanth_files.cpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// The source and output files of one run, in the temporary directory, named
// after the process; each run removes them again.
std::string RunFile(const char* name)
{
    return (std::filesystem::temp_directory_path() / ("zanth-fuzz-" + std::to_string(getpid()) + name)).string();
}

void Require(bool condition)
{
    if (!condition) std::abort();
}

bool IsHeader(std::string_view line)
{
    return line.size() > 4 && line.substr(0, 3) == "///" && line[3] >= '0' && line[3] <= '9';
}

void CheckCompiled(const std::string& out)
{
    Require(!out.empty() && out.size() % 128 == 0);
    std::size_t padding = out.find_last_not_of('\x1A');
    std::size_t padCount = out.size() - (padding == std::string::npos ? 0 : padding + 1);
    Require(padCount >= 1 && padCount <= 128);

    // A topic's position is never 0, so the first entry with a zero position is
    // the first filler; the index then runs to the next multiple of 8 entries.
    std::size_t topics = 0;
    while (16 * topics + 16 <= out.size() && (out[16 * topics + 12] | out[16 * topics + 13] | out[16 * topics + 14]))
        ++topics;
    std::size_t textStart = (topics / 8 + 1) * 8 * 16;
    Require(textStart < out.size());
    std::size_t end = out.find('\x1A', textStart);
    Require(end == out.size() - padCount);
    std::string_view text(out.data() + textStart, end - textStart);
    std::size_t headers = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t lineEnd = text.find("\r\n", at);
        Require(lineEnd != std::string_view::npos);
        std::string_view line = text.substr(at, lineEnd - at);
        Require(line.size() <= 80 && line.find('\r') == std::string_view::npos);
        headers += IsHeader(line);
        at = lineEnd + 2;
    }
    Require(headers == topics);
    for (std::size_t i = 0; i < textStart / 16; ++i) {
        std::string_view entry(out.data() + 16 * i, 16);
        if (i >= topics) {
            Require(entry == std::string_view("$           \0\0\0\0", 16));
            continue;
        }
        auto byte = [&](int k) { return static_cast<std::uint8_t>(entry[k]); };
        std::size_t position = (byte(12) | byte(13) << 8) * 128u + byte(14);
        Require(position >= textStart && position + 1 < out.size());
        Require(out[position] == '\r' && out[position + 1] == '\n');
        std::size_t lineStart = out.rfind("\r\n", position - 1);
        lineStart = lineStart == std::string::npos || lineStart < textStart ? textStart : lineStart + 2;
        std::string_view header(out.data() + lineStart, position - lineStart);
        Require(IsHeader(header) && byte(15) == header[3] - '0');
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string source = RunFile(".hlp");
    static const std::string output = RunFile(".dat");
    std::ofstream(source, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    zanth::CompileOutcome outcome = zanth::CompileHelp(source.c_str(), output.c_str());
    Require(outcome.error == 0);
    std::ifstream in(output, std::ios::binary);
    std::ostringstream compiled;
    compiled << in.rdbuf();
    std::filesystem::remove(source);
    std::filesystem::remove(output);
    CheckCompiled(compiled.str());
    return 0;
}
