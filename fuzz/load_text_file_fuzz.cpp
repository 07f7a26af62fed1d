// Loads arbitrary bytes as a text file and checks the list: every line at most
// 255 characters with room CapacityFor its length, links agreeing both ways, as
// many lines as LF bytes plus one, no CR anywhere, the heap holding exactly the
// records, and the load's notes counting what it changed. The first input byte
// picks tabSize (-2..13), the rest is the file.
#include "platform/heap.h"
#include "platform/scripted/scripted.h"
#include "text/line_list.h"
#include "text/line_store.h"
#include "text/text_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

char fuzzFile[] = "/tmp/load-text-file-fuzz-XXXXXX";

void RemoveFuzzFile() { unlink(fuzzFile); }

const char* FuzzFile()
{
    static const bool made = [] {
        int fd = mkstemp(fuzzFile);
        if (fd < 0) return false;
        close(fd);
        std::atexit(RemoveFuzzFile);
        return true;
    }();
    return made ? fuzzFile : nullptr;
}

void Check(bool holds)
{
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const auto tabSize = static_cast<std::int16_t>(data[0] % 16 - 2);
    if (!FuzzFile()) return 0;
    std::FILE* file = std::fopen(FuzzFile(), "wb");
    if (!file) return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    ScriptStart(80, 25);
    SetMemoryKind(0);
    std::uint16_t error = 99;
    LineHandle first = LoadTextFile(FuzzFile(), tabSize, error);
    Check(error == 0 && first != 0);

    std::size_t lines = 0;
    std::uint64_t bytes = 0;
    LineHandle prev = 0;
    for (LineHandle line = first; line; line = LineNext(line)) {
        const LineRecord& record = line_list::RecordOf(line);
        Check(record.prevLine == prev);
        Check(record.capacity == CapacityFor(record.textLength));
        std::string_view text = LineTextView(line);
        Check(text.size() == record.textLength && text.size() <= 255);
        Check(text.find('\r') == std::string_view::npos && text.find('\n') == std::string_view::npos);
        Check(tabSize < 1 || text.find('\t') == std::string_view::npos);
        bytes += LineHeaderBytes + record.capacity;
        prev = line;
        ++lines;
    }
    Check(lines == 1 + static_cast<std::size_t>(std::count(data + 1, data + size, '\n')));
    Check(LineRenumber(first) == static_cast<std::int32_t>(lines));
    Check(HeapBytesInUse() == bytes);

    // The notes count what the load changed: lines longer than 255 characters
    // after TAB expansion and without CR, the TABs, the NULs.
    const TextLoadNotes notes = LastTextLoadNotes();
    std::int32_t longLines = 0;
    std::size_t length = 0;
    for (const std::uint8_t* b = data + 1; b <= data + size; ++b) {
        if (b == data + size || *b == '\n') {
            longLines += length > 255;
            length = 0;
        } else if (*b == '\t') {
            length += tabSize < 1 ? 0 : std::size_t(tabSize);
        } else if (*b != '\r') {
            ++length;
        }
    }
    Check(notes.linesCut == longLines);
    Check(notes.tabsExpanded == std::count(data + 1, data + size, '\t'));
    Check(notes.nulBytes == std::count(data + 1, data + size, '\0'));
    return 0;
}
