// A terminal that cannot show a screen (dumb, hard copy, no cursor addressing)
// is refused as no terminal is: one line on standard error, exit code 1, and
// not one control sequence sent to it.
#include "tests/e2e/pty_terminal.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

namespace {

struct UnfitTerminal {
    const char* name;
    const char* terminfoSource; // compiled into a private terminfo directory; empty: the system's entry
};

const UnfitTerminal unfitTerminals[] = {
    {"dumb", ""},
    // Hard copy wins even where the entry can address the cursor.
    {"hardcopy", "hardcopy|printing terminal,\n\thc, am, cols#80, cr=\\r, cup=\\E[%i%p1%d;%p2%dH, ind=\\n,\n"},
    {"glass", "glass|screen without cursor addressing,\n\tam, cols#80, lines#24, clear=\\E[H\\E[2J, cr=\\r, ind=\\n,\n"},
};

} // namespace

TEST(UnfitTerminal, IsRefusedWithOneLineAndExitCodeOne)
{
    for (const UnfitTerminal& unfit : unfitTerminals) {
        SCOPED_TRACE(unfit.name);
        TempDir terminfo;
        std::vector<std::string> environment = {std::string("TERM=") + unfit.name};
        if (*unfit.terminfoSource) {
            terminfo.Write("entry.src", unfit.terminfoSource);
            std::string compile = "tic -o '" + terminfo.Path("") + "' '" + terminfo.Path("entry.src") + "'";
            ASSERT_EQ(std::system(compile.c_str()), 0);
            environment.push_back("TERMINFO=" + terminfo.Path(""));
        }
        PtyTerminal terminal(80, 25);
        ASSERT_TRUE(terminal.Start({MIRO_PROGRAM}, environment));
        int status = terminal.WaitForExit();
        ASSERT_TRUE(WIFEXITED(status)) << terminal.ScreenText();
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_TRUE(terminal.RowText(0).starts_with("miro: ")) << terminal.ScreenText();
        EXPECT_NE(terminal.RowText(0).find(std::string("TERM=") + unfit.name), std::string::npos);
        EXPECT_EQ(terminal.RowText(1), std::string(80, ' '));
        EXPECT_EQ(terminal.Output().find('\x1b'), std::string::npos);
    }
}
