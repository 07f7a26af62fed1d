// The line list: the text of a file as a doubly linked list of line records, one
// conventional-heap block per line. Only the line store (text/line_store.h)
// calls these routines; every other Part goes through it.
//
// A list is known by the handle of its first line and is never empty: an empty
// text is one empty line. Records belong to the list they are linked into; the
// routines that replace a record release the old one, and whoever held the old
// handle must take the returned one. No routine releases a whole list.
//
// Columns are 1-based: column c is the position before the c-th character and
// column textLength + 1 is the end of the line.
//
// Heap exhaustion: a routine that cannot get a block changes nothing, notes the
// heap overflow (203) for TakeAllocationError and returns the "nothing happened"
// result given with it below.
#pragma once

#include "platform/byte_scan.h"
#include "text/line_handle.h"
#include "text/short_string.h"
#include "text/text_mode.h"

#include <cstdint>
#include <string_view>

// One heap block: this packed header, then capacity bytes of text room. The
// block is exactly LineHeaderBytes + capacity bytes, a multiple of 8, so the
// heap adds nothing to it. The last header byte (numbering) keeps the text on
// an 8-byte boundary and costs nothing, as the heap rounds blocks to 8 anyway.
//
// Numbering is lazy for one list at a time, the list last numbered whole (the
// window being edited): an edit renumbers only around itself, and a number
// below it is brought up to date when it is read (LineNumberOf and
// LineFindNumber count it from the nearest line whose number is known). The
// numbering byte says which records of that list carry a number known to be
// current. Every other list is numbered eagerly, as its stored numbers say.
#pragma pack(push, 1)
struct LineRecord {
    LineHandle nextLine;     // the following line; 0 on the last line
    LineHandle prevLine;     // the preceding line; 0 on the first line
    std::uint16_t capacity;  // text room, always CapacityFor(textLength): 0..256
    std::int32_t lineNumber; // 1-based position, current only after a renumbering
    std::uint8_t textLength; // characters held, 0..255; no terminator
    std::uint8_t numbering;  // lazily numbered list: membership and currency of lineNumber
    // capacity bytes of text follow; bytes beyond textLength are meaningless
};
#pragma pack(pop)

inline constexpr std::uint32_t LineHeaderBytes = 16;
static_assert(sizeof(LineRecord) == LineHeaderBytes, "a line header is 16 bytes");

// Text room for a line of length characters: length rounded up to a multiple of 8.
constexpr std::uint16_t CapacityFor(std::uint16_t length)
{
    return static_cast<std::uint16_t>(((length >> 3) + ((length & 7) != 0 ? 1 : 0)) << 3);
}

namespace line_list {

// The record of a line; the handle must name a live record.
LineRecord& RecordOf(LineHandle line);
// The characters of a line, pointing into its record: valid until the line is
// changed or released.
std::string_view TextOf(LineHandle line);

// A new record holding text (cut to 255 characters) linked between prev and
// next: note the following line comes first. lineNumber 0. On exhaustion: 0.
LineHandle LineCreate(LineHandle next, LineHandle prev, std::string_view text);
// LineCreate(0, last, text) for the last line of a list (0: a new list), which
// numbers the new line at once while its list's lines all have their numbers.
LineHandle LineAppend(LineHandle last, std::string_view text);
// Releases the record; neighbours are not touched. 0 does nothing.
void LineFree(LineHandle line);
// A list of one empty line. On exhaustion: 0.
LineHandle LineNewList();
// A copy of the characters; empty for 0.
String255 LineGetText(LineHandle line);
// Rewrites the text in place when its rounded size is unchanged, otherwise moves
// the line to a new record in the same place (lineNumber kept) and releases the
// old one. Returns the line's handle from now on. On exhaustion: line, unchanged.
LineHandle LineSetText(LineHandle line, std::string_view text);
bool LineIsFirst(LineHandle line);
bool LineIsLast(LineHandle line);
// The first line of the list that holds line; 0 for 0.
LineHandle LineFirst(LineHandle line);
// The line numbered number, looked for from start on (a number before start's
// is not found); 0 when there is none. For the lazily numbered list it counts
// from the nearest line of known number instead of walking from start.
LineHandle LineFindNumber(LineHandle start, std::int32_t number);
LineHandle LinePrev(LineHandle line); // 0 for 0
LineHandle LineNext(LineHandle line); // 0 for 0
// Numbers line and those after it 1, 2, 3, ...; returns how many (0 for 0).
// Numbering a first line makes its list the lazily numbered one.
std::int32_t LineRenumber(LineHandle line);
// The same numbers and count as LineRenumber of the first line, for a list
// edited at line: the lines before the edit kept their places and numbers, the
// records it made carry 0, so numbering starts at the last kept line before it.
std::int32_t LineRenumberAfterEdit(LineHandle line);
// The line's number: the stored one, brought up to date first on the lazily
// numbered list.
std::int32_t LineNumberOf(LineHandle line);
// Unlinks and releases the line; returns the following line (0 for 0).
LineHandle LineRemove(LineHandle line);
// Deletes the lines numbered fromNumber..toNumber (the stored numbers must be
// current) and leaves the rest correctly numbered; returns the first remaining
// line, or 0 when none remains.
LineHandle LineDeleteRange(LineHandle first, std::int32_t fromNumber, std::int32_t toNumber);
// Joins the following line onto this one when the two fit in 255 characters;
// otherwise, on the last line, or on exhaustion, returns line unchanged. The
// joined line's lineNumber is 0.
LineHandle LineJoinNext(LineHandle line);
// Inserts NUL-terminated text (LF breaks the line, CR is ignored, a line of the
// text keeps its first 255 bytes) before column; returns the line where the
// inserted text ends and sets column just after it. A line made longer than
// 255 bytes is cut as LengthWithin cuts it in the window's mode. 0 line or
// text: nothing. On exhaustion: line and column unchanged.
LineHandle LineInsertText(LineHandle line, std::int16_t& column, const std::uint8_t* text,
                          TextMode mode = TextMode::Cp437);
// Breaks the line before column: the left part loses its trailing blanks, the
// right part becomes a new line after it (lineNumber 0). Returns the left part's
// handle. On exhaustion: line, unchanged.
LineHandle LineSplitAt(LineHandle line, std::int16_t column);

// The first line from line on, in list order, whose text holds pair (its first
// byte at some offset, its second distance bytes after it, both in the text)
// and that take accepts; 0 when there is none (and for 0).
LineHandle LineScanForPair(LineHandle line, const BytePair& pair, LineTaker take, void* context);

// 203 when an allocation failed since the last call, else 0; reading clears it.
std::uint16_t TakeAllocationError();

} // namespace line_list
