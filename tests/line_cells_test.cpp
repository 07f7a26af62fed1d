// Columns and cells of a line in both modes.
#include "text/line_cells.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "a", "é" (2 bytes), "中" (3 bytes, 2 cells), "e" + combining acute (3 bytes,
// 1 cell), a stray continuation byte (1 byte, 1 cell), "z".
const std::string Mixed =
    "a\xC3\xA9\xE4\xB8\xAD"
    "e\xCC\x81"
    "\x80z";

struct ColumnCase {
    int column, cell, characters;
};

TEST(LineCells, Utf8ColumnsAndCells)
{
    // column: byte position; cell: where it stands; characters: steps before it
    const ColumnCase cases[] = {{1, 0, 0},  {2, 1, 1},  {4, 2, 2},  {7, 4, 3},
                                {10, 5, 4}, {11, 6, 5}, {12, 7, 6}, {14, 9, 8}}; // past the end: one cell per position
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(CellOfColumn(TextMode::Utf8, Mixed, c.column), c.cell);
        EXPECT_EQ(CharactersBefore(TextMode::Utf8, Mixed, c.column), c.characters);
    }
}

TEST(LineCells, Utf8CellsGiveTheCharacterThatCoversThem)
{
    const int columnOfCell[] = {1, 2, 4, 4, 7, 10, 11, 12, 12}; // cell 3: the wide character's second half
    for (int cell = 0; cell < 9; ++cell) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(ColumnOfCell(TextMode::Utf8, Mixed, cell), columnOfCell[cell]);
    }
}

// A mark with no letter before it takes no cell; going by cells, as Up, Down
// and a click do, the cursor stops before it, not after.
TEST(LineCells, Utf8CellZeroOfALineOpeningWithAMarkIsItsStart)
{
    const std::string line = "\xCC\x81 x"; // combining acute, blank, "x"
    const int columnOfCell[] = {1, 4, 5};
    for (int cell = 0; cell < 3; ++cell)
        EXPECT_EQ(ColumnOfCell(TextMode::Utf8, line, cell), columnOfCell[cell]) << cell;
}

TEST(LineCells, Utf8StepsNeverLandInsideACharacter)
{
    const int starts[] = {1, 2, 4, 7, 10, 11, 12};
    for (int i = 0; i + 1 < 7; ++i) {
        EXPECT_EQ(NextColumn(TextMode::Utf8, Mixed, starts[i]), starts[i + 1]);
        EXPECT_EQ(PreviousColumn(TextMode::Utf8, Mixed, starts[i + 1]), starts[i]);
    }
    EXPECT_EQ(NextColumn(TextMode::Utf8, Mixed, 12), 12);
    EXPECT_EQ(PreviousColumn(TextMode::Utf8, Mixed, 1), 1);
    const int inside[][2] = {{3, 2}, {5, 4}, {6, 4}, {8, 7}, {9, 7}, {10, 10}, {12, 12}, {40, 12}, {0, 1}};
    for (const auto& c : inside) EXPECT_EQ(CharacterColumnAt(TextMode::Utf8, Mixed, c[0]), c[1]) << c[0];
}

TEST(LineCells, Cp437ColumnsAreCells)
{
    for (int column = 1; column <= 14; ++column) {
        EXPECT_EQ(CellOfColumn(TextMode::Cp437, Mixed, column), column - 1);
        EXPECT_EQ(CharactersBefore(TextMode::Cp437, Mixed, column), column - 1);
        EXPECT_EQ(CharacterColumnAt(TextMode::Cp437, Mixed, column), std::min(column, 12));
    }
    EXPECT_EQ(ColumnOfCell(TextMode::Cp437, Mixed, 3), 4);
    EXPECT_EQ(ColumnOfCell(TextMode::Cp437, Mixed, 30), 12);
    EXPECT_EQ(NextColumn(TextMode::Cp437, Mixed, 3), 4);
    EXPECT_EQ(NextColumn(TextMode::Cp437, Mixed, 12), 12);
    EXPECT_EQ(PreviousColumn(TextMode::Cp437, Mixed, 4), 3);
}

// The cursor's place in one walk is what the column, cell and step functions
// give one by one, at every column of lines of each kind, in both modes.
// The last walk is remembered: a line of the same length and column but other
// bytes (as after typing over a character) gets its own answer.
TEST(LineCells, AnswersFollowTheLineNotTheLastOneAsked)
{
    const std::string latin =
                          "\xC3\xA9\xC3\xA9"
                          "a",
                      wide =
                          "\xE4\xB8\xAD"
                          "ab"; // the same 5 bytes long
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(CellOfColumn(TextMode::Utf8, latin, 3), 1);
        EXPECT_EQ(CellOfColumn(TextMode::Utf8, wide, 3), 2);
        EXPECT_EQ(CharactersBefore(TextMode::Utf8, wide, 3), 1);
        EXPECT_EQ(PlaceOfColumn(TextMode::Utf8, latin, 3).cell, 1); // the second é
        EXPECT_EQ(PlaceOfColumn(TextMode::Utf8, wide, 3).cells, 2); // inside 中
    }
}

TEST(LineCells, PlaceOfColumnAgreesWithTheStepFunctions)
{
    const std::string lines[] = {Mixed, "plain ASCII", "",
                                 "\xE2\x80\x8D"
                                 "a\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB!"};
    for (TextMode mode : {TextMode::Utf8, TextMode::Cp437})
        for (const std::string& line : lines)
            for (int column = 0; column <= static_cast<int>(line.size()) + 3; ++column) {
                SCOPED_TRACE(line + " column " + std::to_string(column));
                const int start = CharacterColumnAt(mode, line, column);
                const int cells = mode == TextMode::Cp437 ? 1
                                                          : CellOfColumn(mode, line, NextColumn(mode, line, start)) -
                                                                CellOfColumn(mode, line, start);
                const ColumnPlace place = PlaceOfColumn(mode, line, column);
                EXPECT_EQ(place.column, start);
                EXPECT_EQ(place.cell, CellOfColumn(mode, line, start));
                EXPECT_EQ(place.cells, cells);
            }
}

} // namespace
