#include "help/help_viewer.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "dialogs/list_window.h"
#include "help/help_topics.h"
#include "shell/editor.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr int FirstTextRow = 4;
constexpr int SmallestScreenRows = 4; // the outline's frame needs 3 rows below the status row

// Empty lines and lines with "/" first or second are never shown.
bool IsShownLine(std::string_view line)
{
    return !line.empty() && line[0] != '/' && (line.size() < 2 || line[1] != '/');
}

constexpr int WheelLines = 3;

// The topic's text without its first `skipped` lines.
std::string_view TextAfter(const HelpTopic& topic, int skipped)
{
    if (!topic.text) return {};
    std::string_view text(reinterpret_cast<const char*>(topic.text));
    for (; skipped > 0 && !text.empty(); --skipped) {
        std::size_t end = text.find('\n');
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return text;
}

// The topic's lines from row 4 down, one row per line, shown or not, from line
// number `scrolled` (0: the first). The text does not wrap: a line is cut at
// the screen's right edge and the lines below the last row are left out.
void WriteTopicText(const HelpTopic& topic, int scrolled, int column, std::uint8_t colour, std::uint8_t highlight)
{
    std::string_view text = TextAfter(topic, scrolled);
    if (text.empty()) return;
    int cells = ScreenColumns() - column;
    for (int row = FirstTextRow; row < ScreenRows(); ++row) {
        std::size_t end = text.find('\n');
        String255 line;
        for (char c : text.substr(0, end)) {
            if (c != '\r') line.Append(c);
        }
        if (IsShownLine(line)) WriteMarkedText(column, row, colour, highlight, FitMarkedText(line, cells));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// The rows the topic's text takes, up to its last shown line.
int TextRows(const HelpTopic& topic)
{
    std::string_view text = TextAfter(topic, 0);
    int rows = 0;
    for (int index = 1; !text.empty(); ++index) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (IsShownLine(line)) rows = index;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return rows;
}

// The lines scrolled off the top after the wheel turned by steps (negative:
// up): 3 lines a step, down only until the last shown line is on the bottom
// row. A topic that fits the screen does not move.
int ScrolledAfter(const HelpTopic& topic, int scrolled, int steps)
{
    int most = std::max(TextRows(topic) - (ScreenRows() - FirstTextRow), 0);
    return std::clamp(scrolled + steps * WheelLines, 0, most);
}

// The right-hand side: the topic's title on row 2 and its text below.
void DrawTopic(const HelpTopic& topic, int scrolled, std::uint8_t colour, std::uint8_t highlight)
{
    int clearFrom = topicNameWidth + 4;
    int column = clearFrom + 1;
    for (int row = 1; row < ScreenRows(); ++row) ClearToRowEnd(clearFrom, row, colour);
    if (column >= ScreenColumns()) return;
    String255 title("~\t~ Help topic - ~");
    title.Append(TrimmedName(topic));
    title.Append('~');
    WriteMarkedText(column, 2, colour, highlight, FitMarkedText(title, ScreenColumns() - column));
    WriteTopicText(topic, scrolled, column, colour, highlight);
}

// The last row index of the outline.
int LastRow()
{
    int last = 0;
    for (const std::uint8_t* c = HelpTopicList; c && *c; ++c) last += *c == '\n';
    return last;
}

} // namespace

void ShowHelp(std::int16_t& topic, std::uint8_t listColour, std::uint8_t listHighlightColour,
              std::uint8_t textColour, std::uint8_t textHighlightColour)
{
    if (!HelpTopicList || ScreenRows() < SmallestScreenRows) return;
    HideCursor();
    std::int16_t highlighted = topic >= 0 && topic <= LastRow() ? topic : 0;
    int scrolled = 0; // lines of the shown topic above row 4
    for (;;) {
        const HelpTopic* shown = HelpTopicAt(topic);
        if (shown) {
            scrolled = ScrolledAfter(*shown, scrolled, 0); // the screen may have grown
            DrawTopic(*shown, scrolled, textColour, textHighlightColour);
        }
        int wheel = 0;
        std::uint16_t key = ListWindowBeside(0, 1, topicNameWidth + 4, ScreenRows() - 1, listColour,
                                             listHighlightColour, HelpTopicList, highlighted, wheel);
        if (key == KeyEsc || key == KeyBackspace) return;
        if (shown && wheel != 0) scrolled = ScrolledAfter(*shown, scrolled, wheel);
        if (key == KeyEnter || CharacterOf(key) == ' ') {
            topic = highlighted;
            scrolled = 0;
        }
    }
}

RedrawLevel CmdHelp(Editor& editor, KeyEvent&)
{
    const ScreenConfig& config = editor.screenConfig;
    ShowHelp(editor.helpTopic, config.helpListColour, config.helpListCurrentColour, config.helpTextColour,
             config.helpHighlightColour);
    FlushKeys();
    return FullScreen;
}
