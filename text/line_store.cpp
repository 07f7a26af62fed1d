// The line store in front of the line list: kinds 0, 1 and 2 forward to the
// conventional-heap line list; other kinds touch nothing and give null results.
#include "text/line_store.h"

#include "text/line_list.h"

namespace {

// Starts at 0, so calls made before any SetMemoryKind already go to the line list.
std::uint8_t memoryKind = 0;

// The kind is unsigned, so this one comparison splits its whole range: 0 to 2 pass, 3 to 255 fail.
bool OnLineList() { return memoryKind <= 2; }

} // namespace

// Only steers later calls: no list is converted or released here. A handle obtained under kind 0
// reads as an empty line without neighbours once the kind is 3.
void SetMemoryKind(std::uint8_t kind) { memoryKind = kind; }

std::uint8_t MemoryKindNow() { return memoryKind; }

LineHandle LineNewList() { return OnLineList() ? line_list::LineNewList() : 0; }

LineHandle LineCreate(LineHandle next, LineHandle prev, std::string_view text)
{
    return OnLineList() ? line_list::LineCreate(next, prev, text) : 0;
}

LineHandle LineAppend(LineHandle last, std::string_view text)
{
    return OnLineList() ? line_list::LineAppend(last, text) : 0;
}

String255 LineGetText(LineHandle line) { return OnLineList() ? line_list::LineGetText(line) : String255{}; }

std::string_view LineTextView(LineHandle line) { return OnLineList() ? line_list::TextOf(line) : std::string_view{}; }

LineHandle LineSetText(LineHandle line, std::string_view text)
{
    return OnLineList() ? line_list::LineSetText(line, text) : 0;
}

// True here and in LineIsLast agrees with the 0 that LinePrev and LineNext give for the other
// kinds: a line without neighbours is both first and last.
bool LineIsFirst(LineHandle line) { return OnLineList() ? line_list::LineIsFirst(line) : true; }

bool LineIsLast(LineHandle line) { return OnLineList() ? line_list::LineIsLast(line) : true; }

LineHandle LineFirst(LineHandle line) { return OnLineList() ? line_list::LineFirst(line) : 0; }

LineHandle LinePrev(LineHandle line) { return OnLineList() ? line_list::LinePrev(line) : 0; }

LineHandle LineNext(LineHandle line) { return OnLineList() ? line_list::LineNext(line) : 0; }

std::int32_t LineRenumber(LineHandle line) { return OnLineList() ? line_list::LineRenumber(line) : 0; }
std::int32_t LineRenumberAfterEdit(LineHandle line)
{
    return OnLineList() ? line_list::LineRenumberAfterEdit(line) : 0;
}

std::int32_t LineNumberOf(LineHandle line) { return OnLineList() ? line_list::LineNumberOf(line) : 0; }

LineHandle LineDeleteRange(LineHandle first, std::int32_t fromNumber, std::int32_t toNumber)
{
    return OnLineList() ? line_list::LineDeleteRange(first, fromNumber, toNumber) : 0;
}

LineHandle LineJoinNext(LineHandle line) { return OnLineList() ? line_list::LineJoinNext(line) : 0; }

LineHandle LineRemove(LineHandle line) { return OnLineList() ? line_list::LineRemove(line) : 0; }

// Always on the line list, whatever the kind.
LineHandle LineInsertText(LineHandle line, std::int16_t& column, const std::uint8_t* text, TextMode mode)
{
    return line_list::LineInsertText(line, column, text, mode);
}

// Has no kind test either, so under kind 3 it can return a handle whose text LineGetText still
// gives as "".
LineHandle LineSplitAt(LineHandle line, std::int16_t column) { return line_list::LineSplitAt(line, column); }

LineHandle LineFindNumber(LineHandle start, std::int32_t number)
{
    if (OnLineList()) return line_list::LineFindNumber(start, number);
    // For the other kinds LineNumberOf and LineNext both give 0, so the walk takes at most one
    // step: number 0 gives start back, while number 7 gives 0.
    LineHandle line = start;
    while (line && LineNumberOf(line) != number) line = LineNext(line);
    return line;
}

LineHandle LineScanForPair(LineHandle line, const BytePair& pair, LineTaker take, void* context)
{
    return OnLineList() ? line_list::LineScanForPair(line, pair, take, context) : 0;
}

// Not tied to the kind, since LineInsertText and LineSplitAt can fail to allocate under any kind.
// Reading clears the error, so a caller that needs it twice must keep it.
std::uint16_t LineStoreTakeError() { return line_list::TakeAllocationError(); }
