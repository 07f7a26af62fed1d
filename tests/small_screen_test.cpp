// Dialogs on small screens: prompts stay on row 0, list windows fit the
// screen with their frame whole, and the help draws only inside its area.
#include "tests/editor_session.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace keys;

namespace {

// The low byte 0x06 is the control code of Ctrl+F. The other two keys have a zero low byte because
// function keys carry no character, so only the high byte tells them apart.
constexpr ScriptKey ShiftF2{0x5500, Shift}, AltF6{0x6D00, Alt}, CtrlF{0x2106, Ctrl};
// Code page 437 characters of a single-line frame, compared with the character bytes on the
// screen.
constexpr std::uint8_t VerticalEdge = 179, TopLeftCorner = 218, TopRightCorner = 191, BottomLeftCorner = 192,
                       BottomRightCorner = 217;
// These equal the start-up values of windowListCurrentColour and helpListCurrentColour. The tests
// find the selected row by its attribute alone, so a changed default must be changed here too.
constexpr std::uint8_t SelectedListColour = 0x0F, SelectedTopicColour = 0x07;

// Numbering from 1 puts "line n" on screen row n, because row 0 is the status row.
std::string Lines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// A row shorter than head compares unequal, so the result is false without a length check.
bool StartsWith(const std::string& row, const std::string& head) { return row.compare(0, head.size(), head) == 0; }

class SmallScreen : public ::testing::Test {
protected:
    // Writes the file into the fixture's directory and returns the path to hand to RunEditor.
    std::string File(const std::string& name, const std::string& bytes)
    {
        dir.Write(name, bytes);
        return dir.Path(name);
    }
    TempDir dir;
};

} // namespace

TEST_F(SmallScreen, PromptsAndFieldsStayOnTheStatusRow)
{
    // At 40 columns the label takes 13 cells, the answer 20 and blanks the last 7. At 30 only 17
    // cells are left, so the field shows the answer's last 17 characters. At 24 the label fills
    // the row exactly, and at 20 it is cut.
    const struct {
        int columns;
        ScriptKey opening;
        std::string answer;
        std::string statusRow;
    } cases[] = {
        {40, F3, "a-long-file-name.txt", " Load file : a-long-file-name.txt       "},
        {30, F3, "a-long-file-name.txt", " Load file : ong-file-name.txt"},
        {24, CtrlF, "word", " Search (case-insens) : "},
        {20, CtrlF, "word", " Search (case-insens"},
        {16, ShiftF2, "", " Save file to : "},
    };
    for (const auto& c : cases) {
        ScriptStart(c.columns, 6);
        Type({c.opening});
        TypeText(c.answer);
        // No Enter is typed, so the keys run out with the prompt still open on row 0. Nine lines
        // are more than the five text rows, so each of them has text that a stray prompt would
        // overwrite.
        RunEditor({File("t.txt", Lines(9))});
        EXPECT_EQ(ScriptRowText(0), c.statusRow) << c.columns;
        for (int row = 1; row < 6; ++row)
            EXPECT_TRUE(StartsWith(ScriptRowText(row), "line " + std::to_string(row))) << c.columns << ": " << row;
        // This must hold even where the label leaves no cell for the field.
        EXPECT_LT(BiosReadCursor(0).column, c.columns) << c.columns;
        EXPECT_EQ(BiosReadCursor(0).row, 0) << c.columns;
    }
}

// The frame at (x, y) of width by height cells is whole on screen.
void ExpectWholeFrame(int x, int y, int width, int height, const std::string& what)
{
    // Both are the last cells of the frame itself: x 1 and width 32 give right 32, the last column
    // of a 33-column screen.
    const int right = x + width - 1, bottom = y + height - 1;
    EXPECT_EQ(ScriptCharAt(x, y), TopLeftCorner) << what;
    EXPECT_EQ(ScriptCharAt(right, y), TopRightCorner) << what;
    EXPECT_EQ(ScriptCharAt(x, bottom), BottomLeftCorner) << what;
    EXPECT_EQ(ScriptCharAt(right, bottom), BottomRightCorner) << what;
    for (int row = y + 1; row < bottom; ++row) {
        EXPECT_EQ(ScriptCharAt(x, row), VerticalEdge) << what << " row " << row;
        EXPECT_EQ(ScriptCharAt(right, row), VerticalEdge) << what << " row " << row;
    }
}

// The screen row that shows the attribute, or -1.
int RowWithAttribute(int x, std::uint8_t attribute, int rows)
{
    // The search runs from the top, so the first of several matching rows is returned.
    for (int row = 0; row < rows; ++row)
        if (ScriptAttributeAt(x, row) == attribute) return row;
    return -1;
}

TEST_F(SmallScreen, WindowListFitsTheScreen)
{
    std::vector<std::string> names;
    for (int i = 1; i <= 20; ++i) names.push_back(File("f" + std::to_string(i) + ".txt", "x"));
    // The frame starts at column 1, row 2. On 20 by 8 it covers columns 1 to 19 and rows 2 to 7,
    // both to the screen's end. On 80 by 25 it stops at 16 rows, too few for 20 names, so End has
    // to scroll the list.
    const struct {
        int columns, rows;
        int width, height; // of the frame as shown
    } cases[] = {{80, 25, 32, 16}, {80, 12, 32, 10}, {20, 8, 19, 6}, {33, 5, 32, 3}};
    for (const auto& c : cases) {
        ScriptStart(c.columns, c.rows);
        Type({AltF6, End}); // the last row, the first window opened
        RunEditor(names);
        const std::string what = std::to_string(c.columns) + "x" + std::to_string(c.rows);
        ExpectWholeFrame(1, 2, c.width, c.height, what);
        const int highlighted = RowWithAttribute(2, SelectedListColour, c.rows);
        // The highlight must lie strictly between the top edge on row 2 and the bottom edge on row
        // 2 + height - 1.
        EXPECT_GT(highlighted, 2) << what;
        EXPECT_LT(highlighted, 2 + c.height - 1) << what;
        // Skips column 0 and the frame's left edge in column 1.
        EXPECT_EQ(ScriptRowText(highlighted).substr(2, 8), "  f1.txt") << what;
        EXPECT_TRUE(StartsWith(ScriptRowText(0), " f20.txt") || c.columns < 10) << what;
    }
}

TEST_F(SmallScreen, HelpDrawsOnlyInsideItsArea)
{
    const int outlineWidth = 19; // the widest topic row and 4
    // The widths lie below, at and just above the outline's 19 columns, where the frame changes
    // from cut to full width.
    for (int columns : {5, 12, 19, 20, 21, 30, 80}) {
        for (int rows : {4, 6, 25}) {
            ScriptStart(columns, rows);
            Type({F1, End}); // the last topic highlighted
            RunEditor({File("t.txt", "text")});
            const std::string what = std::to_string(columns) + "x" + std::to_string(rows);
            // At 5 columns the name itself is cut, and " t.tx" is expected.
            EXPECT_TRUE(StartsWith(ScriptRowText(0), std::string(" t.txt").substr(0, columns))) << what;
            // The frame takes all rows below the status row: with 4 rows it has height 3 and
            // covers rows 1 to 3.
            ExpectWholeFrame(0, 1, std::min(outlineWidth, columns), rows - 1, what);
            EXPECT_GT(RowWithAttribute(1, SelectedTopicColour, rows), 1) << what;
        }
    }
}
