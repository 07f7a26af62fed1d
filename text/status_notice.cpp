#include "text/status_notice.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "dialogs/status_message.h"
#include "text/shown_names.h"

#include <algorithm>

namespace {

constexpr std::string_view Ellipsis = "...";
// A name shortened below this many cells no longer says which file it is; a
// shorter wording leaves more room for it.
constexpr int FewestNameCells = 10;

int MarkedCells(std::string_view marked)
{
    return static_cast<int>(marked.size() - static_cast<std::size_t>(std::count(marked.begin(), marked.end(), '~')));
}

// The end of name in at most cells cells, behind "..." when it had to be cut.
std::string ShortenedName(std::string_view name, int cells)
{
    const int room = std::max(cells, 0);
    if (NameCells(name) <= room) return std::string(name);
    const int ellipsis = static_cast<int>(Ellipsis.size());
    if (room <= ellipsis) return std::string(name.substr(NameTailStart(name, room)));
    return std::string(Ellipsis) + std::string(name.substr(NameTailStart(name, room - ellipsis)));
}

// Cells the wording leaves for the name on a row of columns cells.
int NameRoom(const NamedWording& wording, int columns)
{
    return columns - MarkedCells(wording.before) - MarkedCells(wording.after);
}

const NamedWording& WordingThatFits(std::string_view name, std::span<const NamedWording> wordings, int columns)
{
    const int needed = std::min(NameCells(name), FewestNameCells);
    for (const NamedWording& wording : wordings)
        if (NameRoom(wording, columns) >= needed) return wording;
    return wordings.back();
}

} // namespace

void AppendMarkedCount(std::string& text, std::uint64_t count, CountUnit unit)
{
    if (count == 0) return;
    if (!text.empty()) text += ", ";
    text += '~';
    text += std::to_string(count);
    text += '~';
    text += count == 1 ? unit.one : unit.many;
}

void DrawNamedStatusText(const void* context)
{
    const auto& [editor, name, wordings] = *static_cast<const NamedStatusText*>(context);
    const ScreenConfig& config = *editor->currentWindow->config;
    const int columns = ScreenColumns();
    const NamedWording& wording = WordingThatFits(name, wordings, columns);
    ClearToRowEnd(0, 0, config.statusColour);
    const std::string_view before = FitMarkedText(wording.before, columns);
    WriteMarkedText(0, 0, config.statusColour, config.statusHighlightColour, before);
    int x = MarkedCells(before);
    // Where no wording fits, the name still shows as much as it would at the
    // least, and the end of the text goes.
    const int nameCells = std::max(NameRoom(wording, columns), FewestNameCells);
    const std::string shownName = ShortenedName(name, std::min(nameCells, columns - x));
    x += WriteName(x, 0, config.statusColour, shownName, columns - x);
    WriteMarkedText(x, 0, config.statusColour, config.statusHighlightColour,
                    FitMarkedText(wording.after, columns - x));
}

StatusRowText NamedStatusTextOf(const NamedStatusText& named) { return {DrawNamedStatusText, &named}; }

void ShowNamedNotice(const Editor& editor, std::string_view name, std::span<const NamedWording> wordings)
{
    const NamedStatusText text{&editor, name, wordings};
    ShowNotice(NamedStatusTextOf(text));
}
