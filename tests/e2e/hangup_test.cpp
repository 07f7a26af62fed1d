// The work survives the end of the session from outside: MIRO in a real
// terminal, two files edited, then the terminal closed, a hang-up signal or a
// termination request. Both windows are found in NAME.save copies with the
// edited text, the files themselves are untouched, and the program ends with a
// failure status. A terminal still open is given back as the shell had it.
#include "tests/e2e/pty_terminal.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

namespace {

constexpr std::string_view F6 = "\x1b[17~";

bool EndedBadly(int status)
{
    return status != -1 && (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0));
}

struct Ending {
    const char* name;
    int signal;          // sent with kill; 0: the terminal is closed instead
};

class EndedFromOutside : public ::testing::TestWithParam<Ending> {};

} // namespace

TEST_P(EndedFromOutside, SavesEveryChangedWindowBesideItsFile)
{
    TempDir dir;
    dir.Write("one.txt", "first line\r\nsecond line");
    dir.Write("two.txt", "other file\n");
    PtyTerminal terminal(80, 25);
    ASSERT_TRUE(terminal.Start({MIRO_PROGRAM, dir.Path("one.txt"), dir.Path("two.txt")}));
    ASSERT_TRUE(terminal.WaitForText("other file")) << terminal.ScreenText();
    terminal.Send("TWO ");
    ASSERT_TRUE(terminal.WaitForText("TWO other")) << terminal.ScreenText();
    terminal.Send(F6);
    ASSERT_TRUE(terminal.WaitForText("first line")) << terminal.ScreenText();
    terminal.Send("ONE ");
    ASSERT_TRUE(terminal.WaitForText("ONE first")) << terminal.ScreenText();

    if (GetParam().signal) kill(terminal.Pid(), GetParam().signal);
    else terminal.HangUp();
    EXPECT_TRUE(EndedBadly(terminal.WaitForExit()));

    EXPECT_EQ(dir.Read("one.txt.save"), "ONE first line\r\nsecond line");
    EXPECT_EQ(dir.Read("two.txt.save"), "TWO other file\r\n");
    EXPECT_EQ(dir.Read("one.txt"), "first line\r\nsecond line");
    EXPECT_EQ(dir.Read("two.txt"), "other file\n");
    if (!GetParam().signal) return;
    EXPECT_FALSE(terminal.AlternateScreen());
    EXPECT_TRUE(terminal.Modes().c_lflag & ICANON);
    EXPECT_TRUE(terminal.Modes().c_lflag & ECHO);
    EXPECT_TRUE(terminal.Cursor().visible);
    EXPECT_FALSE(terminal.BracketedPaste());
    EXPECT_FALSE(terminal.ApplicationCursorKeys());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedFromOutside,
                         ::testing::Values(Ending{"HangUp", SIGHUP}, Ending{"Terminate", SIGTERM},
                                           Ending{"TerminalClosed", 0}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });
