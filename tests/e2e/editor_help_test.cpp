// The built-in help in a real terminal: the topic list, choosing a topic,
// reading it, and going back to the text.
#include "tests/e2e/editor_run.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

constexpr int TextColumn = 20; // right of the topic list: widest topic row + 5
constexpr int ListCurrentBackground = 0x0;

// Whether the topic list highlights the row (its background is black).
bool Highlighted(EditorRun& run, int row) { return run.terminal.BackgroundAt(row, 3) == Indexed(ListCurrentBackground); }

std::string TextAt(EditorRun& run, int row) { return run.terminal.RowText(row, TextColumn, 80); }

} // namespace

TEST(EditorHelp, ChooseATopicReadItAndGoBack)
{
    EditorRun run;
    run.dir.Write("NOTES.TXT", "my notes");
    run.Start({"NOTES.TXT"});

    run.Send(keys::F1);
    ASSERT_TRUE(run.WaitUntil([&] { return TextAt(run, 2).starts_with("○ Help topic - ABOUT"); })) << run.Screen();
    EXPECT_TRUE(run.Row(0).starts_with(" NOTES.TXT ")) << "the status bar stays";
    EXPECT_TRUE(run.Row(2).starts_with("│  ABOUT ")) << run.Screen();
    EXPECT_TRUE(run.Row(4).starts_with("│    NAVIGATION ")) << run.Screen();
    EXPECT_TRUE(Highlighted(run, 2));

    // The list takes one key at a time: wait for the highlight to move.
    run.Send(keys::Down);
    ASSERT_TRUE(run.WaitUntil([&] { return Highlighted(run, 3); })) << run.Screen();
    EXPECT_FALSE(Highlighted(run, 2));
    EXPECT_TRUE(TextAt(run, 2).starts_with("○ Help topic - ABOUT")) << "Down alone shows no other topic";
    run.Send(keys::Enter);
    ASSERT_TRUE(run.WaitUntil([&] { return TextAt(run, 2).starts_with("○ Help topic - INTERNALS "); }))
        << run.Screen();
    EXPECT_TRUE(TextAt(run, 5).starts_with("        Questions and installation ")) << run.Screen();
    EXPECT_TRUE(TextAt(run, 12).starts_with("Y or Enter answers yes, N or Esc answers no. ")) << run.Screen();
    EXPECT_EQ(run.terminal.ForegroundAt(12, TextColumn), Indexed(0x3)) << "Y is highlighted";
    EXPECT_EQ(run.terminal.ForegroundAt(12, TextColumn + 1), Indexed(0x7));
    EXPECT_TRUE(TextAt(run, 22).starts_with("(cd build && cpack -G DEB) makes a Debian package. ")) << run.Screen();
    EXPECT_TRUE(TextAt(run, 23).starts_with("   ")) << "the next topic's header is not shown";

    run.Send(keys::Esc);
    ASSERT_TRUE(run.WaitForRow(1, "my notes ")) << run.Screen();
    EXPECT_TRUE(run.Row(2).starts_with(std::string(80, ' ')));
    EXPECT_TRUE(run.Row(0).ends_with("  1 1/1  I "));
    run.Expect("X", "  2 1/1 *I ");
    EXPECT_TRUE(run.Row(1).starts_with("Xmy notes ")) << "keys reach the text again";

    // F1 again opens the topic shown last.
    run.Send(keys::F1);
    ASSERT_TRUE(run.WaitUntil([&] { return TextAt(run, 2).starts_with("○ Help topic - INTERNALS "); }))
        << run.Screen();
    EXPECT_TRUE(Highlighted(run, 3));
}
