#include "text/line_numbering.h"

#include "platform/heap.h"

#include <algorithm>
#include <cstdlib>

namespace line_list {
namespace {

// The numbering byte: the member mark, and the stamp the number was stored
// under (0: none since the record was made).
constexpr std::uint8_t MemberMark = 0x80;
constexpr std::uint8_t StampMask = 0x7F;

// Lines numbered on either side of a line whose number was counted: the
// commands read the lines around the cursor, and an edit there starts at the
// line before the one it changes.
constexpr int NeighboursNumbered = 2;

struct TrackedList {
    bool active = false;
    std::uint32_t heapResets = 0; // the heap the handles below belong to
    std::uint8_t stamp = 1;       // 1..StampMask
    std::int32_t count = 0;
    LineHandle first = 0;
    LineHandle last = 0;
    LineHandle lastFound = 0; // a line lately numbered: a place to count from
    // Every member carries its number, current: numbering the list afresh
    // would change nothing. Only lines appended (a file being read) keep it
    // so; any other change of the list ends it.
    bool allNumbered = false;
};
TrackedList tracked;

// A heap reset (a test's fresh start) takes the tracked list with it.
bool Tracking()
{
    if (tracked.active && tracked.heapResets != HeapResets()) tracked = TrackedList{};
    return tracked.active;
}

bool IsMember(const LineRecord& record) { return (record.numbering & MemberMark) != 0; }
bool IsCurrent(const LineRecord& record) { return record.numbering == (MemberMark | tracked.stamp); }

void StoreNumber(LineRecord& record, std::int32_t number)
{
    record.lineNumber = number;
    record.numbering = static_cast<std::uint8_t>(MemberMark | tracked.stamp);
}

// Stores first, first + 1, ... with the numbering byte mark in the lines from
// line on; returns how many, and the last line in last.
std::int32_t NumberLinesFrom(LineHandle line, std::int32_t first, std::uint8_t mark, LineHandle& last)
{
    // Numbers that are right already are not stored again: the records then
    // stay clean in the cache. Consecutive lines mostly share a chunk, so its
    // base is looked up only when the chunk changes, which keeps the walk one
    // load per line. A loaded file lies in the heap in list order, so the walk
    // fetches the memory a few dozen lines ahead (a guess, harmless when wrong)
    // to keep many reads of memory under way at once.
    constexpr std::size_t FetchAheadBytes = 4096;
    std::int32_t count = 0, number = first - 1;
    HeapWalk walk;
    while (line) {
        auto& record = *reinterpret_cast<LineRecord*>(HeapWalkAddress(walk, line));
        HeapPrefetchAhead(&record, FetchAheadBytes);
        if (record.lineNumber != ++number) record.lineNumber = number;
        if (record.numbering != mark) record.numbering = mark;
        ++count;
        last = line;
        line = record.nextLine;
    }
    return count;
}

std::int32_t NumberLinesFrom(LineHandle line, std::int32_t first, std::uint8_t mark)
{
    LineHandle last = 0;
    return NumberLinesFrom(line, first, mark, last);
}

// Gives the tracked list numbers that are all current and stored, and makes no
// record a member any more.
void Untrack()
{
    if (Tracking()) NumberLinesFrom(tracked.first, 1, 0);
    tracked = TrackedList{};
}

// Numbers the list of first whole and makes it the tracked list; its count.
std::int32_t Track(LineHandle first)
{
    if (Tracking() && tracked.allNumbered && first == tracked.first) return tracked.count; // a file just read
    if (!Tracking() || !IsMember(RecordOf(first))) Untrack();
    tracked.active = true;
    tracked.heapResets = HeapResets();
    tracked.stamp = static_cast<std::uint8_t>(tracked.stamp % StampMask + 1);
    tracked.first = first;
    tracked.lastFound = 0;
    tracked.count = NumberLinesFrom(first, 1, static_cast<std::uint8_t>(MemberMark | tracked.stamp), tracked.last);
    tracked.allNumbered = true;
    return tracked.count;
}

// Stores numbers in count lines from line on, the first of them number.
void NumberStretch(LineHandle line, std::int32_t number, std::int32_t count)
{
    for (; line && count > 0; --count, ++number) {
        LineRecord& record = RecordOf(line);
        StoreNumber(record, number);
        line = record.nextLine;
    }
}

// Numbers the lines just around line, which is numbered number.
void NumberAround(LineHandle line, std::int32_t number)
{
    LineHandle start = line;
    std::int32_t before = 0;
    while (before < NeighboursNumbered && !LineIsFirst(start)) {
        start = RecordOf(start).prevLine;
        ++before;
    }
    NumberStretch(start, number - before, before + 1 + NeighboursNumbered);
    tracked.lastFound = line;
}

// The number of a member counted from the nearest line of known number, looking
// both ways at once: a current line behind it or the first line, a current line
// ahead of it or the last one. The lines between are numbered on the way back.
// While an edit is not yet renumbered the lines after it are shifted, so then
// (lookAheadForCurrent false) only the last line counts ahead.
std::int32_t CountNumber(LineHandle line, bool lookAheadForCurrent)
{
    LineHandle back = line, ahead = line;
    for (std::int32_t steps = 0;; ++steps) {
        const LineRecord& behind = RecordOf(back);
        if (IsCurrent(behind) || !behind.prevLine) {
            const std::int32_t from = behind.prevLine ? behind.lineNumber : 1;
            NumberStretch(back, from, steps + 1);
            return from + steps;
        }
        const LineRecord& further = RecordOf(ahead);
        if ((lookAheadForCurrent && IsCurrent(further)) || !further.nextLine) {
            const std::int32_t number = (further.nextLine ? further.lineNumber : tracked.count) - steps;
            NumberStretch(line, number, steps + 1);
            return number;
        }
        back = behind.prevLine;
        ahead = further.nextLine;
    }
}

} // namespace

void JoinNumbering(LineHandle line, bool member)
{
    if (!member || !Tracking()) return;
    LineRecord& record = RecordOf(line);
    record.numbering = MemberMark; // no number yet
    tracked.allNumbered = false;
    ++tracked.count;
    if (!record.prevLine) tracked.first = line;
    if (!record.nextLine) tracked.last = line;
}

void AppendNumbering(LineHandle line)
{
    LineRecord& record = RecordOf(line);
    if (tracked.allNumbered && record.prevLine == tracked.last && Tracking()) {
        StoreNumber(record, ++tracked.count);
        tracked.last = line;
        return;
    }
    JoinNumbering(line, IsNumberingMember(record.prevLine));
}

bool IsNumberingMember(LineHandle line) { return line && Tracking() && IsMember(RecordOf(line)); }

void LeaveNumbering(LineHandle line, LineHandle next, LineHandle prev)
{
    if (!IsNumberingMember(line)) return;
    tracked.allNumbered = false; // the numbers after it are one too high
    if (line == tracked.first) tracked.first = next;
    if (line == tracked.last) tracked.last = prev;
}

void PassNumbering(LineHandle from, LineHandle to)
{
    JoinNumbering(to, IsNumberingMember(from));
    RecordOf(to).lineNumber = RecordOf(from).lineNumber;
    RecordOf(to).numbering = RecordOf(from).numbering;
    if (from == tracked.lastFound) tracked.lastFound = to;
}

void ForgetNumbering(LineHandle line)
{
    if (line == tracked.lastFound) tracked.lastFound = 0;
    if (!IsNumberingMember(line)) return;
    if (--tracked.count == 0) tracked = TrackedList{};
}

LineHandle LineFirst(LineHandle line)
{
    if (!line) return 0;
    if (IsNumberingMember(line)) return tracked.first;
    while (LineHandle prev = RecordOf(line).prevLine) line = prev;
    return line;
}

std::int32_t LineRenumber(LineHandle line)
{
    if (!line) return 0;
    if (LineIsFirst(line)) return Track(line);
    if (IsNumberingMember(line)) Untrack();
    return NumberLinesFrom(line, 1, 0);
}

std::int32_t LineRenumberAfterEdit(LineHandle line)
{
    if (!line) return 0;
    if (!IsNumberingMember(line)) return Track(LineFirst(line));
    // Walk back over the records the edit made (never numbered) to one that
    // kept its place, and so its number; the first line is always 1.
    while (RecordOf(line).lineNumber == 0 && RecordOf(line).prevLine) line = RecordOf(line).prevLine;
    const std::int32_t kept = LineIsFirst(line) ? 1 : CountNumber(line, false);
    tracked.stamp = static_cast<std::uint8_t>(tracked.stamp % StampMask + 1);
    tracked.allNumbered = false; // the numbers stored under the old stamp are not current
    // A stamp comes round again only after many edits; the records that may
    // still carry it are all numbered afresh then.
    if (tracked.stamp == 1) return Track(tracked.first);
    StoreNumber(RecordOf(line), kept);
    std::int32_t number = kept;
    LineHandle made = RecordOf(line).nextLine;
    for (; made && RecordOf(made).lineNumber == 0; made = RecordOf(made).nextLine)
        StoreNumber(RecordOf(made), ++number);
    NumberAround(line, kept);
    if (number != kept) NumberAround(made ? RecordOf(made).prevLine : tracked.last, number);
    return tracked.count;
}

std::int32_t LineNumberOf(LineHandle line)
{
    const LineRecord& record = RecordOf(line);
    if (!Tracking() || !IsMember(record)) return record.lineNumber;
    // The line a command asks about is mostly the cursor line, near which the
    // command then looks for lines by number.
    tracked.lastFound = line;
    if (IsCurrent(record)) return record.lineNumber;
    const std::int32_t number = CountNumber(line, true);
    NumberAround(line, number);
    return number;
}

LineHandle LineFindNumber(LineHandle start, std::int32_t number)
{
    if (!IsNumberingMember(start)) {
        LineHandle line = start;
        while (line && RecordOf(line).lineNumber != number) line = RecordOf(line).nextLine;
        return line;
    }
    // Reading start's number makes start the line last found: the place to
    // count from is the one found before.
    const LineHandle found = tracked.lastFound;
    const std::int32_t startNumber = LineNumberOf(start);
    if (number < startNumber || number > tracked.count) return 0;
    // Count from the nearest of start, the last line and the line last found.
    LineHandle line = start;
    std::int32_t at = startNumber;
    auto consider = [&](LineHandle place, std::int32_t placeNumber) {
        if (std::abs(placeNumber - number) < std::abs(at - number)) {
            line = place;
            at = placeNumber;
        }
    };
    consider(tracked.last, tracked.count);
    if (found && IsCurrent(RecordOf(found))) consider(found, RecordOf(found).lineNumber);
    for (; at < number; ++at) line = RecordOf(line).nextLine;
    for (; at > number; --at) line = RecordOf(line).prevLine;
    NumberAround(line, number);
    return line;
}

LineHandle DeleteTrackedRange(LineHandle first, std::int32_t fromNumber, std::int32_t toNumber)
{
    LineHandle line = fromNumber >= 1 ? LineFindNumber(first, fromNumber) : 0;
    if (!line || toNumber < fromNumber) return first;
    const LineHandle before = RecordOf(line).prevLine;
    for (std::int32_t n = fromNumber; line && n <= toNumber; ++n) line = LineRemove(line);
    if (before) LineRenumberAfterEdit(before);
    else if (line) LineRenumberAfterEdit(line);
    return before ? first : line;
}

} // namespace line_list
