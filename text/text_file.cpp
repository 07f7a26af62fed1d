// Text files: reading a file into a line list and writing a list back, each
// through one 4096-byte block buffer.
#include "text/text_file.h"

#include "platform/dos.h"
#include "text/line_list.h"
#include "text/line_store.h"
#include "text/long_names.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::uint16_t BlockBytes = 4096;
constexpr std::size_t MaxLineLength = 255;

// ---- Reading ----

// The lines read so far and the line being collected. A line keeps its first 255
// characters after TAB expansion; CR is dropped wherever it is.
struct TextReader {
    std::int16_t tabSize = 0;
    LineHandle first = 0;
    LineHandle last = 0;
    bool outOfMemory = false;
    bool lineCut = false;    // the line being collected has lost characters
    TextLoadNotes notes;
    std::uint8_t length = 0; // characters collected in line
    std::array<char, MaxLineLength> line;
};

TextLoadNotes lastLoadNotes;

void AppendCopy(TextReader& reader, const char* from, std::size_t count)
{
    if (count > MaxLineLength - reader.length) {
        reader.lineCut = true;
        count = MaxLineLength - reader.length;
    }
    std::memcpy(reader.line.data() + reader.length, from, count);
    reader.length = static_cast<std::uint8_t>(reader.length + count);
}

void AppendTab(TextReader& reader)
{
    const std::size_t wanted = reader.tabSize < 1 ? 0 : std::size_t(reader.tabSize);
    const std::size_t spaces = std::min<std::size_t>(wanted, MaxLineLength - reader.length);
    reader.lineCut = reader.lineCut || spaces < wanted;
    std::memset(reader.line.data() + reader.length, ' ', spaces);
    reader.length = static_cast<std::uint8_t>(reader.length + spaces);
}

// Collects the bytes from..end, none of them LF.
void AppendPiece(TextReader& reader, const char* from, const char* end)
{
    while (from < end && reader.length < MaxLineLength) {
        auto size = static_cast<std::size_t>(end - from);
        const char* cr = static_cast<const char*>(std::memchr(from, '\r', size));
        const char* tab = static_cast<const char*>(std::memchr(from, '\t', size));
        const char* special = std::min(cr ? cr : end, tab ? tab : end);
        AppendCopy(reader, from, static_cast<std::size_t>(special - from));
        if (special == end) return;
        if (special == tab) AppendTab(reader);
        from = special + 1;
    }
    // A full line drops the rest of the piece; only its CR bytes go anyway.
    for (; from < end && !reader.lineCut; ++from) reader.lineCut = *from != '\r';
}

void AddLine(TextReader& reader, std::string_view text)
{
    if (reader.outOfMemory) return;
    if (reader.lineCut || text.size() > MaxLineLength) ++reader.notes.linesCut;
    reader.lineCut = false;
    LineHandle line = LineCreate(0, reader.last, text.substr(0, MaxLineLength));
    if (!line) {
        reader.outOfMemory = true;
        return;
    }
    if (!reader.first) reader.first = line;
    reader.last = line;
}

// Eight bytes at a time: whether any byte of word equals b.
constexpr bool WordHolds(std::uint64_t word, std::uint8_t b)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    std::uint64_t x = word ^ (ones * b);
    return ((x - ones) & ~x & (ones << 7)) != 0;
}

// from may be read 8 bytes past the piece (the block buffer has that slack).
bool HoldsCrOrTab(const char* from, std::size_t size)
{
    std::uint64_t word = 0;
    for (; size >= 8; from += 8, size -= 8) {
        std::memcpy(&word, from, 8);
        if (WordHolds(word, '\r') || WordHolds(word, '\t')) return true;
    }
    std::memcpy(&word, from, 8);
    word &= (std::uint64_t(1) << (size * 8)) - 1; // the tail's bytes only; 0 matches neither
    return WordHolds(word, '\r') || WordHolds(word, '\t');
}

// Ends the line at an LF: a piece without CR or TAB (but for the CR of a CR LF)
// that starts a line goes into the list straight from the block.
void EndLine(TextReader& reader, const char* from, const char* lf)
{
    auto size = static_cast<std::size_t>(lf - from);
    if (size > 0 && from[size - 1] == '\r') --size;
    if (reader.length == 0 && !HoldsCrOrTab(from, size)) {
        AddLine(reader, {from, size});
        return;
    }
    AppendPiece(reader, from, lf);
    AddLine(reader, {reader.line.data(), reader.length});
    reader.length = 0;
}

void ReadBlock(TextReader& reader, const char* block, std::size_t size)
{
    const char* end = block + size;
    reader.notes.tabsExpanded += static_cast<std::int32_t>(std::count(block, end, '\t'));
    reader.notes.nulBytes += static_cast<std::int32_t>(std::count(block, end, '\0'));
    while (block < end && !reader.outOfMemory) {
        const char* lf = static_cast<const char*>(std::memchr(block, '\n', static_cast<std::size_t>(end - block)));
        if (!lf) {
            AppendPiece(reader, block, end);
            return;
        }
        EndLine(reader, block, lf);
        block = lf + 1;
    }
}

// Releases a list that has not been numbered yet.
void ReleaseList(LineHandle first)
{
    if (!first) return;
    LineRenumber(first);
    LineDeleteRange(first, 1, INT32_MAX);
}

// Reads the open file into reader; the DOS error code of a failed read, or 0.
std::uint16_t ReadAll(std::uint16_t handle, TextReader& reader)
{
    std::array<char, BlockBytes + 8> block{}; // 8 bytes of slack for HoldsCrOrTab
    for (;;) {
        std::uint16_t bytesRead = 0;
        if (std::uint16_t code = DosReadFile(handle, block.data(), BlockBytes, bytesRead)) return code;
        if (bytesRead == 0) break;
        ReadBlock(reader, block.data(), bytesRead);
        if (reader.outOfMemory) return HeapOverflowError;
    }
    AddLine(reader, {reader.line.data(), reader.length}); // the bytes after the last LF
    return reader.outOfMemory ? HeapOverflowError : 0;
}

// ---- Writing ----

struct BlockWriter {
    std::uint16_t handle = 0;
    std::uint16_t used = 0;  // bytes waiting in block
    std::uint16_t error = 0; // the first failure; nothing more is written after it
    std::array<char, BlockBytes> block;
};

void Flush(BlockWriter& writer)
{
    if (writer.used == 0 || writer.error) return;
    std::uint16_t written = 0;
    writer.error = DosWriteFile(writer.handle, writer.block.data(), writer.used, written);
    if (!writer.error && written != writer.used) writer.error = 101;
    writer.used = 0;
}

// The list in the on-disk form: the lines with CR LF between them. A block is
// written before it would become full, so it holds at most 4095 bytes.
void WriteLines(BlockWriter& writer, LineHandle first)
{
    for (LineHandle line = first; line && !writer.error; line = LineNext(line)) {
        const std::string_view text = LineTextView(line);
        if (text.size() + 2 >= std::size_t(BlockBytes - writer.used)) Flush(writer);
        if (!text.empty()) std::memcpy(writer.block.data() + writer.used, text.data(), text.size());
        writer.used = static_cast<std::uint16_t>(writer.used + text.size());
        if (!LineIsLast(line)) {
            writer.block[writer.used++] = '\r';
            writer.block[writer.used++] = '\n';
        }
    }
    Flush(writer);
}

std::string_view DirectoryOf(std::string_view path)
{
    std::size_t separator = path.find_last_of("/\\:");
    return separator == std::string_view::npos ? std::string_view{} : path.substr(0, separator + 1);
}

// Writes the list into a new temporary file in directory and commits it to disk;
// the temporary's name, or the DOS error code (and no temporary left behind).
std::uint16_t WriteTemporary(std::string_view directory, LineHandle first, char (&temporary)[256])
{
    BlockWriter writer;
    if (std::uint16_t code = DosCreateTempFile(directory, temporary, writer.handle)) return code;
    WriteLines(writer, first);
    std::uint16_t written = 0;
    if (!writer.error) writer.error = DosWriteFile(writer.handle, nullptr, 0, written); // cut at the end
    if (!writer.error) writer.error = DosCommitFile(writer.handle);
    std::uint16_t closed = DosCloseFile(writer.handle);
    if (!writer.error) writer.error = closed;
    if (writer.error) DosDeleteFile(temporary);
    return writer.error;
}

} // namespace

LineHandle LoadTextFile(std::string_view name, std::int16_t tabSize, std::uint16_t& error)
{
    const String255 dosName = ShortNameOf(name);
    lastLoadNotes = {};
    std::uint16_t handle = 0;
    error = DosOpenFile(dosName, DosAccessReadWrite, handle);
    // The empty line for a failure is taken first, so a load that runs out of
    // memory still has it to give back; without even that line the result is 0.
    LineHandle fallback = LineNewList();
    if (!fallback) {
        LineStoreTakeError();
        if (!error) DosCloseFile(handle);
        error = HeapOverflowError;
        return 0;
    }
    if (error) return fallback;

    TextReader reader;
    reader.tabSize = tabSize;
    error = ReadAll(handle, reader);
    std::uint16_t closed = DosCloseFile(handle);
    if (error) {
        LineStoreTakeError(); // reported here as error 203
        ReleaseList(reader.first);
        return fallback;
    }
    ReleaseList(fallback);
    error = closed; // the text is whole; a failed close is still reported
    lastLoadNotes = reader.notes;
    return reader.first;
}

TextLoadNotes LastTextLoadNotes() { return lastLoadNotes; }

void SaveTextFile(std::string_view name, LineHandle first, std::uint16_t& error)
{
    const String255 dosName = ShortNameOf(name);
    // An empty name names no file: path not found, as a DOS create answers.
    if (dosName.Empty()) {
        error = 3;
        return;
    }
    // Opening for writing changes nothing and fails as creating over the file
    // would: 5 for a read-only file, 3 for a missing directory. 2 is a new file.
    std::uint16_t handle = 0;
    std::uint16_t probe = DosOpenFile(dosName, DosAccessWrite, handle);
    if (probe == 0) DosCloseFile(handle);
    if (probe != 0 && probe != 2) {
        error = probe;
        return;
    }
    // The old file stays untouched until the new text is whole on the disk.
    char temporary[256];
    error = WriteTemporary(DirectoryOf(dosName), first, temporary);
    if (error) return;
    error = probe == 2 ? DosRenameFile(temporary, dosName) : DosReplaceFile(temporary, dosName);
    if (error) DosDeleteFile(temporary);
}
