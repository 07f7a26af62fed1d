// Colours as the terminal shows them: the syntax colouring of a Pascal file,
// the status bar, the selection.
#include "tests/e2e/editor_run.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

constexpr int TextColour = 0x87, SyntaxColour = 0x83, StatusColour = 0x70, SelectionColour = 0x17;

// A row of text and, under it, which cells show in the syntax colour: 'k' for
// keywords and delimiters, '.' for the rest (the text colour, as are the cells
// after the text).
struct ColouredRow {
    std::string text, syntax;
};

const ColouredRow PascalRows[] = {
    {"program Hello;", "kkkkkkk......k"},
    {"var Count: integer;", "kkk......k.kkkkkkkk"},
    {"BEGIN", "kkkkk"},
    {"  Count := 0; WriteLn('Hi', Count);", "........kk..k........kk..kk......kk"},
    {"  if Count<>1 then Exit", "..kk......kk..kkkk.kkkk"},
    {"End.", "kkkk"},
};

std::string PascalText()
{
    std::string text;
    for (const ColouredRow& row : PascalRows) text += (text.empty() ? "" : "\r\n") + row.text;
    return text;
}

void ExpectCell(EditorRun& run, int row, int column, int attribute)
{
    EXPECT_EQ(run.terminal.ForegroundAt(row, column), Indexed(attribute & 15)) << "row " << row << " column " << column;
    EXPECT_EQ(run.terminal.BackgroundAt(row, column), Indexed(attribute >> 4)) << "row " << row << " column " << column;
}

} // namespace

TEST(EditorColours, PascalKeywordsAndDelimitersInTheSyntaxColour)
{
    EditorRun run;
    run.dir.Write("HELLO.PAS", PascalText());
    run.Start({"HELLO.PAS"});
    for (int column = 0; column < 80; ++column) ExpectCell(run, 0, column, StatusColour);
    int row = 1;
    for (const ColouredRow& line : PascalRows) {
        ASSERT_TRUE(run.Row(row).starts_with(line.text)) << run.Screen();
        for (int column = 0; column < 80; ++column) {
            bool syntax = column < static_cast<int>(line.syntax.size()) && line.syntax[column] == 'k';
            ExpectCell(run, row, column, syntax ? SyntaxColour : TextColour);
        }
        ++row;
    }
    for (; row < 25; ++row)
        for (int column = 0; column < 80; column += 13) ExpectCell(run, row, column, TextColour);
}

TEST(EditorColours, SelectedLinesInTheSelectionColourWithoutSyntaxColour)
{
    EditorRun run;
    run.dir.Write("HELLO.PAS", PascalText());
    run.Start({"HELLO.PAS"});
    run.Send(std::string(keys::ShiftDown) + std::string(keys::ShiftDown));
    ASSERT_TRUE(run.WaitForStatusEnd("  1 3/6  I ")) << run.Screen();
    ASSERT_TRUE(run.WaitUntil([&] { return run.terminal.BackgroundAt(2, 79) == Indexed(SelectionColour >> 4); }))
        << run.Screen();
    for (int row = 1; row <= 2; ++row)
        for (int column = 0; column < 80; ++column) ExpectCell(run, row, column, SelectionColour);
    // The cursor's line, where the selection ends at column 1, keeps its colouring.
    ExpectCell(run, 3, 0, SyntaxColour);
    ExpectCell(run, 3, 5, TextColour);
}
