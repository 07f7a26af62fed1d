// The main loop as a user drives it: keys in, screen and editor state out.
#include "shell/key_bindings.h"
#include "shell/main_loop.h"
#include "shell/the_editor.h"
#include "tests/editor_session.h"
#include "tests/temp_dir.h"
#include "text/line_store.h"

#include <set>
#include <tuple>

using namespace keys;

namespace {

// Breaks stand between lines only, so the file has exactly count lines and no empty one at the
// end. A width other than 0 pads each line with x, or cuts a longer one, to that length.
std::string NumberedLines(int count, int width = 0)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        std::string line = "line " + std::to_string(i);
        if (width) line.resize(static_cast<std::size_t>(width), 'x');
        text += line + (i < count ? "\r\n" : "");
    }
    return text;
}

// The directory belongs to the fixture object, which the framework makes anew for each test, so
// files of the same name in different tests don't meet. File gives the full path, ready to be
// passed as an argument.
class MainLoop : public ::testing::Test {
protected:
    void SetUp() override { ScriptStart(80, 25); }
    std::string File(const std::string& name, const std::string& bytes)
    {
        dir.Write(name, bytes);
        return dir.Path(name);
    }
    TempDir dir;
};

} // namespace

TEST(KeyBindingTable, NoTwoBindingsShareAScanCodeAndFlags)
{
    ScriptStart(80, 25);
    // Registering adds to whatever list exists. Without this, bindings left by an earlier test in
    // the same process would show up as duplicates and spoil the count.
    ClearKeyBindings();
    RegisterKeyBindings();
    std::set<std::tuple<int, int, int, int>> seen;
    int count = 0;
    // The high byte of a key word is the scan code, the low byte the character. Leaving the
    // character out means two rows that differ only in it count as a clash; insert reports one
    // through its second member.
    for (const KeyBinding* b = KeyBindingList(); b; b = b->next, ++count)
        EXPECT_TRUE(seen.insert({b->key >> 8, b->ctrl, b->shift, b->alt}).second) << std::hex << b->key;
    EXPECT_EQ(count, 59) << "the 51 keys of the table, the terminal's paste, the four undo and redo keys, "
                            "the mouse's event word, the mouse's on/off key and the text mode key";
    // Keys added later are registered after the table: the table's rows keep
    // their places, its last row (Shift+Del) searched right after them.
    const KeyBinding* b = KeyBindingList();
    // Later registrations stand nearer the head, so seven steps pass the seven later keys and
    // reach the table's last row. Registering another key after the table changes this 7 as well
    // as the 59 above.
    for (int later = 0; later < 7; ++later) b = b->next;
    EXPECT_EQ(b->key, 0x5300);
}

TEST_F(MainLoop, NoFileGivesAnEmptyNonameWindow)
{
    RunEditor({});
    EXPECT_EQ(Window().title.View(), "NONAME.TXT");
    EXPECT_EQ(Window().lineCount, 1);
    EXPECT_EQ(editor.windowList->next, nullptr);
    EXPECT_EQ(ScriptRowText(0).substr(0, 12), " NONAME.TXT ");
}

TEST_F(MainLoop, LastNamedFileIsCurrentAndF6GoesToTheFirst)
{
    std::string a = File("a.pas", "alpha"), b = File("b.c", "beta");
    Type({F6});
    // The windows stand in the list with the last named file at the head, so b.c is current at
    // first and F6 steps on to a.pas. "-opt" gets no window between them.
    RunEditor({a, "-opt", b});
    EXPECT_EQ(Window().title.View(), "a.pas");
    EXPECT_EQ(editor.windowList->title.View(), "b.c");
    EXPECT_EQ(editor.windowList->config, editor.windowList->next->config);
    EXPECT_EQ(editor.windowList->config, &editor.screenConfig);
    EXPECT_EQ(ScriptRowText(1).substr(0, 5), "alpha");
}

TEST_F(MainLoop, StatusBarShowsTitlePositionCountAndFlags)
{
    std::string name = File("TEST.PAS", NumberedLines(340));
    Type({CtrlHome});
    for (int i = 1; i < 12; ++i) Type({Down});
    Type({Right, Right, Right, Right, Char('x'), Left});
    RunEditor({name});
    std::string row = ScriptRowText(0);
    EXPECT_EQ(row.substr(0, 9), " TEST.PAS");
    EXPECT_EQ(row.substr(9, 56), std::string(56, ' '));
    EXPECT_EQ(row.substr(65), "  5  12/340 *I ");
    EXPECT_EQ(ScriptAttributeAt(70, 0), 0x70);

    ScriptStart(80, 25);
    Type({Ins, Down});
    RunEditor({name});
    EXPECT_EQ(ScriptRowText(0).substr(65), "  1   2/340  O ");
}

TEST_F(MainLoop, StatusBarInfoStandsInTheLastColumnsAtAnyWidth)
{
    const std::string name = File("t.txt", "one\ntwo\nthree"), info = "  1 1/3  I ";
    const struct {
        // The title takes 6 columns and the info 11, so 17 is the narrowest bar that holds both
        // and at 10 the info is cut on the right. The widths from 256 up catch a width squeezed
        // into a byte, where 266 would become 10.
        int width;
        std::string expected; // the whole bar; empty: the title, blanks, then the info flush right
    } cases[] = {
        {10, " t.txt  1 "}, {17, " t.txt  1 1/3  I "}, {18, " t.txt   1 1/3  I "}, {80, ""}, {255, ""},
        {256, ""}, {257, ""}, {266, ""}, {300, ""}, {1000, ""},
    };
    for (const auto& c : cases) {
        ScriptStart(c.width, 5);
        RunEditor({name});
        const std::string row = ScriptRowText(0);
        // At 80 columns this makes 80 - 6 - 11 = 63 blanks between title and info.
        const std::string expected =
            !c.expected.empty() ? c.expected
                                : " t.txt" + std::string(static_cast<std::size_t>(c.width) - 6 - info.size(), ' ') + info;
        EXPECT_EQ(row, expected) << c.width;
        EXPECT_EQ(ScriptAttributeAt(c.width - 1, 0), 0x70) << c.width;
    }
}

TEST_F(MainLoop, TextRowsBelowTheEndAreBlankInTheTextColour)
{
    RunEditor({File("t.txt", "one\ntwo\nthree")});
    // Row 0 is the status bar and the three lines fill rows 1 to 3, so the empty part starts at
    // row 4.
    for (int row = 4; row < 25; ++row) {
        EXPECT_EQ(ScriptRowText(row), std::string(80, ' ')) << row;
        EXPECT_EQ(ScriptAttributeAt(0, row), 0x87) << row;
    }
    EXPECT_EQ(ScriptRowText(3).substr(0, 6), "three ");
}

TEST_F(MainLoop, CursorShapeFollowsInsertMode)
{
    Type({Ins});
    RunEditor({});
    EXPECT_EQ(BiosReadCursor(0).start, 0);
    EXPECT_EQ(BiosReadCursor(0).end, 7);
    ScriptStart(80, 25);
    Type({Ins, Ins});
    RunEditor({});
    EXPECT_EQ(BiosReadCursor(0).start, 6);
}

TEST_F(MainLoop, TenQueuedKeysRunAsTwoBatchesWithOneRedrawEach)
{
    ScriptSetArguments({File("t.txt", NumberedLines(30))});
    // All ten keys wait before the loop reads the first, so they run as 8 + 2. With the redraw at
    // the start that makes three.
    for (int i = 0; i < 10; ++i) ScriptTypeAhead(Down.word);
    EXPECT_THROW(MiroMain(), ScriptEnded);
    EXPECT_EQ(LineNumberOf(Window().currentLine), 11);
    // One redraw before the first key, one after each batch of at most 8 keys.
    EXPECT_EQ(ScriptVideoWrites(), 3);
}

TEST_F(MainLoop, KeypadDigitsWithNumLockMoveLikeTheArrows)
{
    std::string name = File("t.txt", NumberedLines(5));
    Type({{0x5032}, {0x5032}, {0x4D36}, {0x4838}});
    RunEditor({name});
    EXPECT_EQ(LineNumberOf(Window().currentLine), 2);
    EXPECT_EQ(Window().cursorColumn, 2);
    EXPECT_EQ(Window().lineBuffer.View(), "line 2") << "no digit was typed";
}

TEST_F(MainLoop, DropSelectionFlagBelongsToTheBinding)
{
    std::string name = File("t.txt", "abcdef");
    Type({ShiftRight, ShiftRight, F2});
    // Each case is a run of its own with the same two-character selection, so only the last key
    // decides whether it survives.
    RunEditor({name});
    EXPECT_TRUE(Window().selecting) << "F2 keeps the selection";
    ScriptStart(80, 25);
    Type({ShiftRight, ShiftRight, CtrlS});
    RunEditor({name});
    EXPECT_FALSE(Window().selecting) << "Ctrl+S drops it";
    ScriptStart(80, 25);
    Type({ShiftRight, ShiftRight, Right});
    RunEditor({name});
    EXPECT_FALSE(Window().selecting);
    EXPECT_EQ(Window().cursorColumn, 4);
}

TEST_F(MainLoop, ShiftReleasedBeforeTheKeyIsReadCountsAsUnshifted)
{
    ScriptSetArguments({File("t.txt", "abc")});
    // The word says nothing about Shift; the 0 gives the shift state, up by the time the key is
    // read. The key therefore moves without selecting.
    ScriptTypeAhead(Right.word, 0);
    EXPECT_THROW(MiroMain(), ScriptEnded);
    EXPECT_FALSE(Window().selecting);
}

TEST_F(MainLoop, NormaliseViewPullsTheCursorRowToTheLinesAbove)
{
    RunEditor({File("t.txt", NumberedLines(10))});
    EditWindow& w = Window();
    w.currentLine = LineFindNumber(w.firstLine, 3);
    w.cursorRow = 10;
    w.cursorColumn = 50;
    w.lineBuffer = LineGetText(w.currentLine);
    // Pulling the row and column in needs no wider redraw, so the one asked for comes back
    // unchanged.
    EXPECT_EQ(NormaliseView(editor, CurrentLine), CurrentLine);
    EXPECT_EQ(w.cursorRow, 2);
    EXPECT_EQ(w.topLine, w.firstLine);
    EXPECT_EQ(w.cursorColumn, 7) << "pulled back to one past the end";
}

TEST_F(MainLoop, CursorPastTheRightEdgeScrollsTheViewAndRedrawsAll)
{
    // The line must be longer than column 90, or the cursor would be pulled back to the end of the
    // text before any scrolling.
    RunEditor({File("t.txt", std::string(100, 'a') + "\nb")});
    EditWindow& w = Window();
    w.cursorColumn = 90;
    EXPECT_EQ(NormaliseView(editor, CurrentLine), FullScreen);
    // The view scrolls just far enough: 90 - 80 = 10 puts the cursor in the last column, and for
    // column 5 a scroll of 4 puts it in the first.
    EXPECT_EQ(w.scrollColumn, 10);
    w.cursorColumn = 5;
    EXPECT_EQ(NormaliseView(editor, NoRedraw), FullScreen);
    EXPECT_EQ(w.scrollColumn, 4);
}

TEST_F(MainLoop, ScrolledRowsShowTheirVisiblePart)
{
    std::string hundred;
    // The characters run from ! to z without a blank, so a row shown from the wrong offset cannot
    // look right.
    for (int i = 0; i < 100; ++i) hundred += static_cast<char>('!' + i % 90);
    Type({End});
    RunEditor({File("t.txt", hundred + "\n" + hundred.substr(0, 21) + "\nshort")});
    // End goes to column 101, one past the text, and 101 - 80 = 21. The first row thus shows the
    // 79 characters left and a blank cell for the cursor.
    EXPECT_EQ(Window().scrollColumn, 21);
    EXPECT_EQ(ScriptRowText(1), hundred.substr(21, 79) + " ");
    EXPECT_EQ(ScriptRowText(2), std::string(80, ' ')) << "a line exactly as long as the scroll shows nothing";
    EXPECT_EQ(ScriptRowText(3), std::string(80, ' '));
}

TEST_F(MainLoop, SelectionIsColouredAcrossRows)
{
    std::string text;
    for (int i = 1; i <= 10; ++i) text += std::string(60, static_cast<char>('a' + i)) + "\n";
    // From line 5 column 10 to line 8 column 3.
    Type({Down, Down, Down, Down});
    for (int i = 1; i < 10; ++i) Type({Right});
    Type({ShiftDown, ShiftDown, ShiftDown, {0x4737, Shift}, ShiftRight, ShiftRight});
    RunEditor({File("t.txt", text)});
    ASSERT_TRUE(Window().selecting);
    EXPECT_EQ(ScriptAttributeAt(8, 5), 0x87);
    EXPECT_EQ(ScriptAttributeAt(9, 5), 0x17);
    EXPECT_EQ(ScriptAttributeAt(79, 5), 0x17) << "the first line is selected to the right edge";
    EXPECT_EQ(ScriptAttributeAt(0, 6), 0x17);
    EXPECT_EQ(ScriptAttributeAt(79, 7), 0x17) << "whole rows in between, past their text";
    EXPECT_EQ(ScriptAttributeAt(1, 8), 0x17);
    EXPECT_EQ(ScriptAttributeAt(2, 8), 0x87) << "the end column itself is not selected";
}

TEST_F(MainLoop, OneLineSelectionLeavesTheCursorCellUnselected)
{
    Type({Right, Right, ShiftRight, ShiftRight, ShiftRight, ShiftRight});
    RunEditor({File("t.txt", "0123456789")});
    // The selection runs from column 3 to the cursor at column 7, which is cells 2 to 5; cell 6
    // under the cursor keeps the text colour.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(ScriptAttributeAt(x, 1), x >= 2 && x <= 5 ? 0x17 : 0x87) << x;
}

TEST_F(MainLoop, ResizedScreenIsTakenOverAtTheNextKey)
{
    std::string name = File("t.txt", NumberedLines(50));
    Type({PgDn});
    ScriptSetArguments({name});
    ScriptType(Right.word);
    EXPECT_THROW(MiroMain(), ScriptEnded);
    EXPECT_EQ(Window().cursorRow, 23);
    BiosSetScreenSize(60, 10);
    ScriptType(Right.word);
    // The first run ended by an exception but left the editor as it was, so the loop can be
    // entered again on the same state. The new size is noticed only once a key comes in.
    EXPECT_THROW(RunMainLoop(editor), ScriptEnded);
    EXPECT_EQ(editor.screenConfig.width, 60);
    EXPECT_EQ(editor.screenConfig.height, 10);
    EXPECT_EQ(Window().cursorRow, 8) << "kept inside the new text area";
    EXPECT_EQ(ScriptRowText(0).size(), 60u);
    EXPECT_EQ(ScriptRowText(9).substr(0, 7), "line 24");
}
