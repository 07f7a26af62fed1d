#include "clipboard_fixture.h"

#include "editing/goto_line.h"
#include "text/string_utils.h"

#include <gtest/gtest.h>

using namespace editing_test;

namespace {

constexpr KeyEvent CtrlL{0x260C, 1, 0, 0};

class GotoLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartEditor();
        std::vector<std::string> lines = NumberedLines(120, 60);
        // Only this line is short: its four characters stop the cursor at column 5, just behind
        // them.
        lines.back() = "last";
        window = &OpenWindow(lines);
        PlaceCursor(50, 50, 10);
    }

    Ran Answer(std::string_view typed, std::uint16_t endKey = EnterKey)
    {
        TypeText(typed);
        ScriptType(endKey);
        return RunCommand(CmdGotoLine, CtrlL);
    }

    EditWindow* window = nullptr;
};

} // namespace

TEST_F(GotoLineTest, AnswersThatChangeNothing)
{
    // 121 is one past the last line, and "12 " fails because of the blank after the number.
    for (const char* typed : {"0", "121", "-5", "abc", "12 ", ""}) {
        const Ran ran = Answer(typed);
        EXPECT_EQ(ran.level, CurrentLine) << typed;
        EXPECT_EQ(Head(ran.statusRow, " Goto line (1-120) : "), "");
        // The prompt is 21 characters long, so the 12-column input field starts at column 21.
        EXPECT_EQ(ran.statusRow.substr(21, 12), PadRightTo(std::string(typed).substr(0, 12), 12).View());
        EXPECT_EQ(LineNumberOf(window->currentLine), 50) << typed;
        EXPECT_EQ(window->cursorColumn, 50);
        EXPECT_EQ(window->cursorRow, 10);
    }
    // Esc drops even a valid number.
    EXPECT_EQ(Answer("7", EscKey).level, CurrentLine);
    EXPECT_EQ(LineNumberOf(window->currentLine), 50);
    EXPECT_FALSE(window->modified);
}

TEST_F(GotoLineTest, MovesToTheLineOnTheSameRow)
{
    struct Case {
        const char* typed;
        int line, row, column;
    };
    const Case cases[] = {
        {"120", 120, 10, 5}, // column clamped to the short last line
        {"  7", 7, 6, 50},   // blanks before the number are allowed; fewer lines above than the row
        {"$A", 10, 9, 50},   // hexadecimal
        {"1", 1, 0, 50},
    };
    for (const Case& c : cases) {
        // Every case starts from the same place, or the row and column left by the case before
        // would carry over.
        PlaceCursor(50, 50, 10);
        const Ran ran = Answer(c.typed);
        EXPECT_EQ(ran.level, FullScreen) << c.typed;
        EXPECT_EQ(LineNumberOf(window->currentLine), c.line);
        EXPECT_EQ(window->cursorRow, c.row);
        EXPECT_EQ(window->cursorColumn, c.column);
        EXPECT_EQ(window->lineBuffer.View(), LineGetText(window->currentLine).View());
        // The status row takes screen row 0, so window row 0 is drawn on screen row 1.
        EXPECT_EQ(ScriptRowText(c.row + 1).substr(0, 4), window->lineBuffer.View().substr(0, 4));
    }
}

TEST_F(GotoLineTest, TheCursorLineKeepsItsEdit)
{
    window->lineBuffer.Insert(1, "edited ");
    window->bufferDirty = true;
    // Going to the line the cursor is already on must still commit the pending edit.
    EXPECT_EQ(Answer("50").level, FullScreen);
    EXPECT_EQ(window->lineBuffer.View().substr(0, 7), "edited ");
    EXPECT_EQ(LineGetText(window->currentLine).View().substr(0, 7), "edited ");
    EXPECT_EQ(window->cursorColumn, 50);
    EXPECT_TRUE(window->modified);
}
