// The work survives the end of the session from outside: MIRO in a real
// terminal, two files edited, then a hang-up or a termination request. Both
// windows are found in NAME.save copies with the edited text, the files
// themselves are untouched, and the program ends with a failure status.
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

class EndedFromOutside : public ::testing::TestWithParam<int> {};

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

    kill(terminal.Pid(), GetParam());
    EXPECT_TRUE(EndedBadly(terminal.WaitForExit()));

    EXPECT_EQ(dir.Read("one.txt.save"), "ONE first line\r\nsecond line");
    EXPECT_EQ(dir.Read("two.txt.save"), "TWO other file\r\n");
    EXPECT_EQ(dir.Read("one.txt"), "first line\r\nsecond line");
    EXPECT_EQ(dir.Read("two.txt"), "other file\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedFromOutside, ::testing::Values(SIGHUP, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGHUP ? "HangUp" : "Terminate");
                         });
