// What the editor sends to the terminal, seen from the terminal's side: the
// sequences a terminal may lack are not used where terminfo says so, the
// terminal's own saved cursor is left alone, blanks are erased rather than
// written, and a terminal taller than the BIOS screen shows no stripe in its
// own colours.
#include "tests/e2e/editor_run.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

constexpr int TextColour = 0x87;

std::string NumberedLines(int count)
{
    std::string text;
    for (int n = 1; n <= count; ++n) text += "line " + std::to_string(n) + "\r\n";
    return text;
}

// The final bytes of the CSI sequences in the output that have no private
// marker (so "?2026h" does not count as an 'h').
std::string CsiFinals(std::string_view output)
{
    std::string finals;
    for (std::size_t at = output.find("\x1b["); at != std::string_view::npos; at = output.find("\x1b[", at + 1)) {
        std::size_t end = at + 2;
        if (end < output.size() && (output[end] == '?' || output[end] == '>' || output[end] == '<')) continue;
        while (end < output.size() && ((output[end] >= '0' && output[end] <= '9') || output[end] == ';')) ++end;
        if (end < output.size()) finals += output[end];
    }
    return finals;
}

void ExpectRowsFrom(EditorRun& run, int firstLine)
{
    for (int row = 1; row < 25; ++row)
        EXPECT_TRUE(run.Row(row).starts_with("line " + std::to_string(firstLine + row - 1) + " "))
            << "row " << row << "\n" << run.Screen();
}

} // namespace

// The Linux console has no SU/SD: the view moved by one line at the bottom and
// at the top of the text area is scrolled some other way, and every row shows
// the right line after it.
TEST(EditorOutput, LinuxConsoleScrollsWithoutScrollUpOrDown)
{
    EditorRun run;
    run.dir.Write("LINES.TXT", NumberedLines(60));
    run.Start({"LINES.TXT"}, {"TERM=linux"});
    for (int i = 0; i < 23; ++i) run.Send(keys::Down);
    run.Send(keys::Down);
    ASSERT_TRUE(run.WaitForRow(1, "line 2 ")) << run.Screen();
    ExpectRowsFrom(run, 2);
    for (int i = 0; i < 23; ++i) run.Send(keys::Up);
    run.Send(keys::Up);
    ASSERT_TRUE(run.WaitForRow(1, "line 1 ")) << run.Screen();
    ExpectRowsFrom(run, 1);
    std::string finals = CsiFinals(run.terminal.Output());
    EXPECT_EQ(finals.find_first_of("ST"), std::string::npos) << "SU or SD sent: " << finals;
    run.QuitUnmodified();
}

// The editor keeps no copy of the cursor in the terminal (DECSC): the one the
// terminal saved for the shell when the editor switched screens stays intact.
TEST(EditorOutput, TypingNeverSavesOrRestoresTheTerminalsCursor)
{
    EditorRun run;
    run.dir.Write("NOTE.TXT", "some text\r\n");
    run.Start({"NOTE.TXT"});
    for (char c : std::string("abc")) run.Send(std::string(1, c));
    ASSERT_TRUE(run.WaitForRow(1, "abcsome text")) << run.Screen();
    const std::string& output = run.terminal.Output();
    EXPECT_EQ(output.find("\x1b" "7"), std::string::npos);
    EXPECT_EQ(output.find("\x1b" "8"), std::string::npos);
}

// Rows that end in blanks are finished by erasing, not by writing spaces.
TEST(EditorOutput, TrailingBlanksAreErasedNotWritten)
{
    EditorRun run;
    run.dir.Write("SHORT.TXT", NumberedLines(100));
    run.Start({"SHORT.TXT"});
    run.Send(keys::PageDown);
    run.Send(keys::PageDown);
    ASSERT_TRUE(run.WaitUntil([&] { return !run.Row(1).starts_with("line 1 "); })) << run.Screen();
    EXPECT_EQ(run.terminal.Output().find("        "), std::string::npos) << "eight spaces in a row were sent";
}

// The BIOS can describe 256 rows: on a taller terminal the editor uses all of
// them, and the rows below are cleared in the text colour.
TEST(EditorOutput, RowsBeyondTheBiosScreenTakeTheTextColour)
{
    EditorRun run(40, 300);
    run.dir.Write("LINES.TXT", NumberedLines(400));
    run.Start({"LINES.TXT"});
    EXPECT_TRUE(run.Row(255).starts_with("line 255 ")) << run.Row(255);
    for (int row : {256, 280, 299})
        for (int column : {0, 39})
            EXPECT_EQ(run.terminal.BackgroundAt(row, column), Indexed(TextColour >> 4)) << row << ' ' << column;
    run.QuitUnmodified();
}
