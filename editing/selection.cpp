// A selection runs from the anchor (a line number and a column, so that it
// survives the replacement of line records) to the cursor. The extent covers
// the characters from the earlier end up to but not including the later one.
#include "editing/selection.h"

#include "editing/edit_buffer.h"
#include "editing/window_lines.h"
#include "text/line_cells.h"
#include "text/line_store.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// The characters before 1-based column, and those from column to the end;
// columns outside the text are cut to it.
std::string_view Head(std::string_view text, int column)
{
    return text.substr(0, static_cast<std::size_t>(std::clamp(column - 1, 0, int(text.size()))));
}
std::string_view TailFrom(std::string_view text, int column)
{
    return text.substr(static_cast<std::size_t>(std::clamp(column - 1, 0, int(text.size()))));
}

void DeleteWithinLine(EditWindow& w, std::int32_t lineNumber, std::int16_t startColumn, std::int16_t endColumn)
{
    LineHandle line = LineFindNumber(w.firstLine, lineNumber);
    if (line == 0) return;
    String255 text = LineGetText(line);
    String255 kept = Head(text, startColumn);
    kept.Append(TailFrom(text, endColumn));
    w.currentLine = StoreLineText(w, line, kept);
    w.cursorColumn = startColumn;
}

// The lines between the ends go whole; the start line keeps its head, the end
// line its tail, and the two are joined when the result fits in a line.
void DeleteAcrossLines(EditWindow& w, std::int32_t startLine, std::int16_t startColumn, std::int32_t endLine,
                       std::int16_t endColumn)
{
    if (endLine != startLine + 1) {
        LineHandle first = LineDeleteRange(w.firstLine, startLine + 1, endLine - 1);
        if (first != 0) w.firstLine = first;
    }
    LineHandle line = LineFindNumber(w.firstLine, startLine);
    if (line == 0) return;
    bool wasLast = LineIsLast(line);
    String255 head = LineGetText(line);
    if (!head.Empty()) {
        head = Head(head, startColumn);
        line = StoreLineText(w, line, head);
    }
    w.cursorColumn = static_cast<std::int16_t>(head.Length() + 1);
    if (!wasLast) {
        LineHandle next = LineNext(line);
        String255 tail = LineGetText(next);
        if (!tail.Empty()) StoreLineText(w, next, TailFrom(tail, endColumn));
        if (LineHandle joined = LineJoinNext(line)) line = joined;
    }
    w.currentLine = line;
}

// The anchor keeps its line number and column while the text under it changes
// (blanks indented in, a line split above it). In a UTF-8 window the column may
// then fall inside a character: the selection takes that character's start.
std::int16_t AnchorColumn(const EditWindow& w)
{
    if (w.textMode != TextMode::Utf8) return w.anchorColumn;
    const LineHandle line = LineFindNumber(w.firstLine, w.anchorLine);
    if (line == 0) return w.anchorColumn;
    const std::string_view text = line == w.currentLine ? w.lineBuffer.View() : LineTextView(line);
    if (w.anchorColumn > static_cast<int>(text.size())) return w.anchorColumn;
    return static_cast<std::int16_t>(CharacterColumnAt(w.textMode, text, w.anchorColumn));
}

} // namespace

void BeginSelection(EditWindow& window)
{
    if (window.selecting) return;
    window.selecting = true;
    window.anchorColumn = window.cursorColumn;
    window.anchorLine = LineNumberOf(window.currentLine);
}

void SelectionBounds(EditWindow& window, std::int16_t& startColumn, std::int32_t& startLine, std::int16_t& endColumn,
                     std::int32_t& endLine)
{
    CommitLineBuffer(window);
    if (!window.selecting) return;
    startLine = window.anchorLine;
    startColumn = AnchorColumn(window);
    endLine = LineNumberOf(window.currentLine);
    endColumn = window.cursorColumn;
    if (startLine > endLine || (startLine == endLine && startColumn > endColumn)) {
        std::swap(startLine, endLine);
        std::swap(startColumn, endColumn);
    }
}

void DeleteSelection(Editor& editor)
{
    EditWindow& w = *editor.currentWindow;
    if (!w.selecting) return;
    std::int16_t startColumn = 0, endColumn = 0;
    std::int32_t startLine = 0, endLine = 0;
    SelectionBounds(w, startColumn, startLine, endColumn, endLine);
    if (w.bufferDirty) return; // the cursor line could not be stored: keep its edits and the selection
    if (startLine == endLine)
        DeleteWithinLine(w, startLine, startColumn, endColumn);
    else
        DeleteAcrossLines(w, startLine, startColumn, endLine, endColumn);
    if (LineIsFirst(w.currentLine)) w.firstLine = w.currentLine;
    // Lines above the cursor may have been released; the view normalisation
    // walks topLine back from the cursor line again, keeping cursorRow.
    w.topLine = w.currentLine;
    w.modified = true;
    w.selecting = false;
    LoadLineBuffer(*editor.currentWindow);
}
