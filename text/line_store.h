// The line store: the only way the Parts reach the text of a window. Each
// operation reads the MemoryKind: kinds 0, 1 and 2 are the conventional-heap line
// list (text/line_list.h); for kinds 3..255 the operations touch no storage and
// return the fixed null results noted below, except LineInsertText and
// LineSplitAt, which always use the line list.
//
// A result handle replaces the argument handle wherever the caller keeps it: the
// old record may have been released. After a structural edit the caller renumbers
// from the window's firstLine and stores the count as lineCount.
//
// Columns are 1-based: column c is the position before the c-th character.
#pragma once

#include "platform/byte_scan.h"
#include "text/line_handle.h"
#include "text/short_string.h"
#include "text/text_mode.h"

#include <cstdint>
#include <string_view>

void SetMemoryKind(std::uint8_t kind);
std::uint8_t MemoryKindNow();

LineHandle LineNewList();                                              // kinds 3..: 0
LineHandle LineCreate(LineHandle next, LineHandle prev, std::string_view text); // 0
// LineCreate(0, last, text) after the last line of a list, for building one in
// order (a file being read): a list numbered from its first line on gets each
// line's number as it is appended, and needs no numbering walk afterwards.
LineHandle LineAppend(LineHandle last, std::string_view text);         // 0
String255 LineGetText(LineHandle line);                                // ""
// The characters of a line without a copy, for readers of whole lists (the file
// writer): valid until the line is changed or released. "" for 0; kinds 3..: "".
std::string_view LineTextView(LineHandle line);
LineHandle LineSetText(LineHandle line, std::string_view text);       // 0
bool LineIsFirst(LineHandle line);                                     // true
bool LineIsLast(LineHandle line);                                      // true
LineHandle LineFirst(LineHandle line);                                 // 0
LineHandle LinePrev(LineHandle line);                                  // 0
LineHandle LineNext(LineHandle line);                                  // 0
std::int32_t LineRenumber(LineHandle line);                            // 0
// The count LineRenumber(first line) would give, numbering only around the
// edited place (the numbers below it are brought up to date when they are
// read): for a list whose records before line kept their numbers.
std::int32_t LineRenumberAfterEdit(LineHandle line);                   // 0
std::int32_t LineNumberOf(LineHandle line);                            // 0
LineHandle LineDeleteRange(LineHandle first, std::int32_t fromNumber, std::int32_t toNumber); // 0
LineHandle LineJoinNext(LineHandle line);                              // 0
// Unlinks and releases one line; returns the line after it (0 on the last).
// The numbers after it are stale until a renumbering.
LineHandle LineRemove(LineHandle line);                                // 0
// text is NUL-terminated bytes of any length; column is updated to the position
// just after the inserted text. A line it makes too long is cut in the
// window's mode (text/line_cells.h LengthWithin).
LineHandle LineInsertText(LineHandle line, std::int16_t& column, const std::uint8_t* text,
                          TextMode mode = TextMode::Cp437);
LineHandle LineSplitAt(LineHandle line, std::int16_t column);
// The line carrying number, from start on; 0 when none does. It is counted
// from the nearest line of known number, not walked to from start.
LineHandle LineFindNumber(LineHandle start, std::int32_t number);

// The first line from line on, in list order, whose text holds pair (its first
// byte at some offset, its second distance bytes after it, both in the text)
// and that take accepts; 0 when there is none. A search's way through a long
// text: lines that do not hold the pair are passed without a call to take.
LineHandle LineScanForPair(LineHandle line, const BytePair& pair, LineTaker take, void* context); // 0

// 203 (heap overflow) when an allocation inside a line store operation failed
// since the last call, else 0; reading clears it. An operation that cannot get
// memory leaves the list as it was:
//   LineNewList, LineCreate,         give 0 and link nothing;
//   LineAppend
//   LineSetText (text that changes   gives the line back, text unchanged;
//     its rounded size)
//   LineJoinNext                     gives the line back, nothing joined;
//   LineSplitAt                      gives the line back, not split;
//   LineInsertText                   gives the line back with column unchanged:
//                                    every record it needs is taken first, so a
//                                    paste goes in whole or not at all.
// The other operations never allocate.
std::uint16_t LineStoreTakeError();
