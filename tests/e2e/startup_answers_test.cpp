// The terminal's answers to the editor's start-up queries, from a terminal that
// answers only after the first screen is up: they still take effect, and they
// never reach the text as keys.
#include "tests/e2e/editor_run.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

constexpr std::string_view KittyAnswer = "\x1b[?0u"; // what a terminal speaking kitty's protocol says to CSI ? u
constexpr std::string_view KittyPush = "\x1b[>1u", KittyPop = "\x1b[<u";

// The editor on a two-line file, its first screen drawn while the terminal
// has not answered yet.
void StartWithAnswersHeld(EditorRun& run)
{
    run.dir.Write("TEST.PAS", "begin\r\nend.\r\n");
    run.terminal.HoldAnswers();
    run.Start({"TEST.PAS"});
}

} // namespace

TEST(StartupAnswers, KittysLateAnswerSwitchesItsProtocolOn)
{
    EditorRun run;
    StartWithAnswersHeld(run);
    run.terminal.Send(KittyAnswer);
    run.terminal.ReleaseAnswers();
    EXPECT_TRUE(run.WaitUntil([&] { return run.terminal.Output().find(KittyPush) != std::string::npos; }))
        << "the keyboard protocol is pushed once the terminal says it has it";
    run.Expect("\x1b[97u", "  2 1/3 *I "); // kitty's a
    EXPECT_TRUE(run.Row(1).starts_with("abegin ")) << run.Screen();
    run.Send("\x1b[27u"); // kitty's Esc
    ASSERT_TRUE(run.WaitForText("(Y/N/C)")) << run.Screen();
    run.Send("n");
    ASSERT_TRUE(run.WaitForText("EXIT 0")) << run.Screen();
    std::string_view output = run.terminal.Output();
    EXPECT_NE(output.find(KittyPop, output.find(KittyPush)), std::string::npos) << "and popped at exit";
}

TEST(StartupAnswers, LateAnswersTypeNothing)
{
    EditorRun run;
    StartWithAnswersHeld(run);
    run.Expect("a", "  2 1/3 *I ");
    run.terminal.ReleaseAnswers();
    run.Expect("b", "  3 1/3 *I ");
    EXPECT_TRUE(run.Row(1).starts_with("abbegin ")) << run.Screen();
}
