// The real editor resized while a dialog is open: it keeps running through
// every size, down to one cell, and shows the dialog drawn for the new size.
#include "tests/case_name.h"
#include "tests/e2e/editor_run.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace e2e;

namespace {

// In these xterm sequences the number after the semicolon is one more than the modifier bits: 2
// for Shift, 3 for Alt.
constexpr std::string_view ShiftF2 = "\x1b[1;2Q", AltF6 = "\x1b[17;3~";
constexpr char32_t TopLeftCorner = U'\u250C', BottomLeftCorner = U'\u2514';
// No size in the test's loop equals this one, so a dialog drawn for an earlier size does not pass
// for the final one.
constexpr int FinalColumns = 70, FinalRows = 15;

std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// Except for the save question, closing holds two Esc: one for the dialog, one to quit the
// unmodified file. There the typed x has modified the text, and "n" answers the question and ends
// the editor.
struct OpenDialog {
    const char* name;
    std::string keys;                          // open the dialog
    std::function<bool(EditorRun&)> isShown;   // at the final size
    std::string closing;                       // keys that close it and then quit the editor
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the object's bytes.
void PrintTo(const OpenDialog& dialog, std::ostream* out) { *out << dialog.name; }

bool TextRowsIntact(EditorRun& run)
{
    for (int row = 1; row < FinalRows; ++row)
        if (!run.Row(row).starts_with("line " + std::to_string(row) + " ")) return false;
    return true;
}

const std::vector<OpenDialog>& Dialogs()
{
    static const std::vector<OpenDialog> dialogs = {
        {"save_as_prompt", std::string(ShiftF2),
         [](EditorRun& run) { return run.Row(0).starts_with(" Save file to :") && TextRowsIntact(run); },
         std::string(keys::Esc) + std::string(keys::Esc)},
        {"window_list", std::string(AltF6),
         [](EditorRun& run) {
             // The bottom corner must lie on row 14, the last one, which ties the frame to the
             // final height.
             return run.terminal.GlyphAt(2, 1) == TopLeftCorner &&
                    run.terminal.GlyphAt(FinalRows - 1, 1) == BottomLeftCorner &&
                    run.Row(0).starts_with(" TEST.TXT");
         },
         std::string(keys::Esc) + std::string(keys::Esc)},
        {"help", std::string(keys::F1),
         [](EditorRun& run) {
             return run.terminal.GlyphAt(FinalRows - 1, 0) == BottomLeftCorner &&
                    run.Row(2).find("Help topic - ABOUT") != std::string::npos;
         },
         std::string(keys::Esc) + std::string(keys::Esc)},
        {"save_question", "x" + std::string(keys::Esc),
         [](EditorRun& run) { return run.Row(0).starts_with(" Do you want save \"TEST.TXT\" ? (Y/N/C)"); },
         "n"},
    };
    return dialogs;
}

class DialogResizeE2e : public ::testing::TestWithParam<OpenDialog> {};

} // namespace

TEST_P(DialogResizeE2e, KeepsRunningAndRedrawsAtTheNewSize)
{
    const OpenDialog& dialog = GetParam();
    EditorRun run;
    run.dir.Write("TEST.TXT", NumberedLines(40));
    run.Start({"TEST.TXT"});
    run.Send(dialog.keys);
    ASSERT_TRUE(run.terminal.WaitUntilIdle(Patience));
    const std::vector<std::pair<int, int>> sizes = {{40, 10}, {3, 3}, {1, 1}, {20, 4}, {2, 30}, {300, 2}, {100, 40}};
    for (auto [columns, rows] : sizes) {
        run.terminal.Resize(columns, rows);
        // Waiting after each size lets the editor deal with it before the next one comes. Nothing
        // on the screen is compared here, since a size such as 1x1 has no room for a recognisable
        // dialog.
        ASSERT_TRUE(run.terminal.WaitUntilIdle(Patience)) << columns << "x" << rows;
    }
    run.terminal.Resize(FinalColumns, FinalRows);
    ASSERT_TRUE(run.WaitUntil([&] { return dialog.isShown(run); })) << run.Screen();
    EXPECT_EQ(run.Row(0).size(), static_cast<std::size_t>(FinalColumns)) << run.Screen();
    for (char key : dialog.closing) { // one at a time, as typed: a dialog drops keys typed ahead of it
        run.Send(std::string(1, key));
        ASSERT_TRUE(run.terminal.WaitUntilIdle(Patience));
    }
    EXPECT_TRUE(run.WaitForText("EXIT 0")) << run.Screen();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogResizeE2e, ::testing::ValuesIn(Dialogs()), CaseName());
