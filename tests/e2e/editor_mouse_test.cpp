// The mouse in a real terminal: reports sent as terminals send them (the SGR
// form, 1-based cells) move the cursor and select; Alt+M stops the reporting,
// and what still comes then, like any report the editor has no use for, types
// nothing.
#include "tests/e2e/editor_run.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

constexpr std::string_view AltM = "\x1bm", CtrlL = "\x0c";

// A left button press, drag step and release at a 1-based cell.
std::string Press(int column, int row) { return "\x1b[<0;" + std::to_string(column) + ";" + std::to_string(row) + "M"; }
std::string Drag(int column, int row) { return "\x1b[<32;" + std::to_string(column) + ";" + std::to_string(row) + "M"; }
std::string Release(int column, int row)
{
    return "\x1b[<0;" + std::to_string(column) + ";" + std::to_string(row) + "m";
}

} // namespace

TEST(EditorMouse, ClicksAndDragsMoveTheCursorAndSelect)
{
    EditorRun run;
    run.dir.Write("TEST.TXT", "alpha beta\r\ngamma delta\r\n");
    run.Start({"TEST.TXT"});
    ASSERT_TRUE(run.terminal.MouseTracking());
    run.Expect(Press(4, 3) + Release(4, 3), "  4 2/3  I ");
    run.Expect(Press(30, 2) + Release(30, 2), " 11 1/3  I ");
    // Drag over "alpha" and cut it.
    run.Expect(Press(1, 2) + Drag(3, 2) + Drag(6, 2) + Release(6, 2), "  6 1/3  I ");
    run.Expect(keys::CtrlX, "  1 1/3 *I ");
    EXPECT_TRUE(run.Row(1).starts_with(" beta ")) << run.Screen();
}

TEST(EditorMouse, WhatComesWithTheMouseOffOrInAPromptTypesNothing)
{
    EditorRun run;
    run.dir.Write("TEST.TXT", "alpha\r\nbeta\r\n");
    run.Start({"TEST.TXT"});
    run.Send(AltM);
    ASSERT_TRUE(run.WaitUntil([&] { return !run.terminal.MouseTracking(); })) << run.Screen();
    // Late reports, focus reports, an OSC reply (a colour query's answer), a cut
    // report, then a key to show where the cursor is.
    run.Expect(Press(4, 3) + Release(4, 3) + "\x1b[I\x1b[O\x1b]11;rgb:0000/0000/0000\x1b\\" + "\x1b[<0;9" + "\x1b[C",
               "  2 1/3  I ");
    run.Send(AltM);
    ASSERT_TRUE(run.WaitUntil([&] { return run.terminal.MouseTracking(); })) << run.Screen();
    // A click while the line number is asked for does nothing; the number is typed.
    run.Send(CtrlL);
    ASSERT_TRUE(run.WaitUntil([&] { return run.Row(0).find("ine") != std::string::npos; })) << run.Screen();
    run.Send(Press(3, 2) + Release(3, 2) + "\x1b[<64;3;2M");
    run.Expect("2" + std::string(keys::Enter), "  2 2/3  I "); // the column kept
    run.QuitUnmodified();
}

// A wheel notch costs no more terminal output than the keys that scroll the
// view as far; a drag step over a row no more than Shift+Down.
TEST(EditorMouse, AWheelNotchOrDragStepSendsNoMoreThanTheKeys)
{
    std::string lines;
    for (int i = 1; i <= 60; ++i) lines += "line " + std::to_string(i) + " of the text\r\n";
    auto bytesFor = [&](std::string_view before, std::string_view input, std::string_view statusInfo) {
        EditorRun run;
        run.dir.Write("TEST.TXT", lines);
        run.Start({"TEST.TXT"});
        run.Expect(before, "  1 24/61  I ");
        std::size_t start = run.terminal.Output().size();
        run.Expect(input, statusInfo);
        return run.terminal.Output().size() - start;
    };
    const std::string down(keys::Down);
    std::size_t keys = bytesFor(keys::PageDown, down + down + down, "  1 27/61  I ");
    std::size_t wheel = bytesFor(keys::PageDown, "\x1b[<65;5;5M", "  1 24/61  I ");
    EXPECT_LE(wheel, keys);
    std::size_t shiftDown = bytesFor(keys::PageDown, keys::ShiftDown, "  1 25/61  I ");
    std::size_t drag = bytesFor(keys::PageDown, Press(1, 25) + Drag(1, 25), "  1 25/61  I ");
    EXPECT_LE(drag, shiftDown); // the press on the cursor's cell, then a step past the bottom row
}
