// The line store: memory kinds and what every operation does when the heap
// cannot supply a block.
#include "platform/heap.h"
#include "platform/scripted/scripted.h"
#include "tests/line_list_helpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// LineInsertText takes unsigned bytes ending in a zero byte, which a string literal supplies.
const std::uint8_t* Bytes(const char* text) { return reinterpret_cast<const std::uint8_t*>(text); }

// One run of edits through the store; the texts, numbers and columns it sees.
std::vector<std::string> EditScenario()
{
    // The entries are compared by position, and the test below reads numbers 1 and 2 directly, so
    // a new step belongs at the end.
    std::vector<std::string> seen;
    auto note = [&](LineHandle first) {
        std::string row;
        // The brackets show where each line begins and ends, so "[hello][ world]" differs from
        // "[hello world]".
        for (const std::string& text : TextsOf(first)) row += "[" + text + "]";
        seen.push_back(row);
    };
    LineHandle first = LineNewList();
    first = LineSetText(first, "hello world");
    LineHandle second = LineCreate(0, first, "second");
    note(first);
    // first is replaced after each edit of that line because its record may move. second stays
    // valid, since the split only touches the line before it.
    first = LineSplitAt(first, 6);
    seen.push_back(std::to_string(LineRenumber(first)));
    note(first);
    std::int16_t column = 3;
    // "second" becomes "sex" and "ycond", with the column at 2, behind the y.
    LineHandle end = LineInsertText(second, column, Bytes("x\ny"));
    seen.push_back(std::to_string(column) + " " + std::string(LineGetText(end).View()));
    first = LineJoinNext(first);
    seen.push_back(std::to_string(LineRenumber(first)));
    note(first);
    seen.push_back(std::to_string(LineNumberOf(LineFindNumber(first, 3))));
    first = LineDeleteRange(first, 2, 3);
    note(first);
    seen.push_back(std::to_string(LineIsFirst(first)) + std::to_string(LineIsLast(first)));
    return seen;
}

} // namespace

TEST(MemoryKind, KindsOneAndTwoBehaveAsZero)
{
    ScriptStart(80, 25);
    SetMemoryKind(0);
    std::vector<std::string> onZero = EditScenario();
    for (std::uint8_t kind : {1, 2}) {
        ScriptStart(80, 25);
        SetMemoryKind(kind);
        EXPECT_EQ(EditScenario(), onZero) << "kind " << int(kind);
        EXPECT_EQ(MemoryKindNow(), kind);
    }
    // The kind outlives the test, so it is set back for the ones that follow.
    SetMemoryKind(0);
    // Agreement alone would also hold if every kind failed in the same way, so two entries are
    // checked against known results.
    EXPECT_EQ(onZero[1], "3");
    EXPECT_EQ(onZero[2], "[hello][ world][second]");
}

TEST(MemoryKind, OtherKindsGiveTheNullResults)
{
    for (int kind : {3, 4, 128, 255}) {
        ScriptStart(80, 25);
        SetMemoryKind(0);
        // Built under kind 0, so the handles are real and the null results below come from the
        // kind alone.
        LineHandle first = MakeList({"abc", "def"});
        LineRenumber(first);
        std::uint64_t bytes = HeapBytesInUse();
        SetMemoryKind(static_cast<std::uint8_t>(kind));
        SCOPED_TRACE(kind);
        EXPECT_EQ(LineNewList(), 0u);
        EXPECT_EQ(LineCreate(0, first, "x"), 0u);
        EXPECT_EQ(LineGetText(first), "");
        // The answer is 0 here, not the old handle as when the heap is full; a caller that stores
        // it loses its line.
        EXPECT_EQ(LineSetText(first, "changed"), 0u);
        // LineNext already answers 0 under these kinds, so this really asks LineIsFirst about
        // handle 0.
        EXPECT_TRUE(LineIsFirst(LineNext(first)));
        EXPECT_TRUE(LineIsLast(first));
        EXPECT_EQ(LineFirst(first), 0u);
        EXPECT_EQ(LinePrev(first), 0u);
        EXPECT_EQ(LineNext(first), 0u);
        EXPECT_EQ(LineRenumber(first), 0);
        EXPECT_EQ(LineNumberOf(first), 0);
        EXPECT_EQ(LineFindNumber(first, 2), 0u);
        EXPECT_EQ(LineDeleteRange(first, 1, 2), 0u);
        EXPECT_EQ(LineJoinNext(first), 0u);
        EXPECT_EQ(HeapBytesInUse(), bytes) << "no storage touched";

        // Splitting and inserting still reach the line list.
        first = LineSplitAt(first, 2);
        std::int16_t column = 1;
        // The result can be ignored: "a" grows to "<a" within its room of 8, so first remains
        // valid.
        LineInsertText(first, column, Bytes("<"));
        EXPECT_EQ(column, 2);
        // The texts can only be read back under kind 0.
        SetMemoryKind(0);
        EXPECT_EQ(TextsOf(first), (Lines{"<a", "bc", "def"}));
        // The first part keeps 1, the part split off has 0 and "def" still has its old 2.
        EXPECT_EQ(StoredNumbersOf(first), (std::vector<std::int32_t>{1, 0, 2})) << "nothing renumbered";
    }
    SetMemoryKind(0);
}

namespace {

// A heap with a small limit, filled so that no block of any size is left; each
// block kept can be handed back to make room for one block of its size.
class ExhaustedHeap : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptStart(80, 25);
        SetMemoryKind(0);
        LineStoreTakeError();
        // The limit has to be in place before the list is built and the rest is filled up.
        HeapReset(64 * 1024);
        // The outer lines take 24 bytes each and the middle one, with 11 characters, 32.
        first = MakeList({"one", "two two two", "three"});
        LineRenumber(first);
        while (HeapHandle block = HeapAllocate(24)) spare24.push_back(block);
        // Uses up the remainders too small for 24 bytes. These blocks are never handed back, so
        // their handles are not kept.
        while (HeapAllocate(8)) {}
        bytesInUse = HeapBytesInUse();
    }
    void TearDown() override { SetMemoryKind(0); }

    // Makes room for count blocks of 24 bytes (lines of 1 to 8 characters).
    void Release24(int count)
    {
        // count must not exceed the blocks left in spare24, since back() on an empty vector is
        // undefined. The new total becomes the baseline for ExpectUnchanged.
        for (int i = 0; i < count; ++i) {
            HeapRelease(spare24.back(), 24);
            spare24.pop_back();
        }
        bytesInUse = HeapBytesInUse();
    }

    void ExpectUnchanged()
    {
        EXPECT_EQ(TextsOf(first), (Lines{"one", "two two two", "three"}));
        EXPECT_EQ(NumbersOf(first), (std::vector<std::int32_t>{1, 2, 3}));
        EXPECT_EQ(HeapBytesInUse(), bytesInUse) << "nothing kept, nothing lost";
        ExpectWellFormed(first);
    }

    LineHandle first = 0;
    std::vector<HeapHandle> spare24;
    std::uint64_t bytesInUse = 0;
};

} // namespace

// An edit that finds no block must leave texts, numbers, links, column and heap use alone. The two
// calls that create a line return 0, the others the handle they were given, so a caller can store
// the result either way. Even shrinking fails: "2" needs a 24-byte block while the old 32-byte one
// is still held.
TEST_F(ExhaustedHeap, EveryAllocatingEditLeavesTheListAsItWas)
{
    LineHandle second = LineNext(first);
    // The lambdas capture this by reference, so a failed insertion that moved the column would
    // show up here.
    std::int16_t column = 2;
    const struct {
        const char* what;
        std::function<LineHandle()> edit;
        LineHandle expected;
    } cases[] = {
        {"LineNewList", [] { return LineNewList(); }, 0},
        {"LineCreate", [&] { return LineCreate(second, first, "new"); }, 0},
        {"LineSetText growing", [&] { return LineSetText(second, "two two two two two"); }, second},
        {"LineSetText shrinking", [&] { return LineSetText(second, "2"); }, second},
        {"LineJoinNext", [&] { return LineJoinNext(first); }, first},
        {"LineSplitAt", [&] { return LineSplitAt(second, 4); }, second},
        {"LineInsertText", [&] { return LineInsertText(second, column, Bytes("abcdefgh")); }, second},
        {"LineInsertText with breaks", [&] { return LineInsertText(second, column, Bytes("a\nb\nc")); }, second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.edit(), c.expected);
        EXPECT_EQ(LineStoreTakeError(), 203);
        EXPECT_EQ(LineStoreTakeError(), 0) << "reading clears the error";
        EXPECT_EQ(column, 2);
        ExpectUnchanged();
    }
}

TEST_F(ExhaustedHeap, EditsThatNeedNoBlockStillWork)
{
    LineHandle second = LineNext(first);
    // 11 and 15 characters both round up to 16, so the text is replaced in place.
    EXPECT_EQ(LineSetText(second, "TWO TWO TWO TWO"), second); // same rounded size
    EXPECT_EQ(LineGetText(second), "TWO TWO TWO TWO");
    EXPECT_EQ(LineDeleteRange(first, 3, 3), first);
    EXPECT_EQ(LineStoreTakeError(), 0);
}

TEST_F(ExhaustedHeap, APasteGoesInWholeOrNotAtAll)
{
    // Four new lines of up to 8 characters are needed; room for three fails the
    // whole paste and hands the three blocks back.
    Release24(3);
    std::int16_t column = 2;
    LineHandle line = LineInsertText(first, column, Bytes("a\nb\nc\nd\ne"));
    EXPECT_EQ(line, first);
    EXPECT_EQ(LineStoreTakeError(), 203);
    ExpectUnchanged();

    Release24(1);
    // The column is still 2 from the failed attempt, and ends at 2 again because the last piece,
    // "e", is one character long.
    line = LineInsertText(first, column, Bytes("a\nb\nc\nd\ne"));
    EXPECT_EQ(LineStoreTakeError(), 0);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(TextsOf(first), (Lines{"oa", "b", "c", "d", "ene", "two two two", "three"}));
    EXPECT_EQ(LineGetText(line), "ene");
    ExpectWellFormed(first);
}

TEST_F(ExhaustedHeap, ASplitNeedingTwoBlocksWithRoomForOneChangesNothing)
{
    // Both parts need 24 bytes, and the 32-byte record of the old line is no help while it is
    // still in the list. Both blocks must be secured before any link or text changes.
    Release24(1);
    LineHandle second = LineNext(first);
    EXPECT_EQ(LineSplitAt(second, 4), second); // "two" moves and " two two" is new
    EXPECT_EQ(LineStoreTakeError(), 203);
    ExpectUnchanged();
}
