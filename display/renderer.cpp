#include "display/renderer.h"

#include "console/text_screen.h"
#include "display/syntax_colouring.h"
#include "editing/selection.h"
#include "text/line_store.h"
#include "text/string_utils.h"

#include <algorithm>
#include <utility>

namespace {

struct SelectionEnds {
    std::int16_t startColumn = 0;
    std::int32_t startLine = 0;
    std::int16_t endColumn = 0;
    std::int32_t endLine = 0;
};

// The first cells characters of text (none for cells of 0 or less).
std::string_view CutToCells(std::string_view text, int cells)
{
    return text.substr(0, static_cast<std::size_t>(std::clamp<int>(cells, 0, static_cast<int>(text.size()))));
}

std::uint8_t* RowCells(int row) { return ShadowScreen() + static_cast<std::ptrdiff_t>(row) * RowBytes(); }

// Colours the selected cells of a text row that is not the cursor row.
void MarkSelectionOnRow(const EditWindow& w, int row, std::int32_t n, const SelectionEnds& s)
{
    const ScreenConfig& c = *w.config;
    if (n == s.startLine) {
        int x = std::max(s.startColumn - w.scrollColumn - 1, 0);
        if (x < c.width) SetCellColours(x, row, c.selectionColour, c.width - x);
    } else if (n == s.endLine && s.endColumn - 1 >= w.scrollColumn) {
        int k = std::min(s.endColumn - 1 - w.scrollColumn, int(c.width));
        SetCellColours(0, row, c.selectionColour, k);
    }
}

// The selected cells of the cursor row, as a start cell and a count (count <= 0: none).
std::pair<int, int> SelectionOnCursorRow(const EditWindow& w, std::int32_t n, const SelectionEnds& s)
{
    int scroll = w.scrollColumn, width = w.config->width;
    int x = 0, k = -1;
    if (s.startLine == n && s.endLine == n) {
        if (s.startColumn - 1 < scroll + width && s.endColumn - 1 >= scroll) {
            x = std::max(s.startColumn - 1, scroll);
            k = s.endColumn - x - 1;
            x -= scroll;
            if (x + k > width) k = width - x;
        }
    } else if (n == s.startLine) {
        if (s.startColumn - 1 < scroll + width) {
            x = std::max(s.startColumn - 1 - scroll, 0);
            k = width - x;
        }
    } else if (n == s.endLine) {
        if (s.endColumn - 1 > scroll) k = std::min(s.endColumn - 1 - scroll, width);
    }
    return {x, k};
}

} // namespace

String255 VisiblePart(const Editor& editor, std::string_view text)
{
    const EditWindow& w = *editor.currentWindow;
    std::size_t scroll = static_cast<std::size_t>(w.scrollColumn);
    if (text.size() < scroll) return {};
    return String255{text.substr(scroll, static_cast<std::size_t>(std::max<int>(w.config->width, 0)))};
}

void DrawTextArea(Editor& editor)
{
    SelectionEnds s;
    SelectionBounds(*editor.currentWindow, s.startColumn, s.startLine, s.endColumn, s.endLine);
    const EditWindow& w = *editor.currentWindow;
    const ScreenConfig& c = *w.config;
    LineHandle line = w.topLine;
    for (int row = 1; row <= c.height - 1; ++row) {
        if (!line) {
            ClearToRowEnd(0, row, c.textColour);
            continue;
        }
        std::int32_t n = LineNumberOf(line);
        bool inside = w.selecting && StrictlyBetween(n, s.startLine, s.endLine);
        std::uint8_t rowColour = inside ? c.selectionColour : c.textColour;
        ClearToRowEnd(0, row, rowColour);
        WriteText(0, row, rowColour, VisiblePart(editor, LineGetText(line)));
        if (w.selecting) MarkSelectionOnRow(w, row, n, s);
        HighlightRow(w.language, c.width, c.syntaxColour, c.textColour, RowCells(row));
        line = LineNext(line);
    }
}

void DrawCursorRow(Editor& editor)
{
    EditWindow& w = *editor.currentWindow;
    const ScreenConfig& c = *w.config;
    int row = w.cursorRow + 1;
    if (row >= c.height) return; // a screen of the status row alone has no text row
    ClearToRowEnd(0, row, c.textColour);
    SetCursorPos(w.cursorColumn - w.scrollColumn - 1, row);
    WriteText(0, row, c.textColour, VisiblePart(editor, w.lineBuffer));
    if (w.selecting) {
        SelectionEnds s;
        SelectionBounds(*editor.currentWindow, s.startColumn, s.startLine, s.endColumn, s.endLine);
        auto [x, k] = SelectionOnCursorRow(w, LineNumberOf(w.currentLine), s);
        if (k > 0) SetCellColours(x, row, c.selectionColour, k);
    }
    HighlightRow(w.language, c.width, c.syntaxColour, c.textColour, RowCells(row));
    MarkMatchingBracket(c.width, static_cast<std::int16_t>(w.cursorColumn - w.scrollColumn - 1), BracketMark,
                        RowCells(row));
}

void DrawStatusBar(Editor& editor)
{
    const EditWindow& w = *editor.currentWindow;
    const ScreenConfig& c = *w.config;
    if (!editor.statusMessage.Empty()) { // a notice, in the error box's colours
        ClearToRowEnd(0, 0, c.statusColour);
        WriteMarkedText(0, 0, c.statusColour, c.statusHighlightColour, editor.statusMessage.View());
        return;
    }
    String255 total = LongText(w.lineCount);
    String255 info = PadLeftTo(IntText(w.cursorColumn), 3);
    info.Append(' ');
    info.Append(PadLeftTo(LongText(LineNumberOf(w.currentLine)), total.Length()));
    info.Append('/');
    info.Append(total);
    info.Append(' ');
    info.Append(w.modified || w.bufferDirty ? '*' : ' ');
    info.Append(editor.insertMode ? 'I' : 'O');
    info.Append(' ');
    String255 name{" "};
    name.Append(StripBlanks(w.title));
    // The info block ends in the last column, or follows the name when both do
    // not fit; the row is blank between them. Placed by column rather than by
    // padding a string, so that it stands flush right on rows wider than 255.
    const int infoColumn = std::max(c.width - info.Length(), name.Length());
    ClearToRowEnd(0, 0, c.statusColour);
    // The bar never runs past its row: a title wider than the screen is cut.
    WriteText(0, 0, c.statusColour, CutToCells(name.View(), c.width));
    WriteText(infoColumn, 0, c.statusColour, CutToCells(info.View(), c.width - infoColumn));
}

void Redraw(Editor& editor, RedrawLevel level)
{
    if (level == NoRedraw) return;
    if (level >= FullScreen) DrawTextArea(editor);
    if (level >= CurrentLine) DrawCursorRow(editor);
    if (level >= StatusBar) DrawStatusBar(editor);
    if (editor.insertMode) SetCursorShape(startupCursorStart, startupCursorEnd);
    else SetCursorShape(0, startupCursorEnd);
    FlushScreen();
}
