#include "display/renderer.h"

#include "console/shadow_plane.h"
#include "console/text_screen.h"
#include "console/utf8_text.h"
#include "display/syntax_colouring.h"
#include "display/syntax_languages.h"
#include "editing/selection.h"
#include "text/line_cells.h"
#include "text/line_store.h"
#include "text/shown_names.h"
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

bool IsUtf8(const EditWindow& w) { return w.textMode == TextMode::Utf8; }

// Opens the status bar's info block of a UTF-8 window; a code page 437
// window's bar has none.
constexpr std::string_view Utf8WindowMark = "UTF-8 ";

// The code point plane values of a UTF-8 window's row for the colouring; none
// for a code page 437 window, whose rows are bytes alone.
const std::uint32_t* RowPlane(const EditWindow& w, int row)
{
    return IsUtf8(w) ? ShadowPlaneCells() + static_cast<std::ptrdiff_t>(row) * (RowBytes() / 2) : nullptr;
}

// Writes the visible part of a line's text on a row (bytes as glyphs, or in a
// UTF-8 window the characters from cell scrollColumn on), then blanks in that
// colour to the row's end: each cell is written once. The count of text cells.
int WriteRowText(const Editor& editor, int row, std::uint8_t colour, std::string_view text)
{
    const EditWindow& w = *editor.currentWindow;
    int cells;
    if (IsUtf8(w)) {
        cells = WriteUtf8Text(0, row, colour, InvalidByteColour, text, w.scrollColumn, w.config->width);
    } else {
        const std::string_view shown = VisiblePart(editor, text);
        WriteText(0, row, colour, shown);
        cells = static_cast<int>(shown.size());
    }
    ClearToRowEnd(cells, row, colour);
    return cells;
}

// The cells of a drawn row that its colouring needs: past its text a row
// holds blanks, which the colouring passes over, so the text and the blank
// after it (which ends the last word) are enough.
std::int16_t ColouredCells(const ScreenConfig& c, int textCells)
{
    return static_cast<std::int16_t>(std::min<int>(c.width, textCells + 1));
}

// The selection's ends as they stand on line n, whose text is given: columns
// count cells (+ 1) in a UTF-8 window, as scrollColumn does; a code page 437
// window's bytes are its cells.
SelectionEnds InCells(const EditWindow& w, const SelectionEnds& s, std::int32_t n, std::string_view text)
{
    if (!IsUtf8(w)) return s;
    auto cellColumn = [&](std::int16_t column) {
        return static_cast<std::int16_t>(CellOfColumn(TextMode::Utf8, text, column) + 1);
    };
    SelectionEnds cells = s;
    if (n == s.startLine) cells.startColumn = cellColumn(s.startColumn);
    if (n == s.endLine) cells.endColumn = cellColumn(s.endColumn);
    return cells;
}

// The column the status bar shows: in a UTF-8 window the characters before
// the cursor, plus one.
int ShownColumn(const EditWindow& w)
{
    if (!IsUtf8(w)) return w.cursorColumn;
    return CharactersBefore(TextMode::Utf8, w.lineBuffer.View(), w.cursorColumn) + 1;
}

// The cursor's cell on its row (0-based, after scrolling).
int CursorCell(const EditWindow& w)
{
    if (!IsUtf8(w)) return w.cursorColumn - w.scrollColumn - 1;
    return CellOfColumn(TextMode::Utf8, w.lineBuffer.View(), w.cursorColumn) - w.scrollColumn;
}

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

std::string_view VisiblePart(const Editor& editor, std::string_view text)
{
    const EditWindow& w = *editor.currentWindow;
    std::size_t scroll = static_cast<std::size_t>(w.scrollColumn);
    if (text.size() < scroll) return {};
    return text.substr(scroll, static_cast<std::size_t>(std::max<int>(w.config->width, 0)));
}

void DrawTextArea(Editor& editor)
{
    SelectionEnds s;
    SelectionBounds(*editor.currentWindow, s.startColumn, s.startLine, s.endColumn, s.endLine);
    const EditWindow& w = *editor.currentWindow;
    const ScreenConfig& c = *w.config;
    const SyntaxLanguage* language = FindLanguage(w.language);
    LineHandle line = w.topLine;
    for (int row = 1; row <= c.height - 1; ++row) {
        if (!line) {
            ClearToRowEnd(0, row, c.textColour);
            continue;
        }
        std::int32_t n = LineNumberOf(line);
        bool inside = w.selecting && StrictlyBetween(n, s.startLine, s.endLine);
        std::uint8_t rowColour = inside ? c.selectionColour : c.textColour;
        const std::string_view text = LineTextView(line);
        const int cells = WriteRowText(editor, row, rowColour, text);
        if (w.selecting) MarkSelectionOnRow(w, row, n, InCells(w, s, n, text));
        if (language)
            HighlightRow(*language, ColouredCells(c, cells), c.syntaxColour, c.textColour, RowCells(row),
                         RowPlane(w, row));
        line = LineNext(line);
    }
}

void DrawCursorRow(Editor& editor)
{
    EditWindow& w = *editor.currentWindow;
    const ScreenConfig& c = *w.config;
    int row = w.cursorRow + 1;
    if (row >= c.height) return; // a screen of the status row alone has no text row
    const int cursorCell = CursorCell(w);
    SetCursorPos(cursorCell, row);
    const int cells = WriteRowText(editor, row, c.textColour, w.lineBuffer.View());
    if (w.selecting) {
        SelectionEnds s;
        SelectionBounds(w, s.startColumn, s.startLine, s.endColumn, s.endLine);
        const std::int32_t n = LineNumberOf(w.currentLine);
        auto [x, k] = SelectionOnCursorRow(w, n, InCells(w, s, n, w.lineBuffer.View()));
        if (k > 0) SetCellColours(x, row, c.selectionColour, k);
    }
    HighlightRow(w.language, ColouredCells(c, cells), c.syntaxColour, c.textColour, RowCells(row), RowPlane(w, row));
    MarkMatchingBracket(c.width, static_cast<std::int16_t>(cursorCell), BracketMark, RowCells(row), RowPlane(w, row));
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
    String255 info = IsUtf8(w) ? String255{Utf8WindowMark} : String255{};
    info.Append(PadLeftTo(IntText(ShownColumn(w)), 3));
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
    const int infoColumn = std::max(c.width - info.Length(), NameCells(name.View()));
    ClearToRowEnd(0, 0, c.statusColour);
    // The bar never runs past its row: a title wider than the screen is cut.
    WriteName(0, 0, c.statusColour, name.View(), c.width);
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
