// The work survives the end of the session from outside: MIRO in a real
// terminal, two files edited, then the terminal closed, a hang-up signal or a
// termination request. Both windows are found in NAME.save copies with the
// edited text, the files themselves are untouched, and the program ends with a
// failure status. A terminal still open is given back as the shell had it.
#include "tests/case_name.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::string_view F6 = "\x1b[17~";

bool EndedBadly(int status)
{
    return status != -1 && (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0));
}

// Waits until the process has the file open: the load has begun.
bool WaitUntilReading(pid_t pid, const std::string& path)
{
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (int tries = 0; tries < 3000; ++tries) {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(fds, ignored))
            if (std::filesystem::read_symlink(entry.path(), ignored) == path) return true;
        usleep(5000);
    }
    return false;
}

class EndedDuringALoad : public ::testing::TestWithParam<int> {};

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
                         CaseName());

INSTANTIATE_TEST_SUITE_P(Signals, EndedDuringALoad, ::testing::Values(SIGHUP, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& test) {
                             return std::string(test.param == SIGHUP ? "HangUp" : "Terminate");
                         });

// A load that takes long (a huge sparse file) does not hold off the end: the
// other changed window is saved and the program ends while the load is still
// reading. The half-loaded file never became a window, so it has no copy.
TEST_P(EndedDuringALoad, EndsAndSavesTheOtherWindows)
{
    constexpr std::string_view F3 = "\x1bOR";
    TempDir dir;
    dir.Write("one.txt", "first line\n");
    dir.Write("huge.txt", "");
    ASSERT_EQ(truncate(dir.Path("huge.txt").c_str(), off_t(1) << 40), 0); // a terabyte of holes
    PtyTerminal terminal(80, 25);
    ASSERT_TRUE(terminal.Start({MIRO_PROGRAM, dir.Path("one.txt")}));
    ASSERT_TRUE(terminal.WaitForText("first line")) << terminal.ScreenText();
    terminal.Send("ONE ");
    ASSERT_TRUE(terminal.WaitForText("ONE first")) << terminal.ScreenText();
    terminal.Send(F3);
    ASSERT_TRUE(terminal.WaitForText("Load file")) << terminal.ScreenText();
    // The prompt drops type-ahead when its input line starts, which may come
    // just after the prompt shows: the paste waits until the editor waits.
    ASSERT_TRUE(terminal.WaitUntilIdle(5000));
    terminal.Send("\x1b[200~" + dir.Path("huge.txt") + "\x1b[201~"); // pasted
    ASSERT_TRUE(terminal.WaitForText("huge.txt")) << terminal.ScreenText();
    ASSERT_TRUE(terminal.WaitUntilIdle(5000));
    terminal.Send("\r");
    ASSERT_TRUE(WaitUntilReading(terminal.Pid(), dir.Path("huge.txt"))) << terminal.ScreenText();

    kill(terminal.Pid(), GetParam());
    EXPECT_TRUE(EndedBadly(terminal.WaitForExit(15000)));

    EXPECT_EQ(dir.Read("one.txt.save"), "ONE first line\r\n");
    EXPECT_FALSE(dir.Exists("huge.txt.save"));
    EXPECT_EQ(dir.Read("one.txt"), "first line\n");
}
