/*
 * Drives selections through editor commands and direct calls, then compares the text, the cursor,
 * the selection state and the reported redraw level with exact values. The fixture opens the lines
 * and places the cursor; a movement command or Select then sets the anchor and the far end, and
 * SelectedRange reads the result back in text order. Lines and columns count from 1, and the end
 * column is the first one not selected. Reading the range is not passive: it also stores a changed
 * line buffer, so its place among the checks matters.
 */
#include "editor_fixture.h"

#include "editing/movement_commands.h"
#include "editing/selection.h"
#include "editing/text_entry.h"
#include "shell/the_editor.h"

#include <string>

namespace {

// Holds the line before the column at both ends, while SelectionBounds takes the column first;
// SelectedRange does the reordering.
struct Bounds {
    std::int32_t startLine;
    int startColumn;
    std::int32_t endLine;
    int endColumn;
    bool operator==(const Bounds&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Bounds& b)
{
    return out << "(" << b.startLine << "," << b.startColumn << ")-(" << b.endLine << "," << b.endColumn << ")";
}

class Selection : public EditorFixture {
protected:
    Bounds SelectedRange()
    {
        // With no active selection SelectionBounds leaves its outputs alone, so the -1 values come
        // back and tell "none" from a real range, which starts at 1.
        std::int16_t startColumn = -1, endColumn = -1;
        std::int32_t startLine = -1, endLine = -1;
        SelectionBounds(*window, startColumn, startLine, endColumn, endLine);
        return {startLine, startColumn, endLine, endColumn};
    }
    // A selection from (line, column) to the cursor placed at (toLine, toColumn).
    void Select(std::int32_t line, int column, std::int32_t toLine, int toColumn)
    {
        PlaceCursor(line, column);
        // The flag is cleared after the cursor is at the anchor, so a second Select in one test
        // begins anew there instead of extending the selection still active.
        window->selecting = false;
        BeginSelection(*window);
        PlaceCursor(toLine, toColumn);
    }
};

} // namespace

TEST_F(Selection, ShiftRightThreeTimesSelectsThreeCharacters)
{
    Open({"abcdef"});
    PlaceCursor(1, 2);
    for (int press = 0; press < 3; ++press) EXPECT_EQ(Run(CmdSelectRight), CurrentLine);
    EXPECT_TRUE(window->selecting);
    EXPECT_EQ(window->anchorColumn, 2);
    EXPECT_EQ(window->cursorColumn, 5);
    // Columns 2 up to but not including 5 are "bcd", one character for each press.
    EXPECT_EQ(SelectedRange(), (Bounds{1, 2, 1, 5}));
}

TEST_F(Selection, ShiftLeftAtTheStartMakesAnEmptyActiveSelection)
{
    Open({"abc"});
    EXPECT_EQ(Run(CmdSelectLeft), CurrentLine);
    EXPECT_TRUE(window->selecting);
    EXPECT_EQ(SelectedRange(), (Bounds{1, 1, 1, 1}));
    EXPECT_EQ(Type('z'), FullScreen);
    EXPECT_EQ(Text()[0], "zabc");
    EXPECT_TRUE(window->modified) << "removing the empty selection rewrote the line";
    EXPECT_FALSE(window->selecting);
}

TEST_F(Selection, WordSelectionPassesTheMovementLevelThrough)
{
    Open({"abc def"});
    // At the start of the text there is no word to the left, so nothing moves and nothing needs
    // drawing, yet the selection becomes active with its anchor at column 1.
    EXPECT_EQ(Run(CmdSelectWordLeft), NoRedraw);
    EXPECT_TRUE(window->selecting);
    EXPECT_EQ(Run(CmdSelectWordRight), CurrentLine);
    EXPECT_EQ(SelectedRange(), (Bounds{1, 1, 1, 4}));
}

TEST_F(Selection, EveryShiftMovementKeepsTheAnchor)
{
    const Command commands[] = {CmdSelectDown, CmdSelectUp,       CmdSelectEnd,      CmdSelectHome,     CmdSelectRight,
                                CmdSelectLeft, CmdSelectPageDown, CmdSelectPageUp,   CmdSelectWordRight, CmdSelectWordLeft};
    Open(NumberedLines(40));
    PlaceCursor(20, 3, 10);
    for (Command command : commands) {
        // The level depends on the movement, so just its lower bound is checked here.
        EXPECT_GE(Run(command), NoRedraw);
        EXPECT_TRUE(window->selecting);
        EXPECT_EQ(window->anchorLine, 20);
        EXPECT_EQ(window->anchorColumn, 3);
    }
}

TEST_F(Selection, BoundsAreInTextOrder)
{
    Open({"abc", "def", "ghi"});
    PlaceCursor(3, 2);
    Run(CmdSelectUp);
    // The anchor (3,2) lies after the cursor (2,2), so the bounds come out swapped. Deleting them
    // takes "ef", the line break and "g", which joins "d" to "hi".
    EXPECT_EQ(SelectedRange(), (Bounds{2, 2, 3, 2}));
    Run(CmdDelete);
    EXPECT_EQ(Text(), (std::vector<std::string>{"abc", "dhi"}));
    EXPECT_EQ(CursorLine(), 2) << "the cursor already was at the start";
    EXPECT_EQ(window->cursorColumn, 2);
}

TEST_F(Selection, BoundsCommitTheBufferAndLeaveOutputsWithoutASelection)
{
    Open({"abc"});
    Type('x');
    // The typed 'x' is still in the line buffer at this point; asking for the bounds writes it to
    // the stored line even though there is no selection to report.
    Bounds untouched = SelectedRange();
    EXPECT_EQ(untouched, (Bounds{-1, -1, -1, -1}));
    EXPECT_FALSE(window->bufferDirty);
    EXPECT_EQ(StoredText(1), "xabc");
}

TEST_F(Selection, BoundsKeepLineNumbersBeyond32767)
{
    Open(NumberedLines(40000));
    Select(40000, 3, 33000, 2);
    EXPECT_EQ(SelectedRange(), (Bounds{33000, 2, 40000, 3}));
    // This pair straddles the 16-bit limit: cut to a signed 16-bit number, 32768 would turn
    // negative and sort before 32767.
    Select(32768, 1, 32767, 9);
    EXPECT_EQ(SelectedRange(), (Bounds{32767, 9, 32768, 1}));
}

TEST_F(Selection, DeletingSelectionsOfSeveralLines)
{
    struct Case {
        int fromLine, fromColumn, toLine, toColumn;
        std::vector<std::string> result;
        int cursorColumn;
    };
    const std::vector<std::string> lines{"one", "two", "abcdefg", "x4", "x5", "PQRSTU", "seven"};
    // The first two cases are one range selected in either direction: "abc" before column 4 joins
    // "QRSTU" from column 2. The others remove one whole line, the whole text (one empty line must
    // remain) and a bare line break.
    const Case cases[] = {
        {3, 4, 6, 2, {"one", "two", "abcQRSTU", "seven"}, 4},
        {6, 2, 3, 4, {"one", "two", "abcQRSTU", "seven"}, 4},
        {3, 1, 4, 1, {"one", "two", "x4", "x5", "PQRSTU", "seven"}, 1},
        {1, 1, 7, 6, {""}, 1},
        {6, 7, 7, 1, {"one", "two", "abcdefg", "x4", "x5", "PQRSTUseven"}, 7},
    };
    for (const Case& c : cases) {
        Open(lines);
        Select(c.fromLine, c.fromColumn, c.toLine, c.toColumn);
        // Called directly and not through a command, so the line count and the view are brought up
        // to date here before the invariants are checked.
        DeleteSelection(editor);
        window->lineCount = LineRenumber(window->firstLine);
        NormaliseView(editor, FullScreen);
        ExpectInvariants();
        EXPECT_EQ(Text(), c.result) << c.fromLine << "," << c.fromColumn << " to " << c.toLine << "," << c.toColumn;
        EXPECT_EQ(CursorLine(), std::min(c.fromLine, c.toLine));
        EXPECT_EQ(window->cursorColumn, c.cursorColumn);
        EXPECT_FALSE(window->selecting);
        EXPECT_TRUE(window->modified);
    }
}

// The start line's head and the end line's tail do not fit in one line: they
// stay two lines, the cursor at the end of the first.
TEST_F(Selection, DeletingLeavesTwoLinesWhenTheJoinWouldPassTheLimit)
{
    Open({std::string(200, 'a') + "xx", "middle", "yy" + std::string(100, 'b')});
    // The range takes "xx", "middle" and "yy"; joined, the remains would be 300 characters long.
    Select(1, 201, 3, 3);
    Run(CmdDelete);
    EXPECT_EQ(Text(), (std::vector<std::string>{std::string(200, 'a'), std::string(100, 'b')}));
    EXPECT_EQ(CursorLine(), 1);
    EXPECT_EQ(window->cursorColumn, 201);
}

// The lines on screen above the cursor go with the selection; the start of
// the removed range comes to the cursor's screen row as far as lines allow.
TEST_F(Selection, DeletingFromAScrolledViewKeepsTheScreenRow)
{
    Open(NumberedLines(80));
    PlaceCursor(30, 1, 12);
    Run(CmdSelectPageDown);
    Run(CmdSelectPageDown);
    EXPECT_EQ(CursorLine(), 64);
    EXPECT_EQ(window->cursorRow, 23);
    EXPECT_EQ(Run(CmdBackspace), FullScreen);
    EXPECT_EQ(CursorLine(), 30);
    EXPECT_EQ(Text()[29], "line 64");
    EXPECT_EQ(window->cursorRow, 23);
    EXPECT_EQ(TopLineNumber(), 7);
    EXPECT_EQ(window->lineCount, 46);
}
