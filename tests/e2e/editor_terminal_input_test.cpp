// Terminal input as terminals other than xterm send it, and bytes no key sends:
// the editor keeps running and types only what was typed.
#include "tests/e2e/editor_run.h"

#include <gtest/gtest.h>

using namespace e2e;

TEST(EditorTerminalInput, EscPrefixedAltF5ShowsTheShellScreen)
{
    EditorRun run;
    run.dir.Write("TEST.PAS", "begin\r\nend.\r\n");
    run.Start({"TEST.PAS"});
    run.Send("\x1b\x1b[15~"); // rxvt's Alt+F5
    ASSERT_TRUE(run.WaitUntil([&] { return !run.terminal.AlternateScreen(); })) << run.Screen();
    ASSERT_TRUE(run.WaitForRow(0, ShellMarker)) << run.Screen();
    // This key only brings the editor's screen back: the next check finds "abegin", so the "z"
    // itself is not typed.
    run.Send("z");
    ASSERT_TRUE(run.WaitUntil([&] { return run.terminal.AlternateScreen() && run.Row(1).starts_with("begin "); }))
        << run.Screen();
    run.Expect("a", "  2 1/3 *I ");
    EXPECT_TRUE(run.Row(1).starts_with("abegin ")) << run.Screen();
}

TEST(EditorTerminalInput, BytesNoKeySendsTypeNothing)
{
    // E9h opens a three-byte UTF-8 character, so the "a" sent next stands where a continuation
    // byte is due and must still be typed. The report for row 1 has the form of xterm's F3 with a
    // modifier, as in ESC [1;2R for Shift+F3.
    const std::vector<std::pair<const char*, std::string_view>> inputs = {
        {"a lone E9h", "\xe9"},
        {"a late OSC colour reply", "\x1b]11;rgb:0000/0000/0000\x1b\\"},
        {"a late cursor position report", "\x1b[12;40R"},
        {"a late report for row 1", "\x1b[1;1R"},
    };
    for (auto [what, bytes] : inputs) {
        EditorRun run;
        run.dir.Write("TEST.PAS", "begin\r\nend.\r\n");
        run.Start({"TEST.PAS"});
        run.Send(bytes);
        // Column 2 shows that the bytes neither typed anything nor moved the cursor.
        run.Expect("a", "  2 1/3 *I ");
        EXPECT_TRUE(run.Row(1).starts_with("abegin ")) << what << "\n" << run.Screen();
        EXPECT_TRUE(run.terminal.AlternateScreen()) << what;
    }
}
