// The line list through the line store: records, moves, joins, splits,
// insertions with line breaks, deleting ranges and numbering.
#include "platform/heap.h"
#include "platform/scripted/scripted.h"
#include "tests/line_list_helpers.h"

#include <gtest/gtest.h>

#include <functional>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// __has_feature is tested on a line of its own because a compiler without it could not parse the
// call inside the defined() condition.
#define LINE_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro. Should both branches apply, the second definition
// is identical to the first, which the preprocessor accepts.
#define LINE_TEST_ASAN 1
#endif

namespace {

// Brackets each test between two reads of the store's error: the one in SetUp clears the slate,
// the one in TearDown fails the test if an allocation went wrong on the way. Table tests call
// ScriptStart again for each case, but the error is checked only once, at the end.
class LineList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptStart(80, 25);
        SetMemoryKind(0);
        // The result is dropped on purpose: an error pending from before the test must not reach
        // the check in TearDown.
        LineStoreTakeError();
    }
    void TearDown() override { EXPECT_EQ(LineStoreTakeError(), 0) << "no allocation may fail here"; }
};

// n must not be negative, since the cast would turn it into a huge size; 0 gives an empty string.
std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

} // namespace

TEST(LineCapacity, RoundsUpToMultiplesOfEight)
{
    // Exact multiples of eight stay as they are and 0 needs no room at all. The longest line, 255,
    // rounds up to 256, which no longer fits in a byte, so the capacity needs the 16-bit type.
    const struct { std::uint16_t length, capacity; } cases[] = {
        {0, 0}, {1, 8}, {7, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 24}, {248, 248}, {249, 256}, {255, 256}};
    for (auto c : cases) EXPECT_EQ(CapacityFor(c.length), c.capacity) << "length " << c.length;
}

TEST_F(LineList, ALineCostsItsHeaderPlusItsRoundedLength)
{
    // The cost is 16 bytes of header plus the rounded length: 9 characters take 16 + 16 = 32, 255
    // take 16 + 256 = 272, and an empty line is a bare header.
    const struct { int length; std::uint64_t bytes; } cases[] = {
        {0, 16}, {1, 24}, {8, 24}, {9, 32}, {100, 120}, {255, 272}};
    for (auto c : cases) {
        // Only the difference counts, so the lines left over from earlier cases do no harm.
        std::uint64_t before = HeapBytesInUse();
        LineHandle line = LineCreate(0, 0, Repeat('x', c.length));
        EXPECT_EQ(HeapBytesInUse() - before, c.bytes) << "length " << c.length;
        EXPECT_EQ(line_list::RecordOf(line).capacity, CapacityFor(static_cast<std::uint16_t>(c.length)));
    }
}

TEST_F(LineList, CreateLinksBetweenPrevAndNext)
{
    LineHandle first = MakeList({"a", "c"});
    LineHandle c = LineNext(first);
    // b goes in between two lines that are already linked, so both neighbours have to be changed:
    // the forward walk below checks a's link, LinePrev(c) checks the other one.
    LineHandle b = LineCreate(c, first, "b"); // the following line comes first
    EXPECT_EQ(TextsOf(first), (Lines{"a", "b", "c"}));
    EXPECT_EQ(LinePrev(c), b);
    EXPECT_EQ(LineFirst(c), first);
    EXPECT_TRUE(LineIsFirst(first));
    EXPECT_TRUE(LineIsLast(c));
    EXPECT_FALSE(LineIsLast(b));
    // Nothing has numbered this list, and a line without a number reports 0.
    EXPECT_EQ(LineNumberOf(b), 0);
    ExpectWellFormed(first);
    // Handle 0 stands for no line. The accessors take it and answer with an empty text or 0, so a
    // walk may step off either end of a list without a test of its own.
    EXPECT_EQ(LineGetText(0), "");
    EXPECT_EQ(LineNext(0), 0u);
    EXPECT_EQ(LinePrev(0), 0u);
    EXPECT_EQ(LineFirst(0), 0u);
    // A new list holds one empty line, not none.
    EXPECT_EQ(TextsOf(LineNewList()), (Lines{""}));
}

TEST_F(LineList, SetTextMovesExactlyWhenTheRoundedSizeChanges)
{
    // A line moves when CapacityFor gives different values for the old and the new length. 9 -> 16
    // stays, as both need 16 bytes; 255 -> 248 moves, as 256 becomes 248; 0 -> 1 moves, as an
    // empty line has no room for text.
    const struct { int from, to; bool moves; } cases[] = {
        {8, 9, true}, {9, 16, false}, {9, 8, true}, {0, 0, false}, {0, 1, true},
        {1, 0, true}, {249, 255, false}, {255, 248, true}, {100, 104, false}};
    for (auto c : cases) {
        ScriptStart(80, 25);
        LineHandle first = MakeList({"before", Repeat('a', c.from), "after"});
        // Gives the middle line the number 2, which a moved record has to take along.
        LineRenumber(first);
        LineHandle line = LineNext(first);
        std::uint64_t before = HeapBytesInUse();
        // After a move the old handle names a released record. From here on line is only compared,
        // never read.
        LineHandle result = LineSetText(line, Repeat('b', c.to));
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        EXPECT_EQ(result != line, c.moves);
        EXPECT_EQ(TextsOf(first), (Lines{"before", Repeat('b', c.to), "after"}));
        // Both neighbours must lead to the new record, so the link is checked from the line before
        // and from the line after.
        EXPECT_EQ(LineNext(first), result);
        EXPECT_EQ(LinePrev(LineNext(result)), result);
        EXPECT_EQ(LineNumberOf(result), 2) << "the line number carries over";
        // The arithmetic is unsigned and wraps on both sides when a line shrinks: for 9 -> 8 each
        // side is -8 modulo 2^64, so the comparison still holds.
        EXPECT_EQ(HeapBytesInUse() - before, std::uint64_t(CapacityFor(std::uint16_t(c.to))) -
                                                 CapacityFor(std::uint16_t(c.from)))
            << "the old record is released";
        ExpectWellFormed(first);
    }
}

TEST_F(LineList, SetTextCutsAt255AndAcceptsItsOwnText)
{
    LineHandle line = LineNewList();
    // The handle is taken back from each call, because a text of another rounded size moves the
    // line.
    line = LineSetText(line, Repeat('z', 300));
    EXPECT_EQ(LineGetText(line).length, 255);
    // The length is given because the text contains a NUL. The literal is split before "cd" since
    // c and d are hex digits and would otherwise be read as part of the \xFF escape.
    line = LineSetText(line, std::string_view("ab\0\x1A\xFF" "cd", 7));
    // The source is a view into the line's own record. 7 and 6 bytes both round to 8, so the text
    // is rewritten in place and the copy has to cope with source and target overlapping by one
    // byte's shift.
    line = LineSetText(line, line_list::TextOf(line).substr(1)); // overlapping, same room
    EXPECT_EQ(std::string(LineGetText(line).View()), std::string("b\0\x1A\xFF", 4) + "cd");
}

#ifdef LINE_TEST_ASAN
TEST_F(LineList, AMovedLinesOldRecordIsPoisoned)
{
    // 8 -> 9 characters crosses a rounding step, which forces the move this test needs.
    LineHandle line = LineCreate(0, 0, Repeat('a', 8));
    LineHandle moved = LineSetText(line, Repeat('a', 9));
    // Fatal, because without a move the read below would be legal and the death test would fail
    // for a misleading reason.
    ASSERT_NE(moved, line);
    // The read runs in the death test's child process, and the pattern is matched against the
    // sanitizer's report there.
    EXPECT_DEATH(static_cast<void>(LineGetText(line)), "use-after-poison");
}
#endif

TEST_F(LineList, JoinNextJoinsWhenTheResultFits)
{
    // The limit is the sum: 100 + 155 = 255 still fits in a line, 100 + 156 = 256 does not. Two
    // empty lines join into one empty line.
    const struct { int a, b; bool joins; } cases[] = {
        {100, 155, true}, {100, 156, false}, {0, 255, true}, {255, 0, true}, {255, 1, false}, {0, 0, true}};
    for (auto c : cases) {
        ScriptStart(80, 25);
        LineHandle first = MakeList({"x", Repeat('a', c.a), Repeat('b', c.b), "y"});
        LineHandle line = LineNext(first);
        std::uint64_t before = HeapBytesInUse();
        LineHandle result = LineJoinNext(line);
        SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
        if (c.joins) {
            EXPECT_EQ(TextsOf(first), (Lines{"x", Repeat('a', c.a) + Repeat('b', c.b), "y"}));
            // Two headers (32) and both old capacities go, one header and the joined capacity
            // come. For 100 + 155 that is 32 + 104 + 160 = 296 against 16 + 256 = 272, so 24 bytes
            // fewer. Sums on both sides avoid an unsigned subtraction.
            EXPECT_EQ(HeapBytesInUse() + 32 + CapacityFor(std::uint16_t(c.a)) + CapacityFor(std::uint16_t(c.b)),
                      before + 16 + CapacityFor(std::uint16_t(c.a + c.b)))
                << "both old records are released";
        } else {
            // A refused join gives back the same handle and leaves texts and heap untouched, so a
            // caller can tell it from the result.
            EXPECT_EQ(result, line);
            EXPECT_EQ(TextsOf(first), (Lines{"x", Repeat('a', c.a), Repeat('b', c.b), "y"}));
            EXPECT_EQ(HeapBytesInUse(), before);
        }
        ExpectWellFormed(first);
    }
}

TEST_F(LineList, JoinNextOnTheLastOrOnlyLineChangesNothing)
{
    LineHandle first = MakeList({"a", "b"});
    LineHandle last = LineNext(first);
    EXPECT_EQ(LineJoinNext(last), last);
    EXPECT_EQ(TextsOf(first), (Lines{"a", "b"}));
    // Here the head itself is joined, so the list must be reached through the returned handle;
    // first is not used again.
    LineHandle joined = LineJoinNext(first);
    EXPECT_TRUE(LineIsFirst(joined) && LineIsLast(joined));
    EXPECT_EQ(TextsOf(joined), (Lines{"ab"}));
}

TEST_F(LineList, SplitAtStripsOnlyTheLeftPart)
{
    // Columns count from 1, so column 7 leaves six bytes on the left: "abc   " becomes "abc".
    // Stripping also takes the TAB and the \x01 byte, not just blanks. Column 0 acts as 1, and a
    // column past the end leaves the right part empty. Blanks that start the right part stay.
    const struct { const char* text; std::int16_t column; Lines result; } cases[] = {
        {"abc   def", 7, {"abc", "def"}},
        {"abc   def", 1, {"", "abc   def"}},
        {"abc   ", 20, {"abc", ""}},
        {"ab  cd", 3, {"ab", "  cd"}},
        {"ab\t\x01 cd", 5, {"ab", " cd"}},
        {"abc", 0, {"", "abc"}},
        {"", 1, {"", ""}},
    };
    for (const auto& c : cases) {
        ScriptStart(80, 25);
        // The lines around the split one show that the new part is linked in before "end" and that
        // "top" still leads to the first part.
        LineHandle first = MakeList({"top", c.text, "end"});
        LineRenumber(first);
        LineHandle result = LineSplitAt(LineNext(first), c.column);
        Lines expected{"top"};
        expected.insert(expected.end(), c.result.begin(), c.result.end());
        expected.push_back("end");
        EXPECT_EQ(TextsOf(first), expected) << c.text << " at " << c.column;
        EXPECT_EQ(LineNext(first), result) << "the first part comes back";
        EXPECT_EQ(LineNumberOf(result), 2);
        ExpectWellFormed(first);
    }
}

TEST_F(LineList, InsertTextWithLineBreaks)
{
    // Tracing "1\r\n2\r\n3" at column 2 of "ab": "a" takes the "1", "2" gets a line of its own,
    // and "3" goes before the remaining "b", ending at column 2 of the third line. A lone \r
    // vanishes. Unlike LineSplitAt, a break keeps trailing blanks, as in "a ". Past the end, text
    // lands behind the last character but the column counts on from where it was: 9 becomes 10.
    const struct {
        const char* line;
        std::int16_t column;
        const char* text;
        Lines result;
        int endLine; // 0-based index of the line where the inserted text ends
        std::int16_t endColumn;
    } cases[] = {
        {"abc", 2, "x", {"axbc"}, 0, 3},
        {"abc", 3, "\n", {"ab", "c"}, 1, 1},
        {"abc", 4, "\n", {"abc", ""}, 1, 1},
        {"ab", 2, "1\n2", {"a1", "2b"}, 1, 2},
        {"ab", 2, "1\r\n2\r\n3", {"a1", "2", "3b"}, 2, 2},
        {"ab", 1, "\n\n", {"", "", "ab"}, 2, 1},
        {"a b", 2, " \n", {"a ", " b"}, 1, 1},
        {"ab", 2, "\r", {"ab"}, 0, 2},
        {"ab", 2, "", {"ab"}, 0, 2},
        {"abc", 9, "x", {"abcx"}, 0, 10},
        {"abc", 0, "x", {"xabc"}, 0, 2},
        {"abc", 9, "x\ny", {"abcx", "y"}, 1, 2},
    };
    for (const auto& c : cases) {
        ScriptStart(80, 25);
        LineHandle first = MakeList({"top", c.line, "end"});
        // The call moves the column along, so it needs a variable of its own; the table is const.
        std::int16_t column = c.column;
        // No length is passed, so the text ends at its first NUL.
        LineHandle result = LineInsertText(LineNext(first), column, reinterpret_cast<const std::uint8_t*>(c.text));
        SCOPED_TRACE(std::string(c.line) + " <- " + c.text);
        Lines expected{"top"};
        expected.insert(expected.end(), c.result.begin(), c.result.end());
        expected.push_back("end");
        EXPECT_EQ(TextsOf(first), expected);
        LineHandle endLine = LineNext(first);
        for (int i = 0; i < c.endLine; ++i) endLine = LineNext(endLine);
        EXPECT_EQ(result, endLine);
        EXPECT_EQ(column, c.endColumn);
        ExpectWellFormed(first);
    }
}

TEST_F(LineList, InsertTextCutsLinesAt255)
{
    // A piece of the text keeps its first 255 bytes; the column moves on by the
    // piece's length even where the line itself is cut.
    std::string text = Repeat('x', 300) + "\n" + Repeat('y', 260);
    // Column 4 is just behind "abc", which leaves room for 252 more bytes. The second piece starts
    // at column 1 of a new line and, cut to 255 bytes, ends at column 256.
    LineHandle line = LineCreate(0, 0, "abc");
    std::int16_t column = 4;
    LineHandle end = LineInsertText(line, column, reinterpret_cast<const std::uint8_t*>(text.c_str()));
    // The walk starts from the head found through end, as growing the first line may have changed
    // its handle.
    EXPECT_EQ(TextsOf(LineFirst(end)), (Lines{"abc" + Repeat('x', 252), Repeat('y', 255)}));
    EXPECT_EQ(column, 256);

    LineHandle other = LineCreate(0, 0, "abc");
    column = 4;
    std::string many = Repeat('z', 255);
    other = LineInsertText(other, column, reinterpret_cast<const std::uint8_t*>(many.c_str()));
    EXPECT_EQ(TextsOf(other), (Lines{"abc" + Repeat('z', 252)}));
    // The column goes to 259 although the line holds 255 bytes, so after such an insertion it can
    // lie beyond one past the end.
    EXPECT_EQ(column, 4 + 255);
}

TEST_F(LineList, InsertTextOfNothingChangesNothing)
{
    LineHandle line = LineCreate(0, 0, "abc");
    std::int16_t column = 2;
    // A null text gives the line back, a null line gives 0, and in neither case does the column
    // move.
    EXPECT_EQ(LineInsertText(line, column, nullptr), line);
    EXPECT_EQ(LineInsertText(0, column, reinterpret_cast<const std::uint8_t*>("x")), 0u);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(TextsOf(line), (Lines{"abc"}));
}

TEST_F(LineList, DeleteRangeLeavesTheRestNumbered)
{
    const struct { std::int32_t from, to; Lines left; int firstIndex; } cases[] = {
        {2, 3, {"1", "4", "5"}, 0},
        {1, 2, {"3", "4", "5"}, 2},
        {1, 5, {}, -1},
        {4, 5, {"1", "2", "3"}, 0},
        {5, 99, {"1", "2", "3", "4"}, 0},
        {3, 3, {"1", "2", "4", "5"}, 0},
        {4, 2, {"1", "2", "3", "4", "5"}, 0},
        {7, 9, {"1", "2", "3", "4", "5"}, 0},
    };
    for (const auto& c : cases) {
        ScriptStart(80, 25);
        LineHandle first = MakeList({"1", "2", "3", "4", "5"});
        // Collected before the call, so that the surviving head can be recognised by its handle
        // and not merely by its text.
        std::vector<LineHandle> handles;
        for (LineHandle line = first; line; line = LineNext(line)) handles.push_back(line);
        LineRenumber(first);
        std::uint64_t before = HeapBytesInUse();
        LineHandle result = LineDeleteRange(first, c.from, c.to);
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        if (c.firstIndex < 0) {
            EXPECT_EQ(result, 0u);
            // Each one-character line costs 16 + 8 = 24 bytes, so an emptied list returns all 120.
            // There is nothing left to walk, hence the continue.
            EXPECT_EQ(HeapBytesInUse(), before - 5 * 24);
            continue;
        }
        EXPECT_EQ(result, handles[static_cast<std::size_t>(c.firstIndex)]);
        EXPECT_EQ(TextsOf(result), c.left);
        std::vector<std::int32_t> numbers;
        for (std::int32_t n = 1; n <= std::int32_t(c.left.size()); ++n) numbers.push_back(n);
        EXPECT_EQ(NumbersOf(result), numbers) << "numbered without a renumbering";
        EXPECT_EQ(HeapBytesInUse(), before - (5 - c.left.size()) * 24);
        ExpectWellFormed(result);
    }
}

TEST_F(LineList, RenumberCountsFromTheGivenLine)
{
    EXPECT_EQ(LineRenumber(0), 0);
    EXPECT_EQ(LineRenumber(LineNewList()), 1);
    LineHandle first = MakeList({"a", "b", "c", "d"});
    EXPECT_EQ(LineRenumber(first), 4);
    EXPECT_EQ(NumbersOf(first), (std::vector<std::int32_t>{1, 2, 3, 4}));
    // Counting starts at 1 on the line passed in and never goes back to the head: c and d become 1
    // and 2, a and b keep theirs, and the result covers only the two lines counted.
    EXPECT_EQ(LineRenumber(LineNext(LineNext(first))), 2);
    EXPECT_EQ(NumbersOf(first), (std::vector<std::int32_t>{1, 2, 1, 2}));
}

// A list built by appending to a numbered first line, as a file is read, has
// every number stored as the lines come; whatever edit follows, its numbers
// are then those of the lines' places.
TEST_F(LineList, AppendedLinesAreNumberedAsTheyCome)
{
    const auto build = [] {
        LineHandle first = LineAppend(0, "1");
        // The first line needs its number before the others are appended, because theirs follow on
        // from it.
        LineRenumber(first);
        LineHandle last = first;
        for (const char* text : {"2", "3", "4", "5"}) last = LineAppend(last, text);
        return first;
    };
    LineHandle first = build();
    // Must run before the LineRenumber below, which would store the numbers itself and hide a
    // missing one.
    EXPECT_EQ(StoredNumbersOf(first), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(LineRenumber(first), 5);
    ExpectWellFormed(first);

    const auto lineAt = [](LineHandle list, std::int32_t number) { return LineFindNumber(list, number); };
    const struct {
        const char* edit;
        Lines left;
        // The handle comes by reference because an edit may remove the head; apply then has to
        // leave the new head in it for the checks.
        std::function<std::int32_t(LineHandle&)> apply; // gives the line count
    } cases[] = {
        {"a middle line removed, numbered from the first line",
         {"1", "2", "4", "5"},
         [&](LineHandle& f) {
             LineRemove(lineAt(f, 3));
             return LineRenumber(f);
         }},
        {"the last line replaced by a line made after it",
         {"1", "2", "3", "4", "x"},
         [&](LineHandle& f) {
             LineHandle old = lineAt(f, 5);
             // Made while old is still in the list, since old is the neighbour it is linked
             // behind; only then can old go.
             LineHandle made = LineCreate(0, old, "x");
             LineRemove(old);
             return LineRenumberAfterEdit(made);
         }},
        {"a line appended after a removal",
         {"2", "3", "4", "5", "6"},
         [&](LineHandle& f) {
             // Looked up first, while the numbers still match the places; removing the head shifts
             // each place by one.
             LineHandle last = lineAt(f, 5);
             f = LineRemove(f);
             LineAppend(last, "6");
             return LineRenumber(f);
         }},
        {"the last line split",
         {"1", "2", "3", "4", "5", ""},
         [&](LineHandle& f) {
             LineSplitAt(lineAt(f, 5), 2);
             return LineRenumber(f);
         }},
        {"the last two lines joined",
         {"1", "2", "3", "45"},
         [&](LineHandle& f) {
             LineJoinNext(lineAt(f, 4));
             return LineRenumberAfterEdit(lineAt(f, 3));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        ScriptStart(80, 25);
        first = build();
        const std::int32_t count = c.apply(first);
        EXPECT_EQ(TextsOf(first), c.left);
        EXPECT_EQ(count, std::int32_t(c.left.size()));
        std::vector<std::int32_t> places;
        for (std::int32_t n = 1; n <= count; ++n) places.push_back(n);
        EXPECT_EQ(NumbersOf(first), places);
        ExpectWellFormed(first);
    }
}

TEST_F(LineList, FindNumberWalksForwardOnly)
{
    LineHandle first = MakeList({"1", "2", "3", "4", "5"});
    LineRenumber(first);
    EXPECT_EQ(LineGetText(LineFindNumber(first, 5)), "5");
    EXPECT_EQ(LineFindNumber(first, 1), first);
    EXPECT_EQ(LineFindNumber(first, 6), 0u);
    EXPECT_EQ(LineFindNumber(first, 0), 0u);
    EXPECT_EQ(LineFindNumber(LineFindNumber(first, 3), 2), 0u) << "a line before the start is not found";
    EXPECT_EQ(LineFindNumber(0, 1), 0u);
}
