#include "text/line_list.h"

#include "platform/dos_error_codes.h"
#include "platform/heap.h"
#include "text/line_cells.h"
#include "text/line_numbering.h"
#include "text/string_utils.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace line_list {
namespace {

std::uint16_t pendingError = 0;

std::string_view CutToLine(std::string_view text) { return text.substr(0, MaxLineLength); }

char* TextRoom(LineRecord& record) { return reinterpret_cast<char*>(&record) + LineHeaderBytes; }

// Copies a line's characters (at most 255) in overlapping 16-, 8- and 4-byte
// moves: a file load copies millions of short lines, and the string move a
// compiler makes of a bounded memcpy starts slowly.
void CopyText(char* to, const char* from, std::size_t size)
{
    if (size >= 16) {
        for (std::size_t done = 0; done + 16 < size; done += 16) std::memcpy(to + done, from + done, 16);
        std::memcpy(to + size - 16, from + size - 16, 16);
    } else if (size >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 0) {
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    }
}

// A record holding text, linked to nothing, numbered 0; 0 on exhaustion.
LineHandle Allocate(std::string_view text)
{
    text = CutToLine(text);
    std::uint16_t capacity = CapacityFor(static_cast<std::uint16_t>(text.size()));
    HeapHandle block = HeapAllocate(LineHeaderBytes + capacity);
    if (!block) {
        pendingError = HeapOverflowError;
        return 0;
    }
    auto* record = reinterpret_cast<LineRecord*>(HeapAddress(block));
    *record = LineRecord{0, 0, capacity, 0, static_cast<std::uint8_t>(text.size()), 0};
    CopyText(TextRoom(*record), text.data(), text.size());
    return block;
}

void LinkBetween(LineHandle line, LineHandle next, LineHandle prev)
{
    LineRecord& record = RecordOf(line);
    record.nextLine = next;
    record.prevLine = prev;
    if (prev) RecordOf(prev).nextLine = line;
    if (next) RecordOf(next).prevLine = line;
}

// The record that is to hold text for line: line itself when the rounded size
// stays, else a new unlinked record already holding text (0 on exhaustion).
// Nothing changes until CommitText.
LineHandle HolderFor(LineHandle line, std::string_view text)
{
    text = CutToLine(text);
    if (CapacityFor(static_cast<std::uint16_t>(text.size())) == RecordOf(line).capacity) return line;
    return Allocate(text);
}

// Puts text into line through the holder HolderFor gave; a new holder takes the
// line's place and number and the old record is released. Returns the line's
// handle from now on.
LineHandle CommitText(LineHandle line, LineHandle holder, std::string_view text)
{
    text = CutToLine(text);
    LineRecord& record = RecordOf(line);
    if (holder == line) {
        if (!text.empty()) std::memmove(TextRoom(record), text.data(), text.size()); // text may lie in the record
        record.textLength = static_cast<std::uint8_t>(text.size());
        return line;
    }
    LinkBetween(holder, record.nextLine, record.prevLine);
    PassNumbering(line, holder);
    LineFree(line);
    return holder;
}

void FreeChain(LineHandle line)
{
    while (line) {
        LineHandle next = RecordOf(line).nextLine;
        LineFree(line);
        line = next;
    }
}

// Column clamped into 1..length + 1 and made a count of characters before it.
std::size_t CharactersBefore(std::int16_t column, std::size_t length)
{
    return std::min<std::size_t>(static_cast<std::size_t>(std::max<int>(column, 1) - 1), length);
}

std::int16_t ColumnAfter(std::int16_t column, std::size_t inserted)
{
    return static_cast<std::int16_t>(std::min<int>(std::max<int>(column, 1) + static_cast<int>(inserted), INT16_MAX));
}

// The first bytes of a line being built from pieces: the 255 it may keep and
// the few after them that a UTF-8 character standing across the cut, or the
// marks of the character before it, need to be seen whole.
class LineUnderway {
public:
    void Append(std::string_view bytes)
    {
        const std::size_t n = std::min(bytes.size(), held.size() - length);
        std::copy_n(bytes.data(), n, held.data() + length);
        length += n;
    }
    std::string_view View() const { return {held.data(), length}; }
    // The bytes kept at most, as the cursor counts them after an insertion.
    std::size_t KeptLength() const { return std::min(length, MaxLineLength); }
    String255 Cut(TextMode mode) const { return View().substr(0, LengthWithin(mode, View(), MaxLineLength)); }

private:
    static constexpr std::size_t LookAhead = 4; // a character's longest sequence
    std::array<char, MaxLineLength + LookAhead> held;
    std::size_t length = 0;
};

String255 Joined(TextMode mode, std::string_view a, std::string_view b, std::string_view c = {})
{
    LineUnderway line;
    line.Append(a);
    line.Append(b);
    line.Append(c);
    return line.Cut(mode);
}

} // namespace

LineRecord& RecordOf(LineHandle line) { return *reinterpret_cast<LineRecord*>(HeapAddress(line)); }

std::string_view TextOf(LineHandle line)
{
    if (!line) return {};
    LineRecord& record = RecordOf(line);
    return {TextRoom(record), record.textLength};
}

LineHandle LineCreate(LineHandle next, LineHandle prev, std::string_view text)
{
    LineHandle line = Allocate(text);
    if (!line) return 0;
    LinkBetween(line, next, prev);
    JoinNumbering(line, IsNumberingMember(prev) || IsNumberingMember(next));
    return line;
}

LineHandle LineAppend(LineHandle last, std::string_view text)
{
    LineHandle line = Allocate(text);
    if (!line) return 0;
    LinkBetween(line, 0, last);
    AppendNumbering(line);
    return line;
}

void LineFree(LineHandle line)
{
    if (!line) return;
    ForgetNumbering(line);
    HeapRelease(line, LineHeaderBytes + RecordOf(line).capacity);
}

LineHandle LineNewList() { return LineCreate(0, 0, {}); }

String255 LineGetText(LineHandle line) { return String255{TextOf(line)}; }

LineHandle LineSetText(LineHandle line, std::string_view text)
{
    LineHandle holder = HolderFor(line, text);
    return holder ? CommitText(line, holder, text) : line;
}

bool LineIsFirst(LineHandle line) { return RecordOf(line).prevLine == 0; }

bool LineIsLast(LineHandle line) { return RecordOf(line).nextLine == 0; }

LineHandle LinePrev(LineHandle line) { return line ? RecordOf(line).prevLine : 0; }

LineHandle LineNext(LineHandle line) { return line ? RecordOf(line).nextLine : 0; }

LineHandle LineRemove(LineHandle line)
{
    if (!line) return 0;
    LineRecord& record = RecordOf(line);
    LineHandle next = record.nextLine;
    LineHandle prev = record.prevLine;
    LeaveNumbering(line, next, prev);
    if (next) RecordOf(next).prevLine = prev;
    if (prev) RecordOf(prev).nextLine = next;
    LineFree(line);
    return next;
}

LineHandle LineDeleteRange(LineHandle first, std::int32_t fromNumber, std::int32_t toNumber)
{
    if (IsNumberingMember(first)) return DeleteTrackedRange(first, fromNumber, toNumber);
    LineHandle result = first;
    std::int32_t n = 1;
    LineHandle cur = first;
    while (cur && RecordOf(cur).lineNumber != fromNumber) {
        LineRecord& record = RecordOf(cur);
        if (!record.prevLine) result = cur;
        record.lineNumber = n++;
        cur = record.nextLine;
    }
    while (cur && RecordOf(cur).lineNumber <= toNumber) {
        LineHandle removed = cur;
        cur = LineRemove(cur);
        // A removed first line hands the result on, to 0 when nothing is left.
        if (removed == result || (cur && !RecordOf(cur).prevLine)) result = cur;
    }
    while (cur) {
        LineRecord& record = RecordOf(cur);
        record.lineNumber = n++;
        cur = record.nextLine;
    }
    return result;
}

LineHandle LineJoinNext(LineHandle line)
{
    LineRecord& record = RecordOf(line);
    LineHandle next = record.nextLine;
    if (!next) return line;
    std::string_view a = TextOf(line);
    std::string_view b = TextOf(next);
    if (a.size() + b.size() > MaxLineLength) return line;
    String255 joined{a};
    joined.Append(b);
    LineHandle made = Allocate(joined);
    if (!made) return line;
    LinkBetween(made, RecordOf(next).nextLine, record.prevLine);
    JoinNumbering(made, IsNumberingMember(line));
    LineFree(line);
    LineFree(next);
    return made;
}

LineHandle LineInsertText(LineHandle line, std::int16_t& column, const std::uint8_t* text, TextMode mode)
{
    if (!line || !text) return line;
    const String255 original = LineGetText(line);
    const std::size_t before = CharactersBefore(column, original.length);
    const std::string_view head = original.View().substr(0, before);
    const std::string_view tail = original.View().substr(before);
    LineUnderway pending;   // the bytes since the last break
    String255 firstText;    // the line's text up to the first break
    bool broken = false;
    LineHandle madeFirst = 0; // lines made by the breaks, unlinked until all exist
    LineHandle madeLast = 0;
    auto keep = [&](LineHandle made) {
        if (madeLast) {
            RecordOf(madeLast).nextLine = made;
            RecordOf(made).prevLine = madeLast;
        } else {
            madeFirst = made;
        }
        madeLast = made;
    };
    for (const std::uint8_t* p = text; *p; ++p) {
        if (*p == '\n') {
            if (!broken) {
                firstText = Joined(mode, head, pending.View());
                broken = true;
            } else if (LineHandle made = Allocate(pending.Cut(mode))) {
                keep(made);
            } else {
                FreeChain(madeFirst);
                return line;
            }
            pending = {};
        } else if (*p != '\r') {
            pending.Append({reinterpret_cast<const char*>(p), 1});
        }
    }
    if (!broken) {
        if (pending.View().empty()) return line;
        const String255 joined = Joined(mode, head, pending.View(), tail);
        LineHandle holder = HolderFor(line, joined);
        if (!holder) return line;
        column = ColumnAfter(column, pending.KeptLength());
        return CommitText(line, holder, joined);
    }
    // The last line: the rest of the original line with the last piece before it.
    const String255 lastText = Joined(mode, pending.View(), tail);
    LineHandle last = Allocate(lastText);
    LineHandle holder = last ? HolderFor(line, firstText) : 0;
    if (!holder) {
        FreeChain(madeFirst);
        LineFree(last);
        return line;
    }
    keep(last);
    line = CommitText(line, holder, firstText);
    LineHandle after = RecordOf(line).nextLine;
    RecordOf(line).nextLine = madeFirst;
    RecordOf(madeFirst).prevLine = line;
    RecordOf(madeLast).nextLine = after;
    if (after) RecordOf(after).prevLine = madeLast;
    const bool member = IsNumberingMember(line);
    for (LineHandle made = madeFirst; made != after; made = RecordOf(made).nextLine) JoinNumbering(made, member);
    column = ColumnAfter(1, pending.KeptLength());
    return madeLast;
}

LineHandle LineSplitAt(LineHandle line, std::int16_t column)
{
    const String255 text = LineGetText(line);
    const std::size_t before = CharactersBefore(column, text.length);
    const String255 left = StripTrailing(text.View().substr(0, before));
    LineHandle right = Allocate(text.View().substr(before));
    LineHandle holder = right ? HolderFor(line, left) : 0;
    if (!holder) {
        LineFree(right);
        return line;
    }
    line = CommitText(line, holder, left);
    LinkBetween(right, RecordOf(line).nextLine, line);
    JoinNumbering(right, IsNumberingMember(line));
    return line;
}

std::uint16_t TakeAllocationError()
{
    std::uint16_t error = pendingError;
    pendingError = 0;
    return error;
}

} // namespace line_list
