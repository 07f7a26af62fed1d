// Files through the editor's dialogs in a real terminal: editing two files,
// quitting with the save questions answered, and what ends up on disk and on
// the terminal.
#include "tests/e2e/editor_run.h"

#include <gtest/gtest.h>

using namespace e2e;

TEST(EditorFiles, QuitSavesBothFilesWithCrLfAndGivesTheTerminalBack)
{
    EditorRun run;
    run.dir.Write("DOS.TXT", "first\r\nsecond\r\nthird");
    run.dir.Write("UNIX.TXT", "one\ntwo\nthree\n");
    run.Start({"DOS.TXT", "UNIX.TXT"});

    // The window of the file loaded last is current.
    run.Expect(std::string(keys::Down) + "A", "  2 2/4 *I ");
    EXPECT_TRUE(run.Row(2).starts_with("Atwo ")) << run.Screen();
    run.Send(keys::F6);
    ASSERT_TRUE(run.WaitForRow(0, " DOS.TXT ")) << run.Screen();
    run.Expect(std::string(keys::CtrlEnd) + "B", "  2 3/3 *I ");
    EXPECT_TRUE(run.Row(3).starts_with("Bthird ")) << run.Screen();

    // The questions come in window order, each over its own window.
    run.Send(keys::Esc);
    ASSERT_TRUE(run.WaitForRow(0, " Do you want save \"UNIX.TXT\" ? (Y/N/C) ")) << run.Screen();
    EXPECT_TRUE(run.Row(2).starts_with("Atwo ")) << run.Screen();
    // Y, N and C in the highlight colour, red on light grey.
    std::size_t answers = run.Row(0).find("(Y/N/C)");
    for (std::size_t x = answers; x < answers + 7; ++x)
        EXPECT_EQ(run.terminal.ForegroundAt(0, static_cast<int>(x)), Indexed((x - answers) % 2 ? 4 : 0)) << "column " << x;
    EXPECT_EQ(run.terminal.BackgroundAt(0, static_cast<int>(answers)), Indexed(7));
    run.Send("y");
    ASSERT_TRUE(run.WaitForRow(0, " Do you want save \"DOS.TXT\" ? (Y/N/C) ")) << run.Screen();
    EXPECT_TRUE(run.Row(3).starts_with("Bthird ")) << run.Screen();
    run.Send("Y");
    ASSERT_TRUE(run.WaitForText("EXIT 0")) << run.Screen();

    EXPECT_EQ(run.dir.Read("DOS.TXT"), "first\r\nsecond\r\nBthird");
    EXPECT_EQ(run.dir.Read("UNIX.TXT"), "one\r\nAtwo\r\nthree\r\n");

    // The shell's screen is back with its cursor after the marker line.
    EXPECT_FALSE(run.terminal.AlternateScreen());
    EXPECT_TRUE(run.Row(0).starts_with(ShellMarker)) << run.Screen();
    EXPECT_TRUE(run.Row(1).starts_with("EXIT 0")) << run.Screen();
    termios modes = run.terminal.Modes();
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
    EXPECT_TRUE(run.terminal.Cursor().visible);
    EXPECT_FALSE(run.terminal.BracketedPaste());
}

TEST(EditorFiles, NoThenCancelKeepsTheEditorRunningAndTheFilesUntouched)
{
    EditorRun run;
    run.dir.Write("DOS.TXT", "first\r\nsecond");
    run.dir.Write("UNIX.TXT", "one\ntwo");
    run.Start({"DOS.TXT", "UNIX.TXT"});
    run.Expect("A", "  2 1/2 *I ");
    run.Send(keys::F6);
    ASSERT_TRUE(run.WaitForRow(0, " DOS.TXT ")) << run.Screen();
    run.Expect("B", "  2 1/2 *I ");

    run.Send(keys::Esc);
    ASSERT_TRUE(run.WaitForRow(0, " Do you want save \"UNIX.TXT\" ? ")) << run.Screen();
    run.Send("n");
    ASSERT_TRUE(run.WaitForRow(0, " Do you want save \"DOS.TXT\" ? ")) << run.Screen();
    run.Send(keys::Esc);
    // Back in the window that was current, both windows still modified.
    ASSERT_TRUE(run.WaitForRow(0, " DOS.TXT ")) << run.Screen();
    EXPECT_TRUE(run.Row(0).ends_with("  2 1/2 *I ")) << run.Screen();
    EXPECT_TRUE(run.Row(1).starts_with("Bfirst ")) << run.Screen();
    EXPECT_TRUE(run.terminal.AlternateScreen());
    EXPECT_EQ(run.dir.Read("DOS.TXT"), "first\r\nsecond");
    EXPECT_EQ(run.dir.Read("UNIX.TXT"), "one\ntwo");

    // A second quit asks again; No to both leaves both files as they were.
    run.Send(keys::Esc);
    ASSERT_TRUE(run.WaitForRow(0, " Do you want save \"UNIX.TXT\" ? ")) << run.Screen();
    run.Send("n");
    ASSERT_TRUE(run.WaitForRow(0, " Do you want save \"DOS.TXT\" ? ")) << run.Screen();
    run.Send("n");
    ASSERT_TRUE(run.WaitForText("EXIT 0")) << run.Screen();
    EXPECT_EQ(run.dir.Read("DOS.TXT"), "first\r\nsecond");
    EXPECT_EQ(run.dir.Read("UNIX.TXT"), "one\ntwo");
}
