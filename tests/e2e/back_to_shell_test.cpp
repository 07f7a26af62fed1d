// After the editor ends, the shell goes on where it left the terminal: its
// next line comes under the last one it wrote, also when the terminal changed
// while the editor ran.
#include "tests/e2e/editor_run.h"

#include <csignal>

using e2e::EditorRun;

namespace {

// The first row holding the text, or -1.
int RowOf(const EditorRun& run, std::string_view text)
{
    std::string screen = run.terminal.ScreenText();
    std::size_t at = screen.find(text);
    return at == std::string::npos ? -1 : static_cast<int>(std::count(screen.begin(), screen.begin() + at, '\n'));
}

} // namespace

TEST(BackToTheShell, AfterTheTerminalGrew)
{
    EditorRun run;
    run.Start({});
    run.terminal.Resize(100, 30);
    ASSERT_TRUE(run.WaitUntil([&] { return run.terminal.RowText(0, 80, 20).find("1/1") != std::string::npos; }))
        << run.Screen();
    run.QuitUnmodified();
    EXPECT_EQ(RowOf(run, e2e::ShellMarker), 0) << run.Screen();
    EXPECT_EQ(RowOf(run, "EXIT 0"), 1) << run.Screen();
}

TEST(BackToTheShell, AfterAStopAndFg)
{
    EditorRun run;
    run.Start({}, {}, "echo 'WRITTEN WHILE STOPPED'");
    pid_t shell = run.terminal.Pid();
    ASSERT_TRUE(run.terminal.WaitUntil([&] { return run.terminal.ForegroundProcessGroup() != shell; }));
    kill(-run.terminal.ForegroundProcessGroup(), SIGTSTP);
    // Back in the editor: the shell wrote its line and fg gave the terminal back.
    ASSERT_TRUE(run.WaitUntil([&] {
        return run.terminal.Output().find("WRITTEN WHILE STOPPED") != std::string::npos &&
               run.terminal.AlternateScreen() && run.Row(0).starts_with(" NONAME.TXT");
    })) << run.Screen();
    run.QuitUnmodified();
    int written = RowOf(run, "WRITTEN WHILE STOPPED"), exit = RowOf(run, "EXIT 0");
    EXPECT_EQ(RowOf(run, e2e::ShellMarker), 0) << run.Screen();
    EXPECT_GT(written, 0) << run.Screen();
    EXPECT_GT(exit, written) << run.Screen();
    EXPECT_NE(run.Row(exit - 1), std::string(80, ' ')) << "a gap above the shell's line\n" << run.Screen();
}
