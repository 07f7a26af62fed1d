#include "help/help_viewer.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "dialogs/list_window.h"
#include "help/help_topics.h"
#include "shell/editor.h"

#include <string_view>

namespace {

constexpr int FirstTextRow = 4;
constexpr int SmallestScreenRows = 4; // the outline's frame needs 3 rows below the status row

// Empty lines and lines with "/" first or second are never shown.
bool IsShownLine(std::string_view line)
{
    return !line.empty() && line[0] != '/' && (line.size() < 2 || line[1] != '/');
}

// The topic's lines from row 4 down, one row per line, shown or not. The text
// neither wraps nor scrolls: a line is cut at the screen's right edge and the
// lines below the last row are left out.
void WriteTopicText(const HelpTopic& topic, int column, std::uint8_t colour, std::uint8_t highlight)
{
    if (!topic.text) return;
    std::string_view text(reinterpret_cast<const char*>(topic.text));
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

// The right-hand side: the topic's title on row 2 and its text below.
void DrawTopic(const HelpTopic& topic, std::uint8_t colour, std::uint8_t highlight)
{
    int clearFrom = topicNameWidth + 4;
    int column = clearFrom + 1;
    for (int row = 1; row < ScreenRows(); ++row) ClearToRowEnd(clearFrom, row, colour);
    if (column >= ScreenColumns()) return;
    String255 title("~\t~ Help topic - ~");
    title.Append(TrimmedName(topic));
    title.Append('~');
    WriteMarkedText(column, 2, colour, highlight, FitMarkedText(title, ScreenColumns() - column));
    WriteTopicText(topic, column, colour, highlight);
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
    for (;;) {
        if (const HelpTopic* shown = HelpTopicAt(topic)) DrawTopic(*shown, textColour, textHighlightColour);
        std::uint16_t key = ListWindow(0, 1, topicNameWidth + 4, ScreenRows() - 1, listColour, listHighlightColour,
                                       HelpTopicList, highlighted);
        if (key == KeyEsc || key == KeyBackspace) return;
        if (key == KeyEnter || CharacterOf(key) == ' ') topic = highlighted;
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
