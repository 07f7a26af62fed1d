#include "editing/text_mode_switch.h"

#include "shell/editor.h"
#include "text/line_cells.h"

#include <string_view>

namespace {

// The view's first cell in the units of the mode to: in code page 437 bytes,
// in UTF-8 cells. Taken on the cursor line; past its end each position is one
// cell in both modes.
int ScrollIn(TextMode to, std::string_view line, int scroll)
{
    const int length = static_cast<int>(line.size());
    if (to == TextMode::Utf8) {
        const int column = scroll + 1 <= length ? CharacterColumnAt(to, line, scroll + 1) : scroll + 1;
        return CellOfColumn(to, line, column);
    }
    const int lineCells = CellOfColumn(TextMode::Utf8, line, length + 1);
    const int column = scroll < lineCells ? ColumnOfCell(TextMode::Utf8, line, scroll)
                                          : length + 1 + scroll - lineCells;
    return column - 1;
}

} // namespace

RedrawLevel CmdSwitchTextMode(Editor& editor, KeyEvent&)
{
    EditWindow& w = *editor.currentWindow;
    const TextMode to = w.textMode == TextMode::Utf8 ? TextMode::Cp437 : TextMode::Utf8;
    const std::string_view line = w.lineBuffer.View();
    w.scrollColumn = static_cast<std::int16_t>(ScrollIn(to, line, w.scrollColumn));
    w.cursorColumn = static_cast<std::int16_t>(CharacterColumnAt(to, line, w.cursorColumn));
    w.textMode = to;
    return FullScreen;
}
