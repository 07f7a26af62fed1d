#include "console/text_screen.h"
#include "help/help_topics.h"
#include "help/help_viewer.h"
#include "platform/scripted/scripted.h"
#include "shell/editor.h"
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

constexpr std::uint16_t KeyEsc = 0x011B, KeyEnter = 0x1C0D, KeyBackspace = 0x0E08, KeySpace = 0x3920;
constexpr std::uint16_t KeyDown = 0x5000, KeyUp = 0x4800, KeyLetterA = 0x1E61, KeyF1 = 0x3B00, KeyTab = 0x0F09;
constexpr int WindowTopic = 6;
constexpr int TextColumn = 20; // topicNameWidth 15, plus 5
constexpr std::uint8_t ListColour = 0x87, ListHighlight = 0x07, TextColour = 0x87, TextHighlight = 0x83;

// The editor after start-up on a screen of the given size.
void StartEditor(int columns = 80, int rows = 25)
{
    ScriptStart(columns, rows);
    ASSERT_EQ(MiroMain(), 0);
}

// F1 with these keys typed in it; the screen then shows the last key wait.
RedrawLevel PressF1(std::initializer_list<std::uint16_t> keys)
{
    for (std::uint16_t key : keys) ScriptType(key);
    KeyEvent event{KeyF1, 0, 0, 0};
    RedrawLevel level = CmdHelp(editor, event);
    EXPECT_EQ(ScriptKeysLeft(), 0u) << "the help ends on the last key";
    return level;
}

std::string ShownTitle() { return ScriptRowText(2).substr(TextColumn + 1, 30); }

std::string TitleOf(const char* name) { return (" Help topic - " + std::string(name)).append(30, ' ').substr(0, 30); }

// The outline row of topic i, inside the frame.
int ListRow(int i) { return 2 + i; }

} // namespace

TEST(HelpViewer, FirstCallShowsAbout)
{
    StartEditor();
    EXPECT_EQ(PressF1({KeyEsc}), FullScreen);
    EXPECT_EQ(ScriptCharAt(TextColumn, 2), 9) << "the character 9 leads the title";
    EXPECT_EQ(ScriptAttributeAt(TextColumn, 2), TextHighlight);
    EXPECT_EQ(ShownTitle(), TitleOf("ABOUT"));
    EXPECT_EQ(ScriptAttributeAt(TextColumn + 1, 2), TextColour);
    EXPECT_EQ(ScriptAttributeAt(TextColumn + 15, 2), TextHighlight) << "the name is highlighted";
    EXPECT_EQ(ScriptAttributeAt(1, ListRow(0)), ListHighlight);
    EXPECT_EQ(ScriptRowText(4).substr(TextColumn), std::string(60, ' ')) << "the header's line end leaves row 4 blank";
    EXPECT_EQ(ScriptRowText(5).substr(TextColumn, 25), "        MIRO text editor ");
    EXPECT_EQ(ScriptAttributeAt(TextColumn + 8, 5), TextHighlight) << "~MIRO~";
    EXPECT_EQ(ScriptAttributeAt(TextColumn + 13, 5), TextColour);
}

TEST(HelpViewer, ChosenTopicIsShownNextTime)
{
    StartEditor();
    PressF1({KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyEnter, KeyEsc});
    EXPECT_EQ(editor.helpTopic, WindowTopic);
    EXPECT_EQ(ShownTitle(), TitleOf("WINDOW")) << "Enter shows the topic at once";

    PressF1({KeyEsc});
    EXPECT_EQ(ShownTitle(), TitleOf("WINDOW"));
    EXPECT_EQ(ScriptAttributeAt(1, ListRow(WindowTopic)), ListHighlight) << "WINDOW highlighted";
    EXPECT_EQ(ScriptAttributeAt(1, ListRow(0)), ListColour);

    PressF1({KeyUp, KeySpace, KeyEsc});
    EXPECT_EQ(editor.helpTopic, WindowTopic - 1) << "Space chooses like Enter";
}

TEST(HelpViewer, LeavingWithoutChoosingKeepsTheTopic)
{
    struct Case {
        const char* what;
        std::initializer_list<std::uint16_t> keys;
        int highlighted; // outline row highlighted at the last key wait
    };
    const Case cases[] = {
        {"moving, then Esc", {KeyDown, KeyDown, KeyEsc}, 2},
        {"Backspace leaves like Esc", {KeyDown, KeyBackspace}, 1},
        {"a letter redraws", {KeyDown, KeyLetterA, KeyEsc}, 1},
        {"F1 again redraws", {KeyDown, KeyF1, KeyEsc}, 1},
        {"Tab redraws", {KeyDown, KeyDown, KeyTab, KeyEsc}, 2},
    };
    for (const Case& c : cases) {
        StartEditor();
        PressF1(c.keys);
        EXPECT_EQ(editor.helpTopic, 0) << c.what;
        EXPECT_EQ(ShownTitle(), TitleOf("ABOUT")) << c.what;
        EXPECT_EQ(ScriptAttributeAt(1, ListRow(c.highlighted)), ListHighlight) << c.what;
    }
}

TEST(HelpViewer, OutlineIndentsByLevelWithoutEndMark)
{
    StartEditor();
    PressF1({KeyEsc});
    EXPECT_EQ(ScriptRowText(ListRow(0)).substr(1, 17), "  ABOUT          ");
    EXPECT_EQ(ScriptRowText(ListRow(2)).substr(1, 17), "    NAVIGATION   ");
    EXPECT_EQ(ScriptRowText(ListRow(15)).substr(1, 17), "  LICENSE        ");
    for (int row = ListRow(16); row < 24; ++row) {
        EXPECT_EQ(ScriptRowText(row).substr(1, 17), std::string(17, ' ')) << "row " << row;
    }
}

// Every topic: nothing of a header line or of a "/" line reaches the screen, and
// no tilde is drawn.
TEST(HelpViewer, HeaderAndSlashLinesAreNeverDrawn)
{
    StartEditor();
    for (int topic = 0; topic < 16; ++topic) {
        editor.helpTopic = static_cast<std::int16_t>(topic);
        PressF1({KeyEsc});
        std::string name = TrimmedName(*HelpTopicAt(topic)).View().data();
        for (int row = 3; row < 25; ++row) {
            std::string text = ScriptRowText(row).substr(TextColumn);
            EXPECT_NE(text[0], '/') << name << " row " << row << ": " << text;
            EXPECT_EQ(text.find("///"), std::string::npos) << name << " row " << row << ": " << text;
            EXPECT_EQ(text.find('~'), std::string::npos) << name << " row " << row << ": " << text;
        }
        EXPECT_EQ(ScriptRowText(3).substr(TextColumn), std::string(60, ' ')) << name;
    }
}

// Text that does not fit a small screen is cut at its right edge and bottom row,
// never written past them.
TEST(HelpViewer, SmallScreensCutTheText)
{
    StartEditor(80, 10);
    std::uint8_t* shadow = ShadowScreen();
    std::memset(shadow, 0, ScreenBytes() + 4 * RowBytes());
    PressF1({KeyEsc});
    EXPECT_EQ(ShownTitle(), TitleOf("ABOUT"));
    for (std::uint32_t i = ScreenBytes(); i < ScreenBytes() + 4 * RowBytes(); ++i) {
        ASSERT_EQ(shadow[i], 0) << "nothing below the screen, byte " << i;
    }

    StartEditor(40, 25);
    PressF1({KeyEsc});
    EXPECT_EQ(ScriptRowText(7).substr(TextColumn), "MIRO is a text edito") << "cut at the row's end";
    EXPECT_EQ(ScriptRowText(8).substr(TextColumn), "clipboard of its own");

    StartEditor(80, 3);
    EXPECT_EQ(PressF1({}), FullScreen) << "no room for the outline: the help does not open";
}
