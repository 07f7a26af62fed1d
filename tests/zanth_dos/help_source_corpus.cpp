// Writes random help sources for comparing two builds of ZANTH:
//   help_source_corpus DIRECTORY COUNT SEED
// makes DIRECTORY/C000.HLP and on. The sources mix what the compiler must get
// right: CR LF, CR and stray LF line ends, a last line without one, 0x1A inside
// the file, bytes 128 to 255, lines over 80 characters, empty topics, lines that
// look like headers but are not, and a few sources of several hundred KB.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

std::mt19937 generator;

int Below(int limit) { return static_cast<int>(generator() % static_cast<unsigned>(limit)); }
bool OneIn(int chances) { return Below(chances) == 0; }

// A byte of text: mostly printable ASCII, sometimes a byte 128 to 255 or a TAB,
// never a line end or 0x1A.
char TextByte()
{
    if (OneIn(12)) return static_cast<char>(128 + Below(128));
    if (OneIn(40)) return '\t';
    return static_cast<char>(' ' + Below(95));
}

std::string TextLine(int longest)
{
    std::string line;
    for (int n = Below(longest + 1); n > 0; --n) line += TextByte();
    if (OneIn(30)) line.insert(line.begin() + Below(static_cast<int>(line.size()) + 1), '\n');
    return line;
}

// A header line, or now and then one that starts no topic: no digit, or nothing
// after the digit.
std::string HeaderLine()
{
    std::string line = "///";
    if (OneIn(15)) return line + static_cast<char>('A' + Below(26)) + TextLine(10);
    line += static_cast<char>('0' + Below(10));
    if (OneIn(15)) return line;
    return line + TextLine(OneIn(4) ? 90 : 14);
}

std::string LineEnd(int style)
{
    switch (style) {
    case 0: return "\r\n";
    case 1: return "\r";
    default: return OneIn(2) ? "\r" : "\r\n";
    }
}

std::string Source(int index)
{
    int style = Below(3);
    int topics = index % 25 == 24 ? 100 + Below(300) : Below(30);
    int linesPerTopic = index % 40 == 13 ? 2000 : 1 + Below(20);
    std::string text;
    for (int n = Below(3); n > 0; --n) text += TextLine(100) + LineEnd(style);
    for (int topic = 0; topic < topics; ++topic) {
        text += HeaderLine() + LineEnd(style);
        if (OneIn(6)) continue; // an empty topic
        for (int n = Below(linesPerTopic); n > 0; --n) text += TextLine(OneIn(10) ? 120 : 60) + LineEnd(style);
    }
    if (OneIn(5) && !text.empty()) text.resize(text.size() - 1);  // no last line end, or a CR without its LF
    if (OneIn(10)) text.insert(static_cast<std::size_t>(Below(static_cast<int>(text.size()) + 1)), "\x1a");
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: help_source_corpus DIRECTORY COUNT SEED\n");
        return 2;
    }
    generator.seed(static_cast<unsigned>(std::atoi(argv[3])));
    for (int index = 0, count = std::atoi(argv[2]); index < count; ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "/C%03d.HLP", index);
        std::string source = Source(index);
        std::FILE* file = std::fopen((std::string(argv[1]) + name).c_str(), "wb");
        if (!file || std::fwrite(source.data(), 1, source.size(), file) != source.size() || std::fclose(file) != 0) {
            std::perror(name + 1);
            return 1;
        }
    }
    return 0;
}
