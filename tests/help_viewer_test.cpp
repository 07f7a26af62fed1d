// The help viewer as the user meets it: F1 in the editor, keys in the topic
// outline, and the emulated screen read while the help waits for the next key.
#include "help/help_topics.h"
#include "shell/the_editor.h"
#include "tests/editor_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace keys;

namespace {

constexpr ScriptKey Space{0x3920}, LetterA{0x1E61};
constexpr int WindowTopic = 6;
constexpr int TextColumn = 20; // topicNameWidth 15, plus 5
constexpr std::uint8_t ListColour = 0x87, ListHighlight = 0x07, TextColour = 0x87, TextHighlight = 0x83;

// Runs the editor on keys that end inside the help, so that the screen shows
// the help's last key wait.
void RunKeys(const std::vector<ScriptKey>& keys, int columns = 80, int rows = 25)
{
    ScriptStart(columns, rows);
    for (ScriptKey k : keys) ScriptType(k.word, k.modifiers);
    RunEditor({});
}

std::vector<ScriptKey> Downs(int count) { return std::vector<ScriptKey>(static_cast<std::size_t>(count), Down); }

std::vector<ScriptKey> operator+(std::vector<ScriptKey> a, const std::vector<ScriptKey>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string ShownTitle() { return ScriptRowText(2).substr(TextColumn + 1, 30); }
std::string TitleOf(const char* name) { return (" Help topic - " + std::string(name)).append(30, ' ').substr(0, 30); }

// The screen row of outline row i, inside the frame.
int ListRow(int i) { return 2 + i; }

} // namespace

TEST(HelpViewer, FirstCallShowsAbout)
{
    RunKeys({F1});
    EXPECT_EQ(ScriptCharAt(TextColumn, 2), 9) << "the character 9 leads the title";
    EXPECT_EQ(ScriptAttributeAt(TextColumn, 2), TextHighlight);
    EXPECT_EQ(ShownTitle(), TitleOf("ABOUT"));
    EXPECT_EQ(ScriptAttributeAt(TextColumn + 1, 2), TextColour);
    EXPECT_EQ(ScriptAttributeAt(TextColumn + 15, 2), TextHighlight) << "the name is highlighted";
    EXPECT_EQ(ScriptAttributeAt(1, ListRow(0)), ListHighlight);
    EXPECT_EQ(ScriptAttributeAt(1, ListRow(1)), ListColour);
    EXPECT_EQ(ScriptRowText(4).substr(TextColumn), std::string(60, ' ')) << "the header's line end leaves row 4 blank";
    EXPECT_EQ(ScriptRowText(5).substr(TextColumn, 25), "        MIRO text editor ");
    EXPECT_EQ(ScriptAttributeAt(TextColumn + 8, 5), TextHighlight) << "~MIRO~";
    EXPECT_EQ(ScriptAttributeAt(TextColumn + 13, 5), TextColour);
    EXPECT_NE(ScriptRowText(0), std::string(80, ' ')) << "row 0 keeps the status bar";
}

TEST(HelpViewer, ChosenTopicIsShownNextTime)
{
    RunKeys(std::vector{F1} + Downs(WindowTopic) + std::vector{Enter});
    EXPECT_EQ(ShownTitle(), TitleOf("WINDOW")) << "Enter shows the topic at once";

    RunKeys(std::vector{F1} + Downs(WindowTopic) + std::vector{Enter, Esc, F1});
    EXPECT_EQ(editor.helpTopic, WindowTopic);
    EXPECT_EQ(ShownTitle(), TitleOf("WINDOW"));
    EXPECT_EQ(ScriptAttributeAt(1, ListRow(WindowTopic)), ListHighlight) << "WINDOW highlighted";
    EXPECT_EQ(ScriptAttributeAt(1, ListRow(0)), ListColour);

    RunKeys(std::vector{F1} + Downs(WindowTopic) + std::vector{Enter, Up, Space, Esc, F1});
    EXPECT_EQ(editor.helpTopic, WindowTopic - 1) << "Space chooses like Enter";
    EXPECT_EQ(ShownTitle(), TitleOf("FILE"));
}

TEST(HelpViewer, LeavingWithoutChoosingKeepsTheTopic)
{
    struct Case {
        const char* what;
        std::vector<ScriptKey> keys;
        int highlighted; // outline row highlighted at the last key wait
    };
    const Case cases[] = {
        {"moving, then Esc", {F1, Down, Down, Esc, F1}, 0},
        {"Backspace leaves like Esc", {F1, Down, Backspace, F1}, 0},
        {"a letter redraws the same topic", {F1, Down, LetterA}, 1},
        {"F1 again redraws", {F1, Down, F1}, 1},
        {"Tab redraws", {F1, Down, Down, Tab}, 2},
    };
    for (const Case& c : cases) {
        RunKeys(c.keys);
        EXPECT_EQ(editor.helpTopic, 0) << c.what;
        EXPECT_EQ(ShownTitle(), TitleOf("ABOUT")) << c.what;
        EXPECT_EQ(ScriptAttributeAt(1, ListRow(c.highlighted)), ListHighlight) << c.what;
    }
    RunKeys({F1, Backspace});
    EXPECT_EQ(ScriptRowText(2).find("Help topic"), std::string::npos) << "Backspace closed the help";
}

TEST(HelpViewer, OutlineIndentsByLevelWithoutEndMark)
{
    RunKeys({F1});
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
    for (int topic = 0; topic < 16; ++topic) {
        RunKeys(std::vector{F1} + Downs(topic) + std::vector{Enter});
        std::string name(TrimmedName(*HelpTopicAt(topic)).View());
        ASSERT_EQ(ShownTitle(), TitleOf(name.c_str()));
        for (int row = 3; row < 25; ++row) {
            std::string text = ScriptRowText(row).substr(TextColumn);
            EXPECT_NE(text[0], '/') << name << " row " << row << ": " << text;
            EXPECT_EQ(text.find("///"), std::string::npos) << name << " row " << row << ": " << text;
            EXPECT_EQ(text.find('~'), std::string::npos) << name << " row " << row << ": " << text;
        }
    }
}

// Text that does not fit a small screen is cut at its right edge and bottom row,
// never written past them or run on into the next row.
TEST(HelpViewer, SmallScreensCutTheText)
{
    RunKeys({F1}, 80, 10);
    EXPECT_EQ(ShownTitle(), TitleOf("ABOUT"));
    EXPECT_EQ(ScriptRowText(8).substr(TextColumn, 20), "clipboard of its own");

    RunKeys({F1}, 40, 25);
    EXPECT_EQ(ScriptRowText(7).substr(TextColumn), "MIRO is a text edito") << "cut at the row's end";
    EXPECT_EQ(ScriptRowText(8).substr(TextColumn), "clipboard of its own");
    for (int row = 1; row < 25; ++row) {
        EXPECT_EQ(ScriptCharAt(TextColumn - 1, row), ' ') << "nothing runs on into row " << row;
    }

    RunKeys({F1, LetterA}, 80, 3);
    EXPECT_EQ(ScriptRowText(2).find("Help topic"), std::string::npos) << "no room for the outline: no help";
    EXPECT_EQ(Window().lineBuffer.View(), "a") << "the next key reaches the editor";
}

// A topic longer than the screen: the wheel beside the outline scrolls its text
// by 3 lines a step, down until its last shown line is on the bottom row; the
// wheel over the outline moves the highlight instead. Every case compares the
// rows from row 4 down with what a screen tall enough for the whole topic
// shows, `scrolled` rows further down.
TEST(HelpViewer, TheWheelBesideTheOutlineScrollsALongTopic)
{
    constexpr int Navigation = 2, CommandLine = 8; // 20 and 9 lines of text
    constexpr int Rows = 15, BottomRow = Rows - 1, ShownRows = Rows - 4;
    struct Step {
        ScriptKey key{};
        int wheel = 0, column = 40, row = 8; // a wheel turn at the cell when wheel is not 0
    };
    auto wheel = [](int steps, int column = 40, int row = 8) { return Step{{}, steps, column, row}; };
    struct Case {
        const char* what;
        int topic;
        std::vector<Step> steps; // after F1 and the choice of the topic
        int scrolled;            // -1: the topic's last shown line is on the bottom row
        int highlighted = -1;    // the outline row highlighted, when not the topic's
    };
    const Case cases[] = {
        {"a step down", Navigation, {wheel(1)}, 3},
        {"two down, one up", Navigation, {wheel(2), wheel(-1)}, 3},
        {"up at the top stays", Navigation, {wheel(-1)}, 0},
        {"far down stops at the end", Navigation, {wheel(9)}, -1},
        {"on the status row", Navigation, {wheel(1, 40, 0)}, 3},
        {"over the outline: the highlight moves", Navigation, {wheel(1, 5, 3)}, 0, Navigation + 3},
        {"another key keeps the place", Navigation, {wheel(1), {LetterA}}, 3},
        {"choosing shows the topic from the start", Navigation, {wheel(1), {Enter}}, 0},
        {"a topic that fits does not move", CommandLine, {wheel(1)}, 0},
    };
    for (const Case& c : cases) {
        std::vector<ScriptKey> choose = std::vector{F1} + Downs(c.topic) + std::vector{Enter};
        RunKeys(choose);
        std::vector<std::string> whole;
        for (int row = 0; row < 25; ++row) whole.push_back(ScriptRowText(row).substr(TextColumn));

        ScriptStart(80, Rows);
        for (ScriptKey k : choose) ScriptType(k.word, k.modifiers);
        for (const Step& s : c.steps) {
            if (s.wheel != 0) ScriptMouseWheel(s.column, s.row, s.wheel);
            else ScriptType(s.key.word, s.key.modifiers);
        }
        RunEditor({});
        int lastShown = 24;
        while (whole[static_cast<std::size_t>(lastShown)].find_first_not_of(' ') == std::string::npos) --lastShown;
        int scrolled = c.scrolled >= 0 ? c.scrolled : lastShown - BottomRow;
        if (c.topic == Navigation) {
            ASSERT_GT(lastShown, BottomRow) << "longer than the small screen";
        }
        EXPECT_EQ(ShownTitle(), TitleOf(std::string(TrimmedName(*HelpTopicAt(c.topic)).View()).c_str())) << c.what;
        int highlighted = c.highlighted >= 0 ? c.highlighted : c.topic;
        EXPECT_EQ(ScriptAttributeAt(1, ListRow(highlighted)), ListHighlight) << c.what;
        for (int row = 4; row < 4 + ShownRows; ++row) {
            EXPECT_EQ(ScriptRowText(row).substr(TextColumn), whole[static_cast<std::size_t>(row + scrolled)])
                << c.what << ", row " << row;
        }
    }
}
