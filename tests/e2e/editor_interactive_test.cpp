// The editor at work in a real terminal: moving, typing and the status bar,
// a resized terminal window, and the shell's screen behind the editor.
#include "tests/e2e/editor_run.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

// Numbered lines "line 1" ... "line count", CR LF between them and none after
// the last (a line end after it would start one more, empty line).
std::string NumberedLines(int count)
{
    std::string text;
    for (int n = 1; n <= count; ++n) text += (n > 1 ? "\r\nline " : "line ") + std::to_string(n);
    return text;
}

} // namespace

TEST(EditorInteractive, MovingAndTypingShowInTheStatusBarAndText)
{
    EditorRun run;
    run.dir.Write("TEST.PAS", NumberedLines(340));
    run.Start({"TEST.PAS"});
    EXPECT_TRUE(run.terminal.AlternateScreen());
    EXPECT_EQ(run.Row(0), " TEST.PAS" + std::string(56, ' ') + "  1   1/340  I ");
    EXPECT_TRUE(run.Row(1).starts_with("line 1 "));
    EXPECT_TRUE(run.Row(24).starts_with("line 24 "));

    std::string down11;
    for (int i = 0; i < 11; ++i) down11 += keys::Down;
    run.Expect(down11, "  1  12/340  I ");
    run.Expect(std::string(keys::Right) + std::string(keys::Right) + std::string(keys::Right), "  4  12/340  I ");
    run.Expect("X", "  5  12/340 *I ");
    EXPECT_EQ(run.Row(0), " TEST.PAS" + std::string(56, ' ') + "  5  12/340 *I ");
    EXPECT_TRUE(run.Row(12).starts_with("linXe 12 ")) << run.Screen();
    PtyCursor cursor = run.terminal.Cursor();
    EXPECT_EQ(cursor.row, 12);
    EXPECT_EQ(cursor.column, 4);

    // The first PgDn goes to the bottom row, the next one a page (23 lines) on.
    run.Expect(keys::PageDown, "  1  24/340 *I ");
    EXPECT_EQ(run.terminal.Cursor().row, 24);
    run.Expect(keys::PageDown, "  1  47/340 *I ");
    EXPECT_TRUE(run.Row(1).starts_with("line 24 ")) << run.Screen();
    EXPECT_TRUE(run.Row(24).starts_with("line 47 ")) << run.Screen();
    EXPECT_EQ(run.terminal.Cursor().row, 24);

    run.Expect(keys::CtrlEnd, "  1 340/340 *I ");
    EXPECT_TRUE(run.Row(1).starts_with("line 317 ")) << run.Screen();
    EXPECT_TRUE(run.Row(24).starts_with("line 340 ")) << run.Screen();
    EXPECT_EQ(run.terminal.Cursor().row, 24);

    run.Expect(keys::CtrlHome, "  1   1/340 *I ");
    EXPECT_TRUE(run.Row(1).starts_with("line 1 "));
    EXPECT_EQ(run.terminal.Cursor().row, 1);
    EXPECT_EQ(run.terminal.Cursor().column, 0);
}

TEST(EditorInteractive, ResizedTerminalGetsTheNewLayout)
{
    EditorRun run;
    run.dir.Write("TEST.PAS", NumberedLines(340));
    run.Start({"TEST.PAS"});
    std::string down20;
    for (int i = 0; i < 20; ++i) down20 += keys::Down;
    run.Expect(down20, "  1  21/340  I ");
    EXPECT_EQ(run.terminal.Cursor().row, 21);

    run.terminal.Resize(100, 30);
    ASSERT_TRUE(run.WaitUntil([&] { return run.Row(0).size() == 100 && run.Row(0).ends_with("  1  21/340  I "); }))
        << run.Screen();
    EXPECT_TRUE(run.Row(0).starts_with(" TEST.PAS  "));
    EXPECT_TRUE(run.Row(29).starts_with("line ")) << run.Screen();

    // Fewer rows than the cursor's row: the cursor stays inside the text area
    // on its line.
    run.terminal.Resize(60, 10);
    ASSERT_TRUE(run.WaitUntil([&] { return run.Row(0).ends_with("  1  21/340  I "); })) << run.Screen();
    EXPECT_TRUE(run.Row(0).starts_with(" TEST.PAS  "));
    PtyCursor cursor = run.terminal.Cursor();
    EXPECT_GE(cursor.row, 1);
    EXPECT_LE(cursor.row, 9);
    EXPECT_TRUE(run.Row(cursor.row).starts_with("line 21 ")) << run.Screen();
    run.Expect(keys::Down, "  1  22/340  I ");
    EXPECT_TRUE(run.Row(run.terminal.Cursor().row).starts_with("line 22 ")) << run.Screen();
    EXPECT_LE(run.terminal.Cursor().row, 9);
    run.QuitUnmodified();
}

TEST(EditorInteractive, AltF5ShowsTheShellScreenUntilAKey)
{
    EditorRun run;
    run.dir.Write("TEST.PAS", "begin\r\nend.\r\n");
    run.Start({"TEST.PAS"});
    run.Send(keys::AltF5);
    ASSERT_TRUE(run.WaitUntil([&] { return !run.terminal.AlternateScreen(); })) << run.Screen();
    ASSERT_TRUE(run.WaitForRow(0, ShellMarker)) << run.Screen();
    // The key that ends it is not executed: it types nothing.
    run.Send("z");
    ASSERT_TRUE(run.WaitUntil([&] { return run.terminal.AlternateScreen() && run.Row(1).starts_with("begin "); }))
        << run.Screen();
    EXPECT_TRUE(run.Row(0).ends_with("  1 1/3  I ")) << run.Screen();
    run.Expect("a", "  2 1/3 *I ");
    EXPECT_TRUE(run.Row(1).starts_with("abegin ")) << run.Screen();
}

// The load notice shows over the window's text and leaves the shell screen
// that Alt+F5 gives back as it was.
TEST(EditorInteractive, ALoadNoticeShowsOverTheTextAndKeepsTheShellScreen)
{
    EditorRun run;
    run.dir.Write("TABS.TXT", "\tbegin\r\nend.\r\n");
    run.Start({"TABS.TXT"});
    ASSERT_TRUE(run.WaitForRow(0, " TABS.TXT: 1 TAB made blanks; a save keeps this. Press any key.")) << run.Screen();
    EXPECT_TRUE(run.Row(1).starts_with("        begin ")) << run.Screen();
    run.Expect("z", "  1 1/3  I ");
    run.Send(keys::AltF5);
    ASSERT_TRUE(run.WaitUntil([&] { return !run.terminal.AlternateScreen(); })) << run.Screen();
    ASSERT_TRUE(run.WaitForRow(0, ShellMarker)) << run.Screen();
}

TEST(EditorInteractive, ResizeWhileTheShellScreenShowsGetsTheNewLayoutAfterIt)
{
    EditorRun run;
    run.dir.Write("TEST.PAS", "begin\r\nend.");
    run.Start({"TEST.PAS"});
    run.Send(keys::AltF5);
    ASSERT_TRUE(run.WaitUntil([&] { return !run.terminal.AlternateScreen(); })) << run.Screen();
    run.terminal.Resize(40, 10);
    run.Send("z");
    ASSERT_TRUE(run.WaitUntil([&] { return run.terminal.AlternateScreen() && run.Row(0).ends_with("  1 1/2  I "); }))
        << run.Screen();
    EXPECT_TRUE(run.Row(0).starts_with(" TEST.PAS "));
    EXPECT_TRUE(run.Row(1).starts_with("begin "));
    run.Expect("a", "  2 1/2 *I ");
}
