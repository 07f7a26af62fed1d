#include "editing/edit_buffer.h"

#include "editing/window_lines.h"
#include "text/line_cells.h"
#include "text/line_store.h"

void ReplaceLine(EditWindow& window, LineHandle old, LineHandle now)
{
    if (now == 0) return;
    if (window.currentLine == old) window.currentLine = now;
    if (window.topLine == old) window.topLine = now;
    if (window.firstLine == old || LineIsFirst(now)) window.firstLine = now;
}

LineHandle StoreLineText(EditWindow& window, LineHandle line, std::string_view text)
{
    LineHandle now = LineSetText(line, text);
    ReplaceLine(window, line, now);
    return now != 0 ? now : line;
}

// Structural edits happen at the cursor line: the lines above it keep their
// numbers, so the numbering walks from there, not from the first line.
void RenumberLines(EditWindow& window) { window.lineCount = LineRenumberAfterEdit(window.currentLine); }

void CommitLineBuffer(EditWindow& w)
{
    if (!w.bufferDirty) return;
    StoreLineText(w, w.currentLine, w.lineBuffer);
    // A store that ran out of memory keeps the old text; the buffer then stays
    // dirty so that its edits are not taken for stored.
    if (LineGetText(w.currentLine).View() != w.lineBuffer.View()) return;
    w.modified = true;
    w.bufferDirty = false;
}

bool CommitBeforeLeaving(EditWindow& w)
{
    CommitLineBuffer(w);
    return !w.bufferDirty;
}

void LoadLineBuffer(EditWindow& w)
{
    w.lineBuffer = LineGetText(w.currentLine);
    if (LineCells(w) < w.scrollColumn) w.scrollColumn = 0;
}

int CursorCell(const EditWindow& w) { return CellOfColumn(w.textMode, w.lineBuffer.View(), w.cursorColumn); }

int LineCells(const EditWindow& w) { return CellOfColumn(w.textMode, w.lineBuffer.View(), w.lineBuffer.Length() + 1); }

bool IsWordSeparator(unsigned char c)
{
    if (c >= 128) return false; // national letters of the code page are word characters
    bool digit = c >= '0' && c <= '9';
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return !(digit || letter || c == '_');
}
