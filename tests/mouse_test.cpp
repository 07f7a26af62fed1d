// The mouse in the editor, on the scripted face: clicks, drags and the wheel
// go in as the terminal reports them, and the screen comes out.
#include "platform/dos_code_page.h"
#include "shell/the_editor.h"
#include "tests/case_name.h"
#include "tests/editor_session.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace keys;

namespace {

constexpr int Columns = 40, Rows = 8; // seven text rows
constexpr std::uint8_t SelectedCell = 0x17;

// One thing the user does: a key, or the mouse at a cell.
struct Act {
    enum Kind { Key, Press, Drag, Release, Wheel, Ticks } kind;
    int column = 0, row = 0;
    std::uint8_t modifiers = 0;
    ScriptKey key{};
};
Act Click(int column, int row, std::uint8_t modifiers = 0) { return {Act::Press, column, row, modifiers}; }
Act DragTo(int column, int row) { return {Act::Drag, column, row}; }
Act Lift(int column, int row) { return {Act::Release, column, row}; }
Act WheelBy(int steps) { return {Act::Wheel, steps}; } // at a text cell
Act Later(int ticks) { return {Act::Ticks, ticks}; }
Act Press(ScriptKey key) { return {Act::Key, 0, 0, 0, key}; }

void Script(const std::vector<Act>& acts)
{
    for (const Act& act : acts) {
        switch (act.kind) {
        case Act::Key: ScriptType(act.key.word, act.key.modifiers); break;
        case Act::Press: ScriptMousePress(act.column, act.row, MouseLeftButton, act.modifiers); break;
        case Act::Drag: ScriptMouseDrag(act.column, act.row); break;
        case Act::Release: ScriptMouseRelease(act.column, act.row); break;
        case Act::Wheel: ScriptMouseWheel(5, 3, act.column); break;
        case Act::Ticks: ScriptAdvanceTicks(act.column); break;
        }
    }
}

std::string Lines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// The characters drawn in the selection's colour, row by row, '|' between rows.
std::string SelectedOnScreen()
{
    std::string cells;
    for (int row = 1; row < Rows; ++row) {
        std::string part;
        for (int x = 0; x < Columns; ++x)
            if (ScriptAttributeAt(x, row) == SelectedCell) part += static_cast<char>(ScriptCharAt(x, row));
        part.erase(part.find_last_not_of(' ') + 1); // a line selected through its end is marked to the row's end
        if (!part.empty()) cells += (cells.empty() ? "" : "|") + part;
    }
    return cells;
}

struct MouseCase {
    const char* name;
    std::string text;
    std::vector<Act> acts;
    int cursorColumn, cursorRow; // on the screen
    std::string selected;        // as SelectedOnScreen gives it
    std::string topRow = "";     // the first text row starts so, when given
};

// clang-format off
const std::vector<MouseCase> Cases = {
    {"ClickInTheText", "alpha beta\r\ngamma\r\n", {Click(3, 2), Lift(3, 2)}, 3, 2, ""},
    {"ClickPastTheLineEnd", "alpha beta\r\ngamma\r\n", {Click(30, 2), Lift(30, 2)}, 5, 2, ""},
    {"ClickOnATabsBlanks", "\tx\r\n", {Press(Home), Click(3, 1), Lift(3, 1)}, 3, 1, ""}, // a key ends the load notice
    {"ClickBelowTheLastLine", "alpha\r\nbeta gamma", {Click(7, 6), Lift(7, 6)}, 7, 2, ""},
    {"ClickOnTheStatusRowBesideTheTitle", "alpha\r\nbeta\r\n", {Press(Down), Click(25, 0), Lift(25, 0)}, 0, 2, ""},
    {"ClickDropsASelection", "alpha beta\r\n", {Press(ShiftRight), Press(ShiftRight), Click(6, 1), Lift(6, 1)}, 6, 1, ""},
    {"DragForward", "alpha beta\r\ngamma\r\n", {Click(2, 1), DragTo(4, 1), DragTo(2, 2), Lift(2, 2)}, 2, 2, "pha beta|ga"},
    {"DragBackward", "alpha beta\r\ngamma\r\n", {Click(2, 2), DragTo(4, 1), Lift(4, 1)}, 4, 1, "a beta|ga"},
    {"DragBackToThePress", "alpha beta\r\n", {Click(2, 1), DragTo(5, 1), DragTo(2, 1), Lift(2, 1)}, 2, 1, ""},
    {"DragPastTheBottomScrolls", Lines(12),
     {Click(0, 6), DragTo(0, 7), DragTo(1, 7), DragTo(2, 7), Lift(2, 7)}, 2, 7, "line 6|line 7|line 8|li", "line 3"},
    {"DragOntoTheStatusRowScrollsUp", Lines(20),
     {Press(CtrlEnd), Click(3, 3), DragTo(3, 0), DragTo(4, 0), Lift(4, 0)}, 4, 1, " 13|line 14|line 15|line 16|lin",
     "line 13"},
    {"ShiftClickExtends", "alpha beta\r\ngamma\r\n", {Click(1, 1), Lift(1, 1), Click(3, 2, Shift), Lift(3, 2)}, 3, 2,
     "lpha beta|gam"},
    {"DoubleClickSelectsTheWord", "alpha beta_2 gamma\r\n",
     {Click(8, 1), Lift(8, 1), Click(8, 1), Lift(8, 1)}, 12, 1, "beta_2"},
    {"DoubleClickOnBlanksSelectsNothing", "alpha   beta\r\n",
     {Click(6, 1), Lift(6, 1), Click(6, 1), Lift(6, 1)}, 6, 1, ""},
    {"ClicksFarApartInTimeAreTwoClicks", "alpha beta\r\n",
     {Click(7, 1), Lift(7, 1), Later(20), Click(7, 1), Lift(7, 1)}, 7, 1, ""},
    {"ClicksOnTwoCellsAreTwoClicks", "alpha beta\r\n", {Click(7, 1), Lift(7, 1), Click(8, 1), Lift(8, 1)}, 8, 1, ""},
    {"WheelInAShortFileStays", "alpha\r\nbeta\r\n", {WheelBy(1), WheelBy(-1)}, 0, 1, "", "alpha"},
    {"WheelDownKeepsTheCursorLineInView", Lines(30), {Press(Down), Press(Down), Press(Down), Press(Down), WheelBy(1)},
     0, 2, "", "line 4"},
    {"WheelDownTakesTheCursorAlong", Lines(30), {WheelBy(2)}, 0, 1, "", "line 7"},
    {"WheelStopsWithTheLastLineAtTheBottom", Lines(10), {WheelBy(3)}, 0, 1, "", "line 5"}, // and the empty line 11
    {"WheelUpTakesTheCursorAlong", Lines(30), {Press(CtrlEnd), WheelBy(-1)}, 0, 7, "", "line 22"},
    {"WheelDownStopsAtASelectionsEnd", Lines(30),
     {Press(Down), Press(Down), Press(Down), Press(ShiftRight), Press(ShiftRight), WheelBy(2)}, 2, 1, "li", "line 4"},
    {"WheelUpStopsAtASelectionsEnd", Lines(30),
     {WheelBy(3), Press(ShiftRight), Press(ShiftRight), WheelBy(-3)}, 2, 7, "li", "line 4"},
    {"WheelDuringADragSelectsToThePointer", Lines(30),
     {Click(0, 1), DragTo(3, 2), WheelBy(1), Lift(5, 3)}, 5, 3, "line 4|line 5|line", "line 4"},
};
// clang-format on

class MouseInText : public ::testing::TestWithParam<MouseCase> {
protected:
    TempDir dir;
};

} // namespace

TEST_P(MouseInText, PlacesTheCursorAndSelectsAsTheKeysWould)
{
    const MouseCase& c = GetParam();
    ScriptStart(Columns, Rows);
    dir.Write("t.txt", c.text);
    Script(c.acts);
    RunEditor({dir.Path("t.txt")});
    BiosCursor cursor = BiosReadCursor(0);
    EXPECT_EQ(cursor.column, c.cursorColumn);
    EXPECT_EQ(cursor.row, c.cursorRow);
    EXPECT_EQ(SelectedOnScreen(), c.selected);
    if (!c.topRow.empty()) {
        EXPECT_EQ(ScriptRowText(1).substr(0, c.topRow.size()), c.topRow);
    }
    EXPECT_FALSE(Window().modified);
}

INSTANTIATE_TEST_SUITE_P(Acts, MouseInText, ::testing::ValuesIn(Cases), CaseName());

namespace {

constexpr ScriptKey AltF6{0x6D00, Alt}, AltM{0x3200, Alt}, CtrlL{0x260C, Ctrl}, CtrlZ{0x2C1A, Ctrl}, LetterC{0x2E63};

// The editor on three files (c.txt current), after the acts.
struct SessionCase {
    const char* name;
    std::vector<Act> acts;
    std::string statusStart; // row 0 starts so
    int cursorColumn, cursorRow;
    std::string firstRow = ""; // the first text row starts so, when given
    bool reporting = true;     // the terminal reports the mouse at the end
};

// A wheel turn after a dialog shows that the dialog left no click behind.
// The window list shows the windows newest first (c, b, a) from row 3, column 2.
// clang-format off
const std::vector<SessionCase> SessionCases = {
    {"ClickOnTheTitleSwitchesWindows", {Click(2, 0), Lift(2, 0)}, " b.txt", 0, 1},
    {"ClickOnAListRowSelectsIt", {Press(AltF6), Click(5, 4), Lift(5, 4), Press(Enter)}, " b.txt", 0, 1},
    {"DoubleClickOnAListRowChoosesIt", {Press(AltF6), Click(5, 5), Lift(5, 5), Click(5, 5), Lift(5, 5)}, " a.txt", 0, 1},
    {"ClickOutsideTheListDoesNothing", {Press(AltF6), Click(38, 6), Lift(38, 6), Press(Enter)}, " c.txt", 0, 1},
    {"ClickBelowTheListRowsDoesNothing", {Press(AltF6), Click(5, 8), Lift(5, 8), Press(Enter)}, " c.txt", 0, 1},
    {"ClickDuringAnInputFieldDoesNothing", {Press(CtrlL), Click(3, 2), Lift(3, 2), Press(Char('2')), Press(Enter),
      WheelBy(1)},
     " c.txt", 0, 1, "line 2"}, // the line asked for is put on the first row
    {"ClickDuringAQuestionDoesNothing",
     {Press(Char('x')), Press(Esc), Click(3, 2), Lift(3, 2), Click(3, 2), Press(LetterC), WheelBy(1)}, " c.txt", 1, 1, "xcharlie"},
    {"MouseOffThenOn", {Press(AltM), Click(3, 2), Lift(3, 2), Press(AltM), Click(2, 1), Lift(2, 1)}, " c.txt", 2, 1},
    {"MouseOffSaysSo", {Press(AltM)}, " Mouse off: the terminal selects", 0, 1, "", false},
    {"MouseOnSaysSo", {Press(AltM), Press(AltM)}, " Mouse on ", 0, 1},
    {"AClickIsNoStepOfUndo", {Press(Char('x')), Click(3, 2), Lift(3, 2), Press(CtrlZ)}, " c.txt", 0, 1, "charlie"},
};
// clang-format on

class MouseSession : public ::testing::TestWithParam<SessionCase> {
protected:
    TempDir dir;
};

} // namespace

TEST_P(MouseSession, ActsOnTheScreensItShows)
{
    const SessionCase& c = GetParam();
    ScriptStart(Columns, Rows);
    dir.Write("a.txt", "alpha\r\nline 2");
    dir.Write("b.txt", "bravo\r\nline 2");
    dir.Write("c.txt", "charlie\r\nline 2");
    Script(c.acts);
    RunEditor({dir.Path("a.txt"), dir.Path("b.txt"), dir.Path("c.txt")});
    EXPECT_EQ(ScriptRowText(0).substr(0, c.statusStart.size()), c.statusStart);
    BiosCursor cursor = BiosReadCursor(0);
    EXPECT_EQ(cursor.column, c.cursorColumn);
    EXPECT_EQ(cursor.row, c.cursorRow);
    if (!c.firstRow.empty()) {
        EXPECT_EQ(ScriptRowText(1).substr(0, c.firstRow.size()), c.firstRow);
    }
    EXPECT_EQ(ScriptMouseReporting(), c.reporting);
}

INSTANTIATE_TEST_SUITE_P(Acts, MouseSession, ::testing::ValuesIn(SessionCases), CaseName());

TEST(MouseInHelp, AClickOrTheWheelSelectsATopicRowADoubleClickShowsIt)
{
    struct Case {
        std::vector<Act> acts;
        int topic;
    };
    const Case cases[] = {
        {{Press(F1), Click(3, 3), Lift(3, 3)}, 0},
        {{Press(F1), Click(3, 3), Lift(3, 3), Press(Enter)}, 1},
        {{Press(F1), Click(3, 3), Lift(3, 3), Click(3, 3), Lift(3, 3)}, 1},
        {{Press(F1), Click(30, 3), Lift(30, 3), Click(30, 3), Lift(30, 3)}, 0}, // on the topic's text
        {{Press(F1), WheelBy(1), Press(Enter)}, 3},
        {{Press(F1), WheelBy(2), WheelBy(-1), Press(Enter)}, 3},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ScriptStart(Columns, 25);
        dir.Write("t.txt", "text");
        Script(c.acts);
        RunEditor({dir.Path("t.txt")});
        EXPECT_EQ(editor.helpTopic, c.topic);
    }
}

// In a UTF-8 window a click takes the character on the clicked cell (the start
// of a wide one for either of its cells), and a double click selects the
// whole word. "a中b naïve x": 中 on cells 1-2 (bytes 2-4), ï on cell 7 (bytes 9-10).
TEST(MouseInUtf8Text, ClicksLandOnWholeCharacters)
{
    struct Case {
        std::vector<Act> acts;
        int anchorColumn, cursorColumn; // anchor 0: no selection
    };
    const Case cases[] = {
        {{Click(1, 1), Lift(1, 1)}, 0, 2},
        {{Click(2, 1), Lift(2, 1)}, 0, 2},
        {{Click(3, 1), Lift(3, 1)}, 0, 5},
        {{Click(7, 1), Lift(7, 1)}, 0, 9},
        {{Click(7, 1), Lift(7, 1), Click(7, 1), Lift(7, 1)}, 7, 13},
        {{Click(2, 1), Lift(2, 1), Click(2, 1), Lift(2, 1)}, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        TempDir dir;
        ScriptStart(Columns, Rows);
        dir.Write("t.txt",
                  "a\xE4\xB8\xAD"
                  "b na\xC3\xAFve x\r\n");
        Script(c.acts);
        RunEditor({dir.Path("t.txt")});
        EXPECT_EQ(Window().textMode, TextMode::Utf8);
        EXPECT_EQ(Window().selecting, c.anchorColumn != 0);
        if (c.anchorColumn != 0) {
            EXPECT_EQ(Window().anchorColumn, c.anchorColumn);
        }
        EXPECT_EQ(Window().cursorColumn, c.cursorColumn);
    }
}

// In a UTF-8 console the title takes its characters' cells, not its bytes.
TEST(MouseTitle, EndsWhereTheNameShownEnds)
{
    TempDir dir;
    const std::string accented = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.txt"; // 9 characters, 14 bytes
    dir.Write("a.txt", "alpha");
    dir.Write(accented, "beta");
    for (int column : {9, 12}) {
        SCOPED_TRACE(column);
        ScriptStart(Columns, Rows);
        DosSetActiveCodePage(CodePageUtf8);
        Script({Click(column, 0), Lift(column, 0)});
        RunEditor({dir.Path("a.txt"), dir.Path(accented)});
        EXPECT_EQ(Window().title.View() == "a.txt", column == 9) << ScriptRowText(0);
    }
}
