// The mouse in the text area and on the status bar. A press places the cursor
// (with Shift it extends the selection), motion with the left button held
// selects from the press, a second press on the same cell soon after the first
// selects the word there, and the wheel scrolls the view.
#include "editing/mouse.h"

#include "console/mouse_clicks.h"
#include "editing/edit_buffer.h"
#include "editing/selection.h"
#include "editing/window_lines.h"
#include "platform/mouse.h"
#include "platform/mouse_report.h"
#include "text/edit_windows.h"
#include "text/line_cells.h"
#include "text/line_store.h"
#include "text/shown_names.h"
#include "text/string_utils.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr int WheelLines = 3;
using Cell = MouseCell;

// What the driver's reports have meant so far.
struct MouseState {
    bool reporting = true; // the terminal reports the mouse
    bool dragging = false; // the left button went down in the text area and is held
    ClickMemory lastPress;
};

MouseState state;

// Moves the cursor to the position the keys would give for a text cell: the
// line shown on that row (the last line below the text), the character on that
// cell (the start of a wide one), the column cut back to just past the line's end.
RedrawLevel PlaceCursor(EditWindow& w, Cell cell)
{
    LineHandle line = w.topLine;
    int row = 0;
    while (row < cell.row - 1 && !LineIsLast(line)) {
        line = LineNext(line);
        ++row;
    }
    RedrawLevel level = CurrentLine;
    if (line != w.currentLine) {
        if (!CommitBeforeLeaving(w)) return NoRedraw;
        w.currentLine = line;
        LoadLineBuffer(w);
        level = FullScreen;
    }
    w.cursorRow = static_cast<std::int16_t>(row);
    w.cursorColumn = static_cast<std::int16_t>(
        ColumnOfCell(w.textMode, w.lineBuffer.View(), w.scrollColumn + cell.column));
    return level;
}

// Some line lies below the bottom text row. As with the keys, the view goes
// down only until the last line shows on the bottom row.
bool TextBelowView(const EditWindow& w)
{
    LineHandle line = w.topLine;
    for (int row = 0; row < BottomRow(w); ++row) {
        if (LineIsLast(line)) return false;
        line = LineNext(line);
    }
    return !LineIsLast(line);
}

// Scrolls the view by lines (negative: up), the cursor staying on its line
// while that line stays in view and moving with the view otherwise.
RedrawLevel ScrollView(EditWindow& w, int lines)
{
    int moved = 0;
    for (; lines < 0 && !LineIsFirst(w.topLine); ++lines, --moved) w.topLine = LinePrev(w.topLine);
    for (; lines > 0 && TextBelowView(w); --lines, ++moved) w.topLine = LineNext(w.topLine);
    if (moved == 0) return NoRedraw;
    int row = w.cursorRow - moved;
    int target = std::clamp(row, 0, static_cast<int>(BottomRow(w)));
    if (row == target) {
        w.cursorRow = static_cast<std::int16_t>(row);
        return FullScreen;
    }
    // The cursor line left the view: the cursor takes the line at the edge.
    if (!CommitBeforeLeaving(w)) return NoRedraw;
    const int cursorCell = CursorCell(w);
    LineHandle line = w.topLine;
    for (int i = 0; i < target && !LineIsLast(line); ++i) line = LineNext(line);
    w.currentLine = line;
    LoadLineBuffer(w);
    w.cursorRow = static_cast<std::int16_t>(target);
    w.cursorColumn = static_cast<std::int16_t>(ColumnOfCell(w.textMode, w.lineBuffer.View(), cursorCell));
    return FullScreen;
}

// The lines a wheel turn of steps scrolls. A selection is never changed by
// the wheel alone: while one is active and no drag holds the button, the view
// goes only as far as the cursor, the selection's moving end, stays in view.
// A drag moves that end to the pointer's cell after the scroll, as it would
// for a step of the pointer.
int WheelScrollLines(const EditWindow& w, int steps)
{
    int lines = steps * WheelLines;
    if (!w.selecting || state.dragging) return lines;
    return std::clamp(lines, w.cursorRow - static_cast<int>(BottomRow(w)), static_cast<int>(w.cursorRow));
}

// The word under the cursor becomes the selection; blanks and other
// separators select nothing.
RedrawLevel SelectWord(Editor& editor)
{
    EditWindow& w = *editor.currentWindow;
    const std::string_view line = w.lineBuffer.View();
    auto isWord = [&w](int column) {
        return column >= 1 && column <= w.lineBuffer.Length() && !IsWordSeparator(w.lineBuffer.At(column));
    };
    if (!isWord(w.cursorColumn)) return CurrentLine;
    // Whole characters only: a character's class is that of its first byte.
    int start = w.cursorColumn, end = w.cursorColumn;
    while (start > 1 && isWord(PreviousColumn(w.textMode, line, start)))
        start = PreviousColumn(w.textMode, line, start);
    while (isWord(end)) end = NextColumn(w.textMode, line, end);
    w.cursorColumn = static_cast<std::int16_t>(start);
    BeginSelection(w);
    w.cursorColumn = static_cast<std::int16_t>(end);
    return CurrentLine;
}

bool DropSelection(EditWindow& w)
{
    bool had = w.selecting;
    w.selecting = false;
    return had;
}

RedrawLevel PressInText(Editor& editor, Cell cell, bool shift)
{
    EditWindow& w = *editor.currentWindow;
    bool again = IsDoubleClick(state.lastPress, cell);
    if (shift) {
        BeginSelection(w);
        state.dragging = true;
        return std::max(PlaceCursor(w, cell), CurrentLine);
    }
    RedrawLevel level = DropSelection(w) ? FullScreen : CurrentLine;
    level = std::max(level, PlaceCursor(w, cell));
    if (again) {
        state.dragging = false;
        return std::max(level, SelectWord(editor));
    }
    state.dragging = true;
    return level;
}

// Where a cell of the cursor's row stands for the cursor: in a UTF-8 window the
// first cell of the character on it, so that both cells of a wide character
// are the one place. Other rows and the cells past the line stay as they are.
Cell CursorPlaceOf(const EditWindow& w, Cell cell)
{
    const int lineCell = w.scrollColumn + cell.column;
    if (w.textMode == TextMode::Cp437 || cell.row != w.cursorRow + 1 || lineCell >= LineCells(w)) return cell;
    const int column = ColumnOfCell(w.textMode, w.lineBuffer.View(), lineCell);
    cell.column = CellOfColumn(w.textMode, w.lineBuffer.View(), column) - w.scrollColumn;
    return cell;
}

// A drag step (or the release that ends the drag): the selection runs from
// the press to the cell. A step on the status row, above the text, scrolls
// the view a line up first, and a further step on the bottom text row scrolls
// it a line down.
RedrawLevel DragTo(Editor& editor, Cell cell, bool step)
{
    EditWindow& w = *editor.currentWindow;
    RedrawLevel level = NoRedraw;
    if (cell.row < 1) {
        if (step) level = ScrollView(w, -1);
        cell.row = 1;
    } else if (step && cell.row - 1 >= BottomRow(w) && w.cursorRow == BottomRow(w)) {
        level = ScrollView(w, 1);
    }
    Cell now{CursorCell(w) - w.scrollColumn, w.cursorRow + 1};
    if (CursorPlaceOf(w, cell) == now && level == NoRedraw) return NoRedraw;
    BeginSelection(w);
    return std::max({level, PlaceCursor(w, cell), CurrentLine});
}

// The title at the left of the status bar, with the blank before it.
bool OnTitle(const EditWindow& w, Cell cell)
{
    return cell.row == 0 && cell.column <= NameCells(StripBlanks(w.title).View());
}

} // namespace

void StartMouse()
{
    MouseReset();
    MouseSetEventMask(MouseEventMoved | MouseEventLeftPressed | MouseEventLeftReleased | MouseEventWheel);
    state = {};
}

RedrawLevel CmdMouse(Editor& editor, KeyEvent& event)
{
    EditWindow& w = *editor.currentWindow;
    MousePosition position = MouseReadPosition();
    MouseButtonEvents presses = MouseReadPresses(MouseLeftButton);
    MouseButtonEvents releases = MouseReadReleases(MouseLeftButton);
    RedrawLevel level = NoRedraw;
    if (position.wheel != 0) level = ScrollView(w, WheelScrollLines(w, position.wheel));
    if (presses.count > 0) {
        Cell cell = MouseCellAt(presses.x, presses.y);
        state.dragging = false;
        if (OnTitle(w, cell)) return CmdNextWindow(editor, event);
        if (cell.row == 0) return level;
        level = std::max(level, PressInText(editor, cell, event.shift != 0));
    }
    if (!state.dragging) return level;
    bool held = (position.buttons & MouseLeftDown) != 0;
    if (held) level = std::max(level, DragTo(editor, MouseCellAt(position.x, position.y), true));
    else if (releases.count > 0) level = std::max(level, DragTo(editor, MouseCellAt(releases.x, releases.y), false));
    state.dragging = held;
    return level;
}

// The status row tells which way it went, until the next key.
RedrawLevel CmdToggleMouse(Editor& editor, KeyEvent&)
{
    state.dragging = false;
    state.reporting = !state.reporting;
    if (state.reporting) MouseEnableDriver();
    else MouseDisableDriver();
    editor.statusMessage = std::string_view(state.reporting ? " ~Mouse on" : " ~Mouse off~: the terminal selects");
    return StatusBar;
}
