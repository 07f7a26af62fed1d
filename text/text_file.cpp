// Text files: reading a file into a line list and writing a list back, each
// through one 4096-byte block buffer.
#include "text/text_file.h"

#include "platform/dos.h"
#include "platform/dos_error_codes.h"
#include "platform/text_block_scan.h"
#include "platform/utf8_block_check.h"
#include "text/line_list.h"
#include "text/line_store.h"
#include "text/long_names.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr std::uint16_t BlockBytes = 4096;

// ---- Reading ----

// A collected line keeps up to 3 bytes past the 255 it may hold: enough to see
// whether a UTF-8 character stands across the cut.
constexpr std::size_t CutLookAhead = 3;
constexpr std::size_t CollectedBytes = MaxLineLength + CutLookAhead;

// The lines read so far and the line being collected. A line keeps its first 255
// bytes after TAB expansion (fewer when the cut would split a UTF-8 character);
// CR is dropped wherever it is.
struct TextReader {
    std::int16_t tabSize = 0;
    LineHandle first = 0;
    LineHandle last = 0;
    bool outOfMemory = false;
    bool lineCut = false;    // the line being collected has lost characters
    TextLoadNotes notes;
    Utf8Check utf8;
    std::uint16_t length = 0; // bytes collected in line
    std::array<char, CollectedBytes> line;
};

TextLoadNotes lastLoadNotes;

void AppendCopy(TextReader& reader, const char* from, std::size_t count)
{
    if (count > CollectedBytes - reader.length) {
        reader.lineCut = true;
        count = CollectedBytes - reader.length;
    }
    std::memcpy(reader.line.data() + reader.length, from, count);
    reader.length = static_cast<std::uint16_t>(reader.length + count);
}

void AppendTab(TextReader& reader)
{
    const std::size_t wanted = reader.tabSize < 1 ? 0 : std::size_t(reader.tabSize);
    const std::size_t spaces = std::min<std::size_t>(wanted, CollectedBytes - reader.length);
    reader.lineCut = reader.lineCut || spaces < wanted;
    std::memset(reader.line.data() + reader.length, ' ', spaces);
    reader.length = static_cast<std::uint16_t>(reader.length + spaces);
}

// The bytes a line keeps: all of them up to 255; of a longer line the first
// 255, or the bytes before a valid UTF-8 character that the cut would split.
std::size_t KeptLength(std::string_view text)
{
    if (text.size() <= MaxLineLength) return text.size();
    for (std::size_t back = 1; back <= CutLookAhead; ++back) {
        const std::size_t start = MaxLineLength - back;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) continue; // inside a sequence
        const Utf8Character character = DecodeUtf8(text, start);
        return character.valid && start + character.length > MaxLineLength ? start : MaxLineLength;
    }
    return MaxLineLength;
}

void AddLine(TextReader& reader, std::string_view text)
{
    if (reader.outOfMemory) return;
    if (reader.lineCut || text.size() > MaxLineLength) ++reader.notes.linesCut;
    reader.lineCut = false;
    LineHandle line = LineAppend(reader.last, text.substr(0, KeptLength(text)));
    if (!line) {
        reader.outOfMemory = true;
        return;
    }
    // Numbered from its first line on, the list gives each line after it its
    // number as it is linked in, and needs no walk to be numbered once read.
    if (!reader.first) {
        reader.first = line;
        LineRenumber(line);
    }
    reader.last = line;
}

// Ends the line with the piece, which holds no LF, CR or TAB. A line that is
// all one piece goes into the list straight from the block.
void EndLine(TextReader& reader, const char* piece, std::size_t size)
{
    if (reader.length == 0) {
        AddLine(reader, {piece, size});
        return;
    }
    AppendCopy(reader, piece, size);
    AddLine(reader, {reader.line.data(), reader.length});
    reader.length = 0;
}

// Takes the piece block[from..at) and the byte at at that ScanTextBlock marked;
// the piece holds no byte it marks, but ends with the CR of a CR LF.
void TakeEvent(TextReader& reader, const char* block, std::size_t from, std::size_t at)
{
    if (block[at] == '\n') {
        EndLine(reader, block + from, at > from && block[at - 1] == '\r' ? at - 1 - from : at - from);
        return;
    }
    AppendCopy(reader, block + from, at - from);
    if (block[at] == '\t') {
        AppendTab(reader);
        ++reader.notes.tabsExpanded;
    }
}

// Reads a block of size bytes (at most BlockBytes); the buffer block points into
// holds a whole number of 64-byte words and one byte more, 0 at block[size], so
// the scan may look past size and no LF seems to follow the block.
void ReadBlock(TextReader& reader, const char* block, std::size_t size)
{
    std::array<std::uint64_t, BlockBytes / TextScanWordBytes> marks;
    reader.notes.nulBytes += static_cast<std::int32_t>(ScanTextBlock(block, size, marks.data()));
    CheckUtf8Block(reader.utf8, block, size);
    std::size_t from = 0; // the start of the piece not yet taken
    for (std::size_t word = 0; word < size; word += TextScanWordBytes) {
        for (std::uint64_t bits = marks[word / TextScanWordBytes]; bits; bits &= bits - 1) {
            std::size_t at = word + static_cast<std::size_t>(std::countr_zero(bits));
            TakeEvent(reader, block, from, at);
            from = at + 1;
        }
    }
    AppendCopy(reader, block + from, size - from);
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
    static_assert(BlockBytes % TextScanWordBytes == 0);
    std::array<char, BlockBytes + 1> block{};
    for (;;) {
        std::uint16_t bytesRead = 0;
        if (std::uint16_t code = DosReadFile(handle, block.data(), BlockBytes, bytesRead)) return code;
        if (bytesRead == 0) break;
        block[bytesRead] = 0;
        ReadBlock(reader, block.data(), bytesRead);
        if (reader.outOfMemory) return HeapOverflowError;
    }
    AddLine(reader, {reader.line.data(), reader.length}); // the bytes after the last LF
    FinishUtf8Check(reader.utf8);
    reader.notes.byteOrderMark = reader.utf8.byteOrderMark;
    reader.notes.utf8MultiByte = reader.utf8.multiByte;
    reader.notes.invalidHighBytes = reader.utf8.invalid;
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
    if (!writer.error && written != writer.used) writer.error = DiskWriteError;
    writer.used = 0;
}

// The list in the on-disk form: the lines with CR LF between them. A block is
// written before it would become full, so it holds at most 4095 bytes.
void WriteLines(BlockWriter& writer, LineHandle first)
{
    for (LineHandle line = first, next; line && !writer.error; line = next) {
        const std::string_view text = LineTextView(line);
        next = LineNext(line);
        if (text.size() + 2 >= std::size_t(BlockBytes - writer.used)) Flush(writer);
        if (!text.empty()) std::memcpy(writer.block.data() + writer.used, text.data(), text.size());
        writer.used = static_cast<std::uint16_t>(writer.used + text.size());
        if (next) {
            writer.block[writer.used++] = '\r';
            writer.block[writer.used++] = '\n';
        }
    }
    Flush(writer);
}

// The bytes the list is on disk: its lines and CR LF between them.
std::uint64_t BytesOnDisk(LineHandle first)
{
    std::uint64_t bytes = 0;
    for (LineHandle line = first; line; line = LineNext(line)) bytes += LineTextView(line).size() + (LineNext(line) ? 2 : 0);
    return bytes;
}

// Cuts the file at the end of what was written, commits it and closes it; the
// first failure of the writing or of this.
std::uint16_t FinishWriting(BlockWriter& writer)
{
    std::uint16_t written = 0;
    if (!writer.error) writer.error = DosWriteFile(writer.handle, nullptr, 0, written); // cut at the end
    if (!writer.error) writer.error = DosCommitFile(writer.handle);
    std::uint16_t closed = DosCloseFile(writer.handle);
    if (!writer.error) writer.error = closed;
    return writer.error;
}

// Writes what body puts into the writer into a new temporary file in directory
// and commits it to disk; the temporary's name, or the DOS error code (and no
// temporary left behind).
template <typename Body>
std::uint16_t WriteTemporary(std::string_view directory, const Body& body, DosNameBuffer& temporary)
{
    BlockWriter writer;
    if (std::uint16_t code = DosCreateTempFile(directory, temporary, writer.handle)) return code;
    body(writer);
    if (FinishWriting(writer)) DosDeleteFile(temporary);
    return writer.error;
}

// Writes what body puts into the writer over the existing file name, which
// stays the same file, for a file beside which no temporary can be made. The
// room for size bytes is reserved first, so a full disk fails before the old
// text is touched.
template <typename Body>
std::uint16_t OverwriteFile(std::string_view name, const Body& body, std::uint64_t size)
{
    BlockWriter writer;
    if (std::uint16_t code = DosOpenFile(name, DosAccessWrite, writer.handle)) return code;
    writer.error = DosReserveFileSpace(writer.handle, size);
    if (!writer.error) body(writer);
    return FinishWriting(writer);
}

// The directory refuses new files (access denied, write-protected) or has no
// room for a temporary's name in 255 characters; the file itself may still be
// the user's to write.
bool NoTemporaryBeside(std::uint16_t code)
{
    return code == PathNotFoundError || code == AccessDeniedError || code == WriteProtectedError;
}

// What a save writes: the file's new contents and their size on disk, and the
// file whose permission bits a new file takes (see DosReplaceFile).
template <typename Body>
struct NewContents {
    const Body& body;
    std::uint64_t size;
    std::string_view modeOf;
};

// Replaces the named file's contents with what body writes; on an error the file
// stays as it was. laterFault, when not 0, is reported for every failure after
// the temporary was made, in place of the DOS code.
template <typename Body>
void ReplaceFileContents(std::string_view name, const NewContents<Body>& contents, std::uint16_t& error,
                         std::uint16_t laterFault = 0)
{
    if (name.size() > MaxNameLength) {
        error = NameTooLongError;
        return;
    }
    const String255 dosName = ShortNameOf(name);
    // An empty name names no file: path not found, as a DOS create answers.
    if (dosName.Empty()) {
        error = PathNotFoundError;
        return;
    }
    // A symbolic link stays a link: the temporary goes beside the file it names.
    DosNameBuffer target;
    if (!DosResolveLinks(dosName, target)) std::memcpy(target, dosName.View().data(), dosName.Length() + 1);
    // Opening for writing changes nothing and fails as creating over the file
    // would: AccessDeniedError for a read-only file, PathNotFoundError for a
    // missing directory. FileNotFoundError is a new file.
    std::uint16_t handle = 0;
    std::uint16_t probe = DosOpenFile(target, DosAccessWrite, handle);
    if (probe == 0) DosCloseFile(handle);
    if (probe != 0 && probe != FileNotFoundError) {
        error = probe;
        return;
    }
    // The old file stays untouched until the new contents are whole on the disk.
    DosNameBuffer temporary;
    const std::string_view path(target);
    error = WriteTemporary(path.substr(0, DosDirectoryPartLength(path)), contents.body, temporary);
    const bool temporaryMade = temporary[0] != '\0';
    if (!error) {
        error = DosReplaceFile(temporary, path, contents.modeOf);
        if (error) DosDeleteFile(temporary);
    } else if (!temporaryMade && probe == 0 && NoTemporaryBeside(error)) {
        error = OverwriteFile(path, contents.body, contents.size);
    } else if (!temporaryMade) {
        return; // nothing was written: the create's own code stands
    }
    if (error && laterFault) error = laterFault;
}

} // namespace

LineHandle LoadTextFile(std::string_view name, std::int16_t tabSize, std::uint16_t& error)
{
    lastLoadNotes = {};
    std::uint16_t handle = 0;
    // A name that does not fit is no file of its own, never the file of a cut name.
    error = name.size() > MaxNameLength ? NameTooLongError : DosOpenFile(ShortNameOf(name), DosAccessReadWrite, handle);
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
        LineStoreTakeError(); // reported here as HeapOverflowError
        ReleaseList(reader.first);
        return fallback;
    }
    LineRemove(fallback); // a list of its own: the one just read stays numbered
    error = closed; // the text is whole; a failed close is still reported
    lastLoadNotes = reader.notes;
    return reader.first;
}

TextLoadNotes LastTextLoadNotes() { return lastLoadNotes; }

void SaveTextFile(std::string_view name, LineHandle first, std::uint16_t& error)
{
    SaveTextCopy(name, {}, first, error);
}

void SaveTextCopy(std::string_view name, std::string_view original, LineHandle first, std::uint16_t& error)
{
    const auto body = [first](BlockWriter& writer) { WriteLines(writer, first); };
    ReplaceFileContents(name, NewContents<decltype(body)>{body, BytesOnDisk(first), original}, error);
}

void SaveBytesFile(std::string_view name, std::string_view bytes, std::uint16_t& error)
{
    const auto body = [bytes](BlockWriter& writer) {
        for (std::string_view rest = bytes; !rest.empty() && !writer.error; rest.remove_prefix(writer.used)) {
            writer.used = static_cast<std::uint16_t>(std::min<std::size_t>(rest.size(), BlockBytes));
            std::uint16_t written = 0;
            writer.error = DosWriteFile(writer.handle, rest.data(), writer.used, written);
            if (!writer.error && written != writer.used) writer.error = DiskWriteError;
        }
    };
    ReplaceFileContents(name, NewContents<decltype(body)>{body, bytes.size(), {}}, error, DiskWriteError);
}
