/*
 * Runs the typing, line splitting, deleting, tab and user screen commands through the editor
 * fixture and checks the text, cursor, selection and redraw level they leave. A typical test opens
 * some lines, places the cursor, starts a selection if it needs one, runs a command and then
 * compares the shared window and editor state. Lines and columns count from 1, screen rows from 0.
 * In these tests a selection runs from the anchor up to, but not including, the cursor's
 * character.
 */
#include "editor_fixture.h"

#include "console/keyboard.h"
#include "editing/movement_commands.h"
#include "editing/selection.h"
#include "editing/text_entry.h"
#include "shell/the_editor.h"

#include <string>

namespace {

class TextEntry : public EditorFixture {};

const std::string Blanks4 = "    ";

} // namespace

TEST_F(TextEntry, TypingInsertsOrOverwrites)
{
    Open({"abc"});
    PlaceCursor(1, 2);
    EXPECT_EQ(Type('X'), CurrentLine);
    EXPECT_EQ(Text()[0], "aXbc");
    EXPECT_EQ(window->cursorColumn, 3);
    // Still set after Text() was read, so Text() shows an edit pending in the line buffer without
    // ending that state.
    EXPECT_TRUE(window->bufferDirty);
    EXPECT_EQ(Run(CmdToggleInsert), CurrentLine);
    EXPECT_FALSE(editor.insertMode);
    Type('Y');
    EXPECT_EQ(Text()[0], "aXYc") << "overwrite keeps the length";
    // The cursor is at column 4 here: Z replaces the c and moves it to 5, one past the end, where
    // W has nothing to replace and is appended.
    Type('Z');
    Type('W');
    EXPECT_EQ(Text()[0], "aXYZW") << "at the end overwrite appends";
    Type('\x82');
    EXPECT_EQ(Text()[0], "aXYZW\x82");
}

TEST_F(TextEntry, KeysWithoutACharacterTypeNothing)
{
    struct Case {
        KeyEvent event;
        const char* what;
    };
    // The low byte of the key code is the character. Control characters and 0 type nothing, and
    // Alt blocks even the printable 0x61.
    const Case cases[] = {
        {Key(0x1E01, true), "Ctrl+A"},  {Key(0x1E61, false, false, true), "Alt+A with a character"},
        {Key(0x1E00, false, false, true), "Alt+A"}, {Key(0x011B), "Esc's control character"},
        {Key(0x3B00), "F1 without a character"},
    };
    for (const Case& c : cases) {
        Open({"abc"});
        // Typing over a selection deletes it, so an open selection reveals a command that deletes
        // before it knows whether the key has a character.
        BeginSelection(*window);
        EXPECT_EQ(Run(CmdTypeChar, c.event), NoRedraw) << c.what;
        EXPECT_EQ(Text()[0], "abc") << c.what;
        EXPECT_TRUE(window->selecting) << c.what << " leaves the selection";
    }
    Open({""});
    EXPECT_EQ(Run(CmdTypeChar, Key(0x1E41, false, true)), CurrentLine) << "Shift+A";
    EXPECT_EQ(Text()[0], "A");
}

TEST_F(TextEntry, TypingAtTheLineLimit)
{
    const std::string full(255, 'a');
    struct Case {
        bool insert;
        int column;
        RedrawLevel level;
        char at;
    };
    // Inserting needs a free place anywhere in the line. Overwriting needs one only at column 256,
    // where it would append, so at column 10 it still works on a full line.
    for (Case c : {Case{true, 1, NoRedraw, 'a'}, Case{true, 256, NoRedraw, 'a'}, Case{false, 10, CurrentLine, 'Q'},
                   Case{false, 256, NoRedraw, 'a'}}) {
        Open({full});
        editor.insertMode = c.insert;
        PlaceCursor(1, c.column);
        EXPECT_EQ(Type('Q'), c.level) << c.insert << " at " << c.column;
        EXPECT_EQ(Text()[0].size(), 255u);
        // Index 9 is column 10, the one place where a case may change the text.
        EXPECT_EQ(Text()[0][9], c.at);
    }
}

TEST_F(TextEntry, TypingOverASelectionReplacesIt)
{
    Open({"abcdefgh", "xy"});
    PlaceCursor(1, 3);
    BeginSelection(*window);
    // The selection covers "cdefgh" and the line break. Removing it leaves "ab" joined to "xy"
    // with the cursor at column 3, and Q then goes in there.
    PlaceCursor(2, 1);
    EXPECT_EQ(Type('Q'), FullScreen);
    EXPECT_EQ(Text(), std::vector<std::string>{"abQxy"});
    EXPECT_EQ(window->cursorColumn, 4);
    EXPECT_FALSE(window->selecting);
    EXPECT_TRUE(window->modified);
}

// The new line takes the old line's indent in front of its text without
// leading blanks; a line without indent passes its own blanks on.
TEST_F(TextEntry, EnterIndentsLikeTheLineAbove)
{
    struct Case {
        std::string line;
        int column;
        std::string first, second;
        int cursor;
        bool dirty;
    };
    // The indent is counted on the whole old line, not on the part left of the cursor: at column 1
    // of "    foo" the first line becomes empty and the second still gets four blanks. At column 8
    // of "    foo bar" the rest is " bar", which loses its blank and gets the indent. Blanks left
    // at the end of the first line are dropped, as "abc " becoming "abc" shows.
    const Case cases[] = {
        {Blanks4 + "foo bar", 8, Blanks4 + "foo", Blanks4 + "bar", 5, true},
        {Blanks4 + "foo", 1, "", Blanks4 + "foo", 5, true},
        {Blanks4 + "foo", 8, Blanks4 + "foo", Blanks4, 5, true},
        {"abc   def", 5, "abc", "  def", 1, false},
        {Blanks4, 3, "", Blanks4 + " ", 5, true},
    };
    for (const Case& c : cases) {
        Open({c.line, "after"});
        PlaceCursor(1, c.column);
        EXPECT_EQ(Run(CmdEnter), FullScreen);
        EXPECT_EQ(Text(), (std::vector<std::string>{c.first, c.second, "after"})) << c.line << " at " << c.column;
        EXPECT_EQ(CursorLine(), 2);
        EXPECT_EQ(window->cursorColumn, c.cursor) << c.line;
        // The buffer is dirty just in the cases where an indent was put in front of the new line.
        EXPECT_EQ(window->bufferDirty, c.dirty) << c.line;
        EXPECT_TRUE(window->modified);
        EXPECT_EQ(window->cursorRow, 1);
    }
}

TEST_F(TextEntry, EnterOnTheBottomRowScrolls)
{
    Open(NumberedLines(30));
    PlaceCursor(24, 1, 23);
    Run(CmdEnter);
    EXPECT_EQ(window->cursorRow, 23);
    EXPECT_EQ(CursorLine(), 25);
    EXPECT_EQ(TopLineNumber(), 2);
    EXPECT_EQ(window->lineCount, 31);
}

TEST_F(TextEntry, EnterKeepsASelection)
{
    Open({"abc", "def"});
    PlaceCursor(2, 2);
    BeginSelection(*window);
    // Unlike a typed character, Enter does not replace the selection, and the anchor keeps its
    // line and column although the line is split right there.
    Run(CmdEnter);
    EXPECT_TRUE(window->selecting);
    EXPECT_EQ(window->anchorLine, 2);
    EXPECT_EQ(window->anchorColumn, 2);
}

TEST_F(TextEntry, BackspaceAndDeleteInsideALine)
{
    Open({"abcd"});
    // Backspace takes the b left of the cursor and moves back to column 2. Delete then takes the c
    // at the cursor and the column stays.
    PlaceCursor(1, 3);
    EXPECT_EQ(Run(CmdBackspace), CurrentLine);
    EXPECT_EQ(Text()[0], "acd");
    EXPECT_EQ(window->cursorColumn, 2);
    EXPECT_EQ(Run(CmdDelete), CurrentLine);
    EXPECT_EQ(Text()[0], "ad");
    EXPECT_EQ(window->cursorColumn, 2);
    PlaceCursor(1, 1);
    EXPECT_EQ(Run(CmdBackspace), NoRedraw);
}

TEST_F(TextEntry, BackspaceAndDeleteJoinLines)
{
    Open({"abc", "def", "ghi"});
    PlaceCursor(2, 1);
    // Leaves an unsaved edit in the line buffer, so the join has to use "xdef" and not the stored
    // "def". The cursor lands at column 4, just after "abc".
    Type('x');
    Run(CmdLeft);
    EXPECT_EQ(Run(CmdBackspace), FullScreen);
    EXPECT_EQ(Text(), (std::vector<std::string>{"abcxdef", "ghi"}));
    EXPECT_EQ(CursorLine(), 1);
    EXPECT_EQ(window->cursorColumn, 4);
    EXPECT_EQ(window->firstLine, window->currentLine) << "the joined line is the first line";
    EXPECT_EQ(window->lineCount, 2);
    Run(CmdEnd);
    EXPECT_EQ(Run(CmdDelete), FullScreen);
    EXPECT_EQ(Text(), std::vector<std::string>{"abcxdefghi"});
    EXPECT_EQ(window->cursorColumn, 8);
    EXPECT_EQ(window->lineCount, 1);
}

// On the top two rows the join replaces the top line's record.
TEST_F(TextEntry, BackspaceJoinsOnTheTopRowsOfAScrolledView)
{
    for (int row : {0, 1, 5}) {
        Open(NumberedLines(40));
        PlaceCursor(20, 1, row);
        Run(CmdBackspace);
        EXPECT_EQ(Text()[18], "line 19line 20");
        EXPECT_EQ(window->cursorRow, std::max(row - 1, 0));
        EXPECT_EQ(TopLineNumber(), 19 - std::max(row - 1, 0));
    }
}

// 200 + 100 characters do not fit in a line: nothing is joined, yet the cursor
// moves as if it were and the window counts as modified.
TEST_F(TextEntry, JoinsThatWouldPassTheLimitAreRefused)
{
    const std::vector<std::string> lines{std::string(200, 'a'), std::string(100, 'b')};
    Open(lines);
    PlaceCursor(2, 1);
    EXPECT_EQ(Run(CmdBackspace), FullScreen);
    EXPECT_EQ(Text(), lines);
    EXPECT_EQ(CursorLine(), 1);
    // One past the 200 characters of the first line, where the joined text would have begun.
    EXPECT_EQ(window->cursorColumn, 201);
    EXPECT_TRUE(window->modified);

    Open(lines);
    PlaceCursor(1, 201);
    EXPECT_EQ(Run(CmdDelete), FullScreen);
    EXPECT_EQ(Text(), lines);
    EXPECT_TRUE(window->modified);
}

TEST_F(TextEntry, DeleteAtTheEndOfTheLastLine)
{
    Open({"abc", "de"});
    // One past "de" with no line below to join: the text stays, while redraw level and modified
    // flag are those of a join.
    PlaceCursor(2, 3);
    EXPECT_EQ(Run(CmdDelete), FullScreen);
    EXPECT_EQ(Text(), (std::vector<std::string>{"abc", "de"}));
    EXPECT_TRUE(window->modified);
}

TEST_F(TextEntry, BackspaceAndDeleteRemoveASelection)
{
    for (Command command : {CmdBackspace, CmdDelete}) {
        Open({"abcdef"});
        PlaceCursor(1, 2);
        BeginSelection(*window);
        PlaceCursor(1, 5);
        // Only b, c and d go. A command that also did its usual work would take the a or the e as
        // well.
        EXPECT_EQ(Run(command), FullScreen);
        EXPECT_EQ(Text()[0], "aef");
        EXPECT_EQ(window->cursorColumn, 2);
        EXPECT_FALSE(window->selecting);
    }
}

TEST_F(TextEntry, TabTypesBlanks)
{
    struct Case {
        bool insert;
        std::string line;
        std::string result;
    };
    const std::string eight(8, ' ');
    // When overwriting, the first two of the eight blanks replace c and d and the other six are
    // appended. Either way the cursor moves from column 3 to 11.
    for (const Case& c : {Case{true, "abcd", "ab" + eight + "cd"}, Case{false, "abcd", "ab" + eight}}) {
        Open({c.line});
        editor.insertMode = c.insert;
        PlaceCursor(1, 3);
        EXPECT_EQ(Run(CmdTab), CurrentLine);
        EXPECT_EQ(Text()[0], c.result);
        EXPECT_EQ(window->cursorColumn, 11);
    }
    // Five places are free, so the last three of the eight blanks are dropped.
    Open({std::string(250, 'x')});
    PlaceCursor(1, 251);
    Run(CmdTab);
    EXPECT_EQ(Text()[0], std::string(250, 'x') + "     ") << "no blank past 255 characters";
    Open({std::string(255, 'x')});
    Run(CmdTab);
    EXPECT_TRUE(window->bufferDirty) << "even when no blank fits";
}

TEST_F(TextEntry, ShiftTabUnindentsTheCursorLine)
{
    Open({"   x", std::string(12, ' ') + "y"});
    // Three blanks are removed but the cursor has only one column to give, so it stops at column
    // 1. On the second line it moves the full eight, from 13 to 5.
    PlaceCursor(1, 2);
    EXPECT_EQ(Run(CmdShiftTab), CurrentLine);
    EXPECT_EQ(Text()[0], "x");
    EXPECT_EQ(window->cursorColumn, 1);
    PlaceCursor(2, 13);
    Run(CmdShiftTab);
    EXPECT_EQ(Text()[1], "    y") << "at most tabSize blanks";
    EXPECT_EQ(window->cursorColumn, 5);
}

// A selection that ends at column 1 of a line does not indent that line.
TEST_F(TextEntry, BlockIndentCoversTheSelectedLines)
{
    const std::string eight(8, ' ');
    for (int endColumn : {1, 2}) {
        Open(NumberedLines(5));
        PlaceCursor(2, 5);
        BeginSelection(*window);
        PlaceCursor(4, endColumn);
        EXPECT_EQ(Run(CmdTab), FullScreen);
        std::vector<std::string> expected = NumberedLines(5);
        for (int n = 2; n <= (endColumn == 1 ? 3 : 4); ++n) expected[n - 1] = eight + expected[n - 1];
        EXPECT_EQ(Text(), expected) << "ending at column " << endColumn;
        EXPECT_TRUE(window->selecting);
        // The anchor and cursor keep their column numbers and do not move along with the shifted
        // text.
        EXPECT_EQ(window->anchorColumn, 5);
        EXPECT_EQ(window->cursorColumn, endColumn);
        EXPECT_TRUE(window->modified);
    }
}

TEST_F(TextEntry, BlockUnindentRemovesUpToTabSizeBlanks)
{
    Open({"   a", "b", std::string(10, ' ') + "c", "  d"});
    PlaceCursor(1, 1);
    BeginSelection(*window);
    PlaceCursor(3, 4);
    EXPECT_EQ(Run(CmdShiftTab), FullScreen);
    EXPECT_EQ(Text(), (std::vector<std::string>{"a", "b", "  c", "  d"}));
    EXPECT_TRUE(window->selecting);
}

TEST_F(TextEntry, BlockIndentOverAScrolledViewAndALongLine)
{
    std::vector<std::string> lines = NumberedLines(60);
    // With 250 characters there is room for five blanks only; the indent is shortened rather than
    // the text cut.
    lines[29] = std::string(250, 'z');
    Open(lines);
    PlaceCursor(10, 1);
    BeginSelection(*window);
    PlaceCursor(40, 3, 23);
    EXPECT_EQ(Run(CmdTab), FullScreen);
    EXPECT_EQ(Text()[29], std::string(5, ' ') + std::string(250, 'z'));
    EXPECT_EQ(Text()[39], std::string(8, ' ') + "line 40");
    EXPECT_EQ(Text()[40], "line 41");
}

TEST_F(TextEntry, UserScreenShowsTheDosScreenUntilAKey)
{
    Open({"text"});
    WriteText(0, 5, 0x07, "C:\\> dir");
    FlushScreen();
    SaveUserScreen();
    // Padded to eight characters so that it covers all of "C:\> dir"; a later match can then come
    // only from a restored screen.
    WriteText(0, 5, 0x07, "EDITOR  ");
    FlushScreen();
    ScriptTypeAhead(0x1E61); // waiting before the command: dropped
    ScriptType(0x3062);      // ends the DOS screen and is not executed
    ScriptType(0x2E63);      // left for the editor
    EXPECT_EQ(Run(CmdUserScreen), FullScreen);
    EXPECT_EQ(ScriptRowText(5).substr(0, 8), "C:\\> dir");
    // Of the three scripted keys, one was dropped and one ended the DOS screen.
    EXPECT_EQ(ScriptKeysLeft(), 1u);
    EXPECT_EQ(Text()[0], "text");

    // The DOS screen was saved again for the main loop to give back at its end.
    WriteText(0, 5, 0x07, "EDITOR  ");
    FlushScreen();
    RestoreUserScreen();
    EXPECT_EQ(ScriptRowText(5).substr(0, 8), "C:\\> dir");
    EXPECT_EQ(ReadKey(), 0x2E63);
}
