// Text moving through the terminal and the clipboard: a bracketed paste from
// the terminal, and a cut in one window pasted into another.
#include "tests/e2e/editor_run.h"

#include <gtest/gtest.h>

using namespace e2e;

TEST(EditorClipboard, TerminalPasteArrivesUnchangedWithoutAutoIndent)
{
    // 300 lines indented by 0 to 8 blanks, so that automatic indent would show:
    // every line after an indented one would get that indent added.
    std::vector<std::string> lines;
    for (int n = 1; n <= 300; ++n) lines.push_back(std::string(n % 5 * 2, ' ') + "pasted line " + std::to_string(n));
    std::string asSent, onDisk;
    for (const std::string& line : lines) {
        asSent += (asSent.empty() ? "" : "\r") + line;
        onDisk += (onDisk.empty() ? "" : "\r\n") + line;
    }

    EditorRun run;
    run.dir.Write("PASTE.TXT", "");
    run.Start({"PASTE.TXT"});
    ASSERT_TRUE(run.terminal.BracketedPaste());
    run.Send(std::string(keys::PasteStart) + asSent + std::string(keys::PasteEnd));
    ASSERT_TRUE(run.WaitForStatusEnd(" 300/300 *I ")) << run.Screen();
    // The cursor keeps its screen row, after the pasted text.
    EXPECT_TRUE(run.Row(1).starts_with("pasted line 300 ")) << run.Screen();
    EXPECT_EQ(run.terminal.Cursor().column, 15);
    run.Expect(keys::F2, " 300/300  I ");
    EXPECT_EQ(run.dir.Read("PASTE.TXT"), onDisk);
    run.Expect(keys::CtrlHome, "   1/300  I ");
    for (int row = 1; row <= 24; ++row) EXPECT_TRUE(run.Row(row).starts_with(lines[row - 1] + " ")) << run.Screen();
}

TEST(EditorClipboard, CutInOneWindowPastedInAnother)
{
    EditorRun run;
    run.dir.Write("B.TXT", "b1\r\nb2");
    run.dir.Write("A.TXT", "a1\r\na2\r\na3\r\na4");
    run.Start({"B.TXT", "A.TXT"});

    run.Expect(keys::Down, "  1 2/4  I ");
    run.Expect(std::string(keys::ShiftDown) + std::string(keys::ShiftDown), "  1 4/4  I ");
    run.Expect(keys::CtrlX, "  1 2/2 *I ");
    EXPECT_TRUE(run.Row(1).starts_with("a1 ")) << run.Screen();
    EXPECT_TRUE(run.Row(2).starts_with("a4 ")) << run.Screen();

    run.Send(keys::F6);
    ASSERT_TRUE(run.WaitForRow(0, " B.TXT ")) << run.Screen();
    run.Expect(keys::Down, "  1 2/2  I ");
    // After the paste the cursor's line keeps its screen row.
    run.Expect(keys::CtrlV, "  1 4/4 *I ");
    EXPECT_TRUE(run.Row(1).starts_with("a3 ")) << run.Screen();
    EXPECT_TRUE(run.Row(2).starts_with("b2 ")) << run.Screen();
    run.Expect(keys::CtrlS, "  1 4/4  I ");
    run.Expect(keys::CtrlHome, "  1 1/4  I ");
    const char* shown[] = {"b1 ", "a2 ", "a3 ", "b2 "};
    for (int row = 1; row <= 4; ++row) EXPECT_TRUE(run.Row(row).starts_with(shown[row - 1])) << run.Screen();

    run.Send(keys::F6);
    ASSERT_TRUE(run.WaitForRow(0, " A.TXT ")) << run.Screen();
    run.Expect(keys::F2, "  1 2/2  I ");

    EXPECT_EQ(run.dir.Read("A.TXT"), "a1\r\na4");
    EXPECT_EQ(run.dir.Read("B.TXT"), "b1\r\na2\r\na3\r\nb2");
    run.QuitUnmodified();
}
