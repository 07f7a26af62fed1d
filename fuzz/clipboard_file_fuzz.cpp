// Reads arbitrary bytes as a clipboard file, pastes the clipboard into a line and
// writes it back. The clipboard must hold the file's bytes before the first NUL,
// at most 32767 of them, and NUL-terminated; the paste must leave a sound list
// (links both ways, lines of at most 255 characters, one more line than the
// clipboard has LF bytes, the heap holding exactly the records); the written
// file must be the clipboard text. The first input byte picks the paste column
// (0..40) in a line of 20 characters, the rest is the file.
#include "editing/clipboard.h"
#include "editing/clipboard_files.h"
#include "platform/heap.h"
#include "platform/scripted/scripted.h"
#include "shell/the_editor.h"
#include "text/line_list.h"
#include "text/line_store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string FuzzDirectory()
{
    static const std::string directory = [] {
        char pattern[] = "/tmp/clipboard-file-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "");
    }();
    return directory;
}

void RemoveFuzzFiles()
{
    unlink((FuzzDirectory() + "/in").c_str());
    unlink((FuzzDirectory() + "/out").c_str());
    rmdir(FuzzDirectory().c_str());
}

void Check(bool holds)
{
    if (!holds) std::abort();
}

bool WriteBytes(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (!file) return false;
    bool whole = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && whole;
}

std::string ReadBytes(const std::string& name)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(name.c_str(), "rb")) {
        char block[4096];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) bytes.append(block, n);
        std::fclose(file);
    }
    return bytes;
}

// The list from first: links agree, every line fits, the heap holds exactly it.
std::size_t CheckList(LineHandle first)
{
    std::size_t lines = 0;
    std::uint64_t bytes = 0;
    LineHandle prev = 0;
    for (LineHandle line = first; line; line = LineNext(line)) {
        const LineRecord& record = line_list::RecordOf(line);
        Check(record.prevLine == prev);
        Check(record.capacity == CapacityFor(record.textLength));
        bytes += LineHeaderBytes + record.capacity;
        prev = line;
        ++lines;
    }
    Check(HeapBytesInUse() == bytes);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || FuzzDirectory().empty()) return 0;
    static const bool cleanUp = std::atexit(RemoveFuzzFiles) == 0;
    (void)cleanUp;
    const std::string in = FuzzDirectory() + "/in", out = FuzzDirectory() + "/out";
    if (!WriteBytes(in, data + 1, size - 1)) return 0;

    ScriptStart(80, 25);
    SetMemoryKind(0);
    editor.clipboard.fill(0xEE); // what the reader does not write stays visible
    Check(ReadClipboardFile(editor, in) == 0);
    const std::uint8_t* file = data + 1;
    const std::size_t fileSize = std::min<std::size_t>(size - 1, ClipboardTextLimit);
    const std::size_t textLength = std::find(file, file + fileSize, 0) - file;
    Check(std::memchr(editor.clipboard.data(), 0, ClipboardTextLimit + 1) ==
          editor.clipboard.data() + textLength);
    Check(std::memcmp(editor.clipboard.data(), file, textLength) == 0);

    LineHandle first = LineSetText(LineNewList(), "abcdefghij          ");
    Check(first != 0);
    std::int16_t column = static_cast<std::int16_t>(data[0] % 41);
    LineHandle last = LineInsertText(first, column, editor.clipboard.data());
    Check(last != 0 && LineStoreTakeError() == 0);
    first = LineFirst(last);
    const std::size_t breaks = std::count(file, file + textLength, '\n');
    Check(CheckList(first) == breaks + 1);
    Check(LineRenumber(first) == static_cast<std::int32_t>(breaks + 1));
    Check(LineNumberOf(last) == static_cast<std::int32_t>(breaks + 1));

    Check(WriteClipboardFile(editor, out) == 0);
    Check(ReadBytes(out) == std::string(reinterpret_cast<const char*>(file), textLength));
    return 0;
}
