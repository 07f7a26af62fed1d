// Undo and redo in a real terminal: the keys as terminals send them, the text
// and the modified mark on the screen.
#include "tests/e2e/editor_run.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

constexpr std::string_view CtrlZ = "\x1a", AltBackspace = "\x1b\x7f", CtrlR = "\x12";
constexpr std::string_view CtrlShiftZ = "\x1b[27;6;90~"; // xterm's modifyOtherKeys form

} // namespace

TEST(EditorUndo, UndoAndRedoWithTheKeysTerminalsSend)
{
    constexpr std::string_view End = "\x1b[F";
    EditorRun run;
    run.dir.Write("TEST.TXT", "first");
    run.Start({"TEST.TXT"});
    run.Expect(std::string(End) + std::string(keys::Enter) + "hello world", " 12 2/2 *I ");
    EXPECT_TRUE(run.Row(2).starts_with("hello world ")) << run.Screen();

    run.Expect(CtrlZ, "  6 2/2 *I ");
    EXPECT_TRUE(run.Row(2).starts_with("hello ")) << "a word at a time: " << run.Screen();

    run.Expect(AltBackspace, "  1 2/2 *I ");
    run.Expect(CtrlZ, "  6 1/1  I ");
    EXPECT_TRUE(run.Row(1).starts_with("first ")) << "back to the file as loaded, the * gone";
    EXPECT_TRUE(run.Row(2).starts_with("     ")) << run.Screen();

    run.Expect(CtrlR, "  1 2/2 *I ");
    run.Expect(CtrlShiftZ, "  6 2/2 *I ");
    run.Expect(CtrlR, " 12 2/2 *I ");
    EXPECT_TRUE(run.Row(2).starts_with("hello world ")) << run.Screen();
    run.Send(CtrlR);
    EXPECT_TRUE(run.WaitForRow(0, " Nothing to redo")) << run.Screen();
}
