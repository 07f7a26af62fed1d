// The emulated heap given a small limit before start-up: loading, pasting,
// breaking lines and deleting selections stop cleanly when memory runs out. The
// user sees error 203, the texts and lists stay whole, and the editor goes on.
#include "platform/heap.h"
#include "shell/the_editor.h"
#include "tests/editor_invariants.h"
#include "tests/editor_session.h"
#include "tests/temp_dir.h"

using namespace keys;

namespace {

constexpr std::string_view HeapError = " Error #203: Heap overflow error";

std::string Lines(int count, int width)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        std::string line = std::to_string(i);
        line.resize(static_cast<std::size_t>(width), 'x');
        text += line + (i < count ? "\r\n" : "");
    }
    return text;
}

class MemoryLimit : public ::testing::Test {
protected:
    // The heap that start-up with these files and no keys leaves in use.
    std::uint64_t StartUpBytes(const std::vector<std::string>& files)
    {
        ScriptStart(80, 25);
        RunEditor(files);
        return HeapBytesInUse();
    }
    // Runs the editor with the keys already typed, on a heap of limit bytes.
    void RunWithLimit(std::uint64_t limit, const std::vector<std::string>& files)
    {
        HeapReset(limit);
        RunEditor(files);
    }
    void ExpectWholeRecords()
    {
        for (EditWindow* w = editor.windowList; w; w = w->next)
            EXPECT_EQ(BrokenInvariant(*w, w == editor.currentWindow), "") << w->fileName.View();
    }
    bool RowStartsWith(int row, std::string_view text) { return ScriptRowText(row).substr(0, text.size()) == text; }
    TempDir dir;
};

} // namespace

TEST_F(MemoryLimit, ALargeFileThatDoesNotFitOpensEmptyWithError203)
{
    dir.Write("big.txt", Lines(20000, 60));
    dir.Write("small.txt", "small");
    const std::uint64_t base = StartUpBytes({dir.Path("small.txt")});
    ScriptStart(80, 25);
    Type({Char(' '), Char('k')}); // the blank answers the error box
    RunWithLimit(base + 64 * 1024, {dir.Path("small.txt"), dir.Path("big.txt")});
    EXPECT_EQ(Window().title.View(), "big.txt");
    EXPECT_EQ(Window().lineCount, 1);
    EXPECT_EQ(Window().lineBuffer.View(), "k");
    ExpectWholeRecords();
    // The window whose file could not be read whole never writes over it.
    Type({F2});
    RunWithLimit(base + 64 * 1024, {dir.Path("small.txt"), dir.Path("big.txt")});
    EXPECT_EQ(dir.Read("big.txt"), Lines(20000, 60));
}

TEST_F(MemoryLimit, EnterUntilMemoryEndsShowsTheErrorAndKeepsTheList)
{
    dir.Write("a.txt", Lines(10, 40));
    const std::uint64_t base = StartUpBytes({dir.Path("a.txt")});
    ScriptStart(80, 25);
    Type({End});
    for (int i = 0; i < 3000; ++i) Type({Enter, Char('y')});
    Type({Enter}); // memory is gone by now: this one waits in the error box
    RunWithLimit(base + 16 * 1024, {dir.Path("a.txt")});
    EXPECT_TRUE(RowStartsWith(0, HeapError)) << ScriptRowText(0);
    EXPECT_GT(Window().lineCount, 10);
    EXPECT_LT(Window().lineCount, 3000);
    ExpectWholeRecords();
}

TEST_F(MemoryLimit, APasteThatDoesNotFitInsertsNothing)
{
    dir.Write("a.txt", Lines(300, 100));
    dir.Write("b.txt", "one\r\ntwo");
    const std::uint64_t base = StartUpBytes({dir.Path("a.txt"), dir.Path("b.txt")});
    ScriptStart(80, 25);
    // Copy all of a.txt (about 30 KB), paste it into b.txt until memory ends.
    Type({F6});
    for (int i = 0; i < 300; ++i) Type({ShiftDown});
    Type({{0x2E03, Ctrl}, F6});
    for (int i = 0; i < 12; ++i) Type({{0x2F16, Ctrl}});
    RunWithLimit(base + 200 * 1024, {dir.Path("a.txt"), dir.Path("b.txt")});
    EXPECT_TRUE(RowStartsWith(0, HeapError)) << ScriptRowText(0);
    EXPECT_EQ(Window().title.View(), "b.txt");
    EXPECT_EQ((Window().lineCount - 2) % 299, 0) << "each paste goes in whole or not at all";
    ExpectWholeRecords();
}

TEST_F(MemoryLimit, DeletingSelectionsAndTypingAtTheLimitKeepTheText)
{
    dir.Write("a.txt", Lines(200, 200));
    const std::uint64_t base = StartUpBytes({dir.Path("a.txt")});
    ScriptStart(80, 25);
    // Fill the heap by breaking lines, then cut selections across lines (each
    // join of the ends needs a record) and type over a selection.
    for (int i = 0; i < 400; ++i) Type({Right, Enter});
    for (int i = 0; i < 20; ++i) Type({Right, ShiftDown, ShiftRight, ShiftRight, {0x2D18, Ctrl}, Char('z'), Down});
    Type({Enter}); // still no memory: this one waits in the error box
    RunWithLimit(base + 8 * 1024, {dir.Path("a.txt")});
    EXPECT_TRUE(RowStartsWith(0, HeapError)) << ScriptRowText(0);
    ExpectWholeRecords();
}

// A paste whose cursor line could not be stored (no memory for its grown
// text) leaves the line's edits in the edit buffer: they are not replaced by
// the stored text.
TEST_F(MemoryLimit, APasteAfterAnEditThatCouldNotBeStoredKeepsTheEdit)
{
    dir.Write("a.txt", "abcdefgh");
    const std::uint64_t base = StartUpBytes({dir.Path("a.txt")});
    for (std::uint64_t room = 0; room <= 64; room += 8) {
        ScriptStart(80, 25);
        Type({Char('X'), {0x2F16, Ctrl}}); // an empty clipboard: the paste inserts nothing
        RunWithLimit(base + room, {dir.Path("a.txt")});
        EXPECT_EQ(WindowText(Window()), (Text{"Xabcdefgh"})) << "room " << room;
        ExpectWholeRecords();
    }
}
