/*
 * These tests drive the cursor commands through the fixture: Open loads the lines, PlaceCursor
 * puts the cursor at a line, a column and sometimes a screen row, and Run carries out one command
 * and returns the redraw level. The checks then read the cursor, the top line of the view and the
 * stored text. Lines and columns count from 1, screen rows and scrollColumn from 0. State carries
 * over from one Run to the next, so the order of the calls inside a test matters.
 */
#include "editor_fixture.h"

#include "editing/edit_buffer.h"
#include "editing/movement_commands.h"

#include <string>

namespace {

class Movement : public EditorFixture {};

struct Position {
    std::int32_t line;
    int column;
};

} // namespace

// Bytes from 128 up count as word characters, so accented letters of a DOS code page do not split
// a word.
TEST(WordSeparator, ClassesOfBytes)
{
    for (int c = 0; c < 256; ++c) {
        bool word = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 128;
        EXPECT_EQ(IsWordSeparator(static_cast<unsigned char>(c)), !word) << "byte " << c;
    }
}

// Right lands on the first character of a run, left on the last character of
// the run before; both cross to the neighbouring line at the line ends.
TEST_F(Movement, WordStepsStopAsymmetrically)
{
    // stops and levels run in parallel: entry i is what press i must give. The loop counts by
    // stops, so levels needs at least as many entries.
    struct Case {
        Command command;
        Position from;
        std::vector<Position> stops;
        std::vector<RedrawLevel> levels;
    };
    const Case cases[] = {
        {CmdWordRight, {2, 1}, {{2, 4}, {2, 5}, {2, 8}, {3, 1}}, {CurrentLine, CurrentLine, CurrentLine, FullScreen}},
        {CmdWordLeft, {2, 8}, {{2, 4}, {2, 3}, {2, 1}, {1, 5}}, {CurrentLine, CurrentLine, CurrentLine, FullScreen}},
        {CmdWordRight, {3, 1}, {{3, 10}, {3, 10}}, {CurrentLine, NoRedraw}}, // "caf\x82_noel" is one word
        {CmdWordLeft, {1, 1}, {{1, 1}}, {NoRedraw}},
    };
    for (const Case& c : cases) {
        Open({"prev", "foo bar", "caf\x82_noel"});
        PlaceCursor(c.from.line, c.from.column);
        for (std::size_t i = 0; i < c.stops.size(); ++i) {
            RedrawLevel level = Run(c.command);
            EXPECT_EQ(level, c.levels[i]) << "step " << i << " from line " << c.from.line;
            EXPECT_EQ(CursorLine(), c.stops[i].line) << "step " << i;
            EXPECT_EQ(window->cursorColumn, c.stops[i].column) << "step " << i << " from line " << c.from.line;
        }
    }
}

// The column is cut to one past the end of a shorter line: 20 becomes 6 on the five b's. No
// wished-for column is remembered, so the 40 c's do not bring 20 back.
TEST_F(Movement, DownAndUpKeepNoGoalColumn)
{
    Open({std::string(30, 'a'), std::string(5, 'b'), std::string(40, 'c'), std::string(5, 'd')});
    PlaceCursor(1, 20);
    EXPECT_EQ(Run(CmdDown), FullScreen);
    EXPECT_EQ(window->cursorColumn, 6);
    Run(CmdDown);
    EXPECT_EQ(CursorLine(), 3);
    EXPECT_EQ(window->cursorColumn, 6) << "the column cut back on the short line stays cut back";
    PlaceCursor(3, 20);
    Run(CmdUp);
    EXPECT_EQ(window->cursorColumn, 6) << "clamped to the short line by the normalisation";
    EXPECT_EQ(Run(CmdUp), FullScreen);
    // On the first line Up has nowhere to go, and on the last line neither has Down; both report
    // that nothing needs drawing.
    PlaceCursor(1, 1);
    EXPECT_EQ(Run(CmdUp), NoRedraw);
    PlaceCursor(4, 1);
    EXPECT_EQ(Run(CmdDown), NoRedraw);
}

TEST_F(Movement, UpAndDownAtTheViewEdgesScrollTheView)
{
    Open(NumberedLines(60));
    PlaceCursor(30, 1, 0);
    Run(CmdUp);
    EXPECT_EQ(CursorLine(), 29);
    EXPECT_EQ(window->cursorRow, 0);
    EXPECT_EQ(TopLineNumber(), 29);
    PlaceCursor(30, 1, 23);
    Run(CmdDown);
    EXPECT_EQ(CursorLine(), 31);
    EXPECT_EQ(window->cursorRow, 23);
    EXPECT_EQ(TopLineNumber(), 8);
}

TEST_F(Movement, LeftAndRightWrapAcrossLineEnds)
{
    Open({"abc", "de"});
    PlaceCursor(2, 1);
    EXPECT_EQ(Run(CmdLeft), FullScreen);
    EXPECT_EQ(CursorLine(), 1);
    EXPECT_EQ(window->cursorColumn, 4);
    EXPECT_EQ(Run(CmdRight), FullScreen);
    EXPECT_EQ(CursorLine(), 2);
    EXPECT_EQ(window->cursorColumn, 1);
    EXPECT_EQ(Run(CmdRight), CurrentLine);
    EXPECT_EQ(window->cursorColumn, 2);
    // Column 3 is just past "de". With no line below, Right does nothing there, as Left does at
    // the start of the text.
    PlaceCursor(2, 3);
    EXPECT_EQ(Run(CmdRight), NoRedraw);
    PlaceCursor(1, 1);
    EXPECT_EQ(Run(CmdLeft), NoRedraw);
}

// A page is 23 lines on a 25-row screen: one less than the 24 text rows.
TEST_F(Movement, PageDownAndUpOnATallFile)
{
    Open(NumberedLines(100));
    PlaceCursor(6, 7, 5);
    EXPECT_EQ(Run(CmdPageDown), FullScreen);
    EXPECT_EQ(CursorLine(), 24);
    EXPECT_EQ(window->cursorRow, 23);
    EXPECT_EQ(window->cursorColumn, 1);
    Run(CmdPageDown);
    EXPECT_EQ(CursorLine(), 47);
    EXPECT_EQ(window->cursorRow, 23);
    EXPECT_EQ(TopLineNumber(), 24);
    Run(CmdPageUp);
    EXPECT_EQ(CursorLine(), 24) << "first to the top row of the view";
    EXPECT_EQ(window->cursorRow, 0);
    Run(CmdPageUp);
    EXPECT_EQ(CursorLine(), 1);
    EXPECT_EQ(window->cursorRow, 0);
    EXPECT_EQ(Run(CmdPageUp), FullScreen) << "at the top left of the first line nothing changes";
    EXPECT_EQ(CursorLine(), 1);

    PlaceCursor(90, 1, 23);
    Run(CmdPageDown);
    EXPECT_EQ(CursorLine(), 100) << "the page step stops at the last line";
    EXPECT_EQ(window->cursorRow, 23);
    EXPECT_EQ(TopLineNumber(), 77);
}

// With fewer lines than rows the cursor goes to column 1 of the last line. Further presses change
// nothing, yet still ask for a full redraw.
TEST_F(Movement, PageDownOnAShortFile)
{
    Open({"one", "two", "three"});
    PlaceCursor(1, 3);
    for (int press = 0; press < 3; ++press) {
        EXPECT_EQ(Run(CmdPageDown), FullScreen);
        EXPECT_EQ(CursorLine(), 3);
        EXPECT_EQ(window->cursorColumn, 1);
        EXPECT_EQ(window->cursorRow, 2);
    }
}

TEST_F(Movement, FileEndAndFileStart)
{
    struct Case {
        int lines;
        int row;
        std::int32_t top;
    };
    for (Case c : {Case{10, 9, 1}, Case{100, 23, 77}, Case{1, 0, 1}}) {
        Open(NumberedLines(c.lines));
        PlaceCursor(1, 4);
        EXPECT_EQ(Run(CmdFileEnd), FullScreen);
        EXPECT_EQ(CursorLine(), c.lines);
        EXPECT_EQ(window->cursorColumn, 1);
        EXPECT_EQ(window->cursorRow, c.row) << c.lines << " lines";
        EXPECT_EQ(TopLineNumber(), c.top) << c.lines << " lines";
        EXPECT_EQ(Run(CmdFileStart), FullScreen);
        EXPECT_EQ(CursorLine(), 1);
        EXPECT_EQ(window->cursorRow, 0);
    }
}

TEST_F(Movement, HomeAndEndOnAScrolledView)
{
    Open({std::string(100, 'x')});
    EXPECT_EQ(Run(CmdEnd), FullScreen) << "the view scrolls sideways to show the cursor";
    // commandLevel is what the command itself asked for; Run returns the level after the sideways
    // scroll has raised it. Column 101 is one past the 100 characters, and 101 - 21 puts it in the
    // 80th column shown.
    EXPECT_EQ(commandLevel, CurrentLine);
    EXPECT_EQ(window->cursorColumn, 101);
    EXPECT_EQ(window->scrollColumn, 21);
    EXPECT_EQ(Run(CmdHome), FullScreen);
    EXPECT_EQ(window->scrollColumn, 0);
    EXPECT_EQ(Run(CmdHome), CurrentLine);
}

TEST_F(Movement, LeavingALineStoresItOnlyWhenEdited)
{
    for (bool edited : {false, true}) {
        Open({"abc", "def"});
        if (edited) Type('x');
        // The typed character is still in the line buffer here, so the stored line is unchanged
        // until Down leaves it.
        EXPECT_EQ(StoredText(1), "abc");
        Run(CmdDown);
        EXPECT_EQ(window->modified, edited);
        EXPECT_EQ(StoredText(1), edited ? "xabc" : "abc");
    }
}
