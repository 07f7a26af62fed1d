// The cursor primitives. Each keeps currentLine, cursorRow and cursorColumn
// right and leaves topLine and scrollColumn to the view normalisation that
// follows every command, except where a primitive moves the view itself.
#include "editing/edit_buffer.h"

#include "editing/window_lines.h"
#include "text/line_cells.h"
#include "text/line_store.h"

#include <algorithm>

namespace {

// The cursor stands on a character or just past the end; the class of that
// position decides where a word step stops.
bool SeparatorAtCursor(const EditWindow& w) { return IsWordSeparator(w.lineBuffer.At(w.cursorColumn)); }

// One character to the right or left of the cursor, within the line.
std::int16_t ColumnAfterCursor(const EditWindow& w)
{
    return static_cast<std::int16_t>(NextColumn(w.textMode, w.lineBuffer.View(), w.cursorColumn));
}
std::int16_t ColumnBeforeCursor(const EditWindow& w)
{
    return static_cast<std::int16_t>(PreviousColumn(w.textMode, w.lineBuffer.View(), w.cursorColumn));
}

// After a step to the line above or below, the cursor takes the character on
// the screen cell it stood on. In a code page 437 window cells are columns:
// the column stays as it was, and the view normalisation clamps it.
void KeepCursorCell(EditWindow& w, int cell)
{
    if (w.textMode == TextMode::Cp437) return;
    w.cursorColumn = static_cast<std::int16_t>(ColumnOfCell(w.textMode, w.lineBuffer.View(), cell));
}

} // namespace

RedrawLevel MoveHome(EditWindow& w)
{
    w.cursorColumn = 1;
    if (w.scrollColumn == 0) return CurrentLine;
    w.scrollColumn = 0;
    return FullScreen;
}

RedrawLevel MoveEnd(EditWindow& w)
{
    w.cursorColumn = static_cast<std::int16_t>(w.lineBuffer.Length() + 1);
    return CurrentLine;
}

// The column is kept; the view normalisation clamps it to the shorter line.
RedrawLevel MoveUp(EditWindow& w)
{
    if (LineIsFirst(w.currentLine)) return NoRedraw;
    if (!CommitBeforeLeaving(w)) return NoRedraw;
    const int cell = CursorCell(w);
    w.currentLine = LinePrev(w.currentLine);
    if (w.cursorRow > 0)
        --w.cursorRow;
    else
        w.topLine = w.currentLine; // on the top row the view scrolls by one line
    LoadLineBuffer(w);
    KeepCursorCell(w, cell);
    return FullScreen;
}

// There is no goal column: a column cut back on a short line stays cut back.
RedrawLevel MoveDown(EditWindow& w)
{
    if (LineIsLast(w.currentLine)) return NoRedraw;
    if (!CommitBeforeLeaving(w)) return NoRedraw;
    const int cell = CursorCell(w);
    if (w.cursorRow == BottomRow(w))
        w.topLine = LineNext(w.topLine);
    else
        ++w.cursorRow;
    w.currentLine = LineNext(w.currentLine);
    LoadLineBuffer(w);
    KeepCursorCell(w, cell);
    if (w.lineBuffer.Length() + 1 < w.cursorColumn) MoveEnd(w);
    return FullScreen;
}

RedrawLevel MoveLeft(EditWindow& w)
{
    if (w.cursorColumn != 1) {
        w.cursorColumn = ColumnBeforeCursor(w);
        return CurrentLine;
    }
    if (LineIsFirst(w.currentLine)) return NoRedraw;
    RedrawLevel up = MoveUp(w);
    if (up == NoRedraw) return NoRedraw; // the line could not be stored
    return std::max(up, MoveEnd(w));
}

RedrawLevel MoveRight(EditWindow& w)
{
    if (w.lineBuffer.Length() >= w.cursorColumn) {
        w.cursorColumn = ColumnAfterCursor(w);
        return CurrentLine;
    }
    if (LineIsLast(w.currentLine)) return NoRedraw;
    if (!CommitBeforeLeaving(w)) return NoRedraw;
    w.cursorColumn = 1;
    w.scrollColumn = 0;
    return MoveDown(w);
}

// Stops on the last character of the run before the one the cursor is in, or
// at column 1; at column 1 it goes to the end of the line above.
RedrawLevel MoveWordLeft(EditWindow& w)
{
    if (w.cursorColumn == 1) {
        if (LineIsFirst(w.currentLine)) return NoRedraw;
        if (!CommitBeforeLeaving(w)) return NoRedraw;
        w.currentLine = LinePrev(w.currentLine);
        LoadLineBuffer(w);
        w.cursorColumn = static_cast<std::int16_t>(w.lineBuffer.Length() + 1);
        if (w.cursorRow > 0) --w.cursorRow; // on the top row the view scrolls instead
        return FullScreen;
    }
    if (w.cursorColumn > w.lineBuffer.Length())
        w.cursorColumn = static_cast<std::int16_t>(
            PreviousColumn(w.textMode, w.lineBuffer.View(), w.lineBuffer.Length() + 1)); // the last character
    bool separator = SeparatorAtCursor(w);
    while (w.cursorColumn > 1 && SeparatorAtCursor(w) == separator) w.cursorColumn = ColumnBeforeCursor(w);
    return CurrentLine;
}

// Stops on the first character of the next run, or just past the end of the
// line; from there it goes to column 1 of the next line. Not the mirror image
// of MoveWordLeft.
RedrawLevel MoveWordRight(EditWindow& w)
{
    int end = w.lineBuffer.Length() + 1;
    if (w.cursorColumn >= end) {
        if (LineIsLast(w.currentLine)) return NoRedraw;
        if (!CommitBeforeLeaving(w)) return NoRedraw;
        w.currentLine = LineNext(w.currentLine);
        LoadLineBuffer(w);
        w.cursorColumn = 1;
        if (w.cursorRow != BottomRow(w)) ++w.cursorRow; // on the bottom row the view scrolls instead
        return FullScreen;
    }
    bool separator = SeparatorAtCursor(w);
    while (w.cursorColumn < end && SeparatorAtCursor(w) == separator) w.cursorColumn = ColumnAfterCursor(w);
    return CurrentLine;
}

// First to the top left of the view, then by whole pages.
RedrawLevel MovePageUp(EditWindow& w)
{
    if (!CommitBeforeLeaving(w)) return NoRedraw;
    if (w.scrollColumn != 0 || w.cursorRow != 0 || w.cursorColumn != 1) {
        while (w.cursorRow != 0 && !LineIsFirst(w.currentLine)) {
            w.currentLine = LinePrev(w.currentLine);
            --w.cursorRow;
        }
        w.scrollColumn = 0;
        w.cursorColumn = 1;
    } else {
        for (int n = PageLines(w); n != 0 && !LineIsFirst(w.topLine); --n) w.topLine = LinePrev(w.topLine);
        w.cursorRow = 0;
        w.currentLine = w.topLine;
    }
    LoadLineBuffer(w);
    return FullScreen;
}

// First to the bottom left of the view (or the last line), then by whole pages
// with the cursor staying on the bottom row.
RedrawLevel MovePageDown(EditWindow& w)
{
    if (!CommitBeforeLeaving(w)) return NoRedraw;
    if (w.scrollColumn != 0 || w.cursorRow != BottomRow(w) || w.cursorColumn != 1) {
        while (w.cursorRow != BottomRow(w) && !LineIsLast(w.currentLine)) {
            w.currentLine = LineNext(w.currentLine);
            ++w.cursorRow;
        }
        w.scrollColumn = 0;
        w.cursorColumn = 1;
    } else {
        for (int n = PageLines(w); n != 0 && !LineIsLast(w.currentLine); --n) {
            w.topLine = LineNext(w.topLine);
            w.currentLine = LineNext(w.currentLine);
        }
    }
    LoadLineBuffer(w);
    return FullScreen;
}
