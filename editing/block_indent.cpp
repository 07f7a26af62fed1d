// Tab and Shift+Tab: indent or unindent by tabSize blanks, at the cursor or
// over every line that a selection touches.
#include "editing/text_entry.h"

#include "editing/edit_buffer.h"
#include "editing/selection.h"
#include "editing/window_lines.h"
#include "text/line_store.h"

namespace {

// Changes the text of one line and tells whether it changed.
using LineRewrite = bool (*)(String255& text, int tabSize);

bool IndentText(String255& text, int tabSize)
{
    int added = 0;
    for (; added < tabSize && !text.Full(); ++added) text.Insert(1, " ");
    return added > 0;
}

bool UnindentText(String255& text, int tabSize)
{
    int removed = 0;
    for (; removed < tabSize && !text.Empty() && text.At(1) == ' '; ++removed) text.Delete(1, 1);
    return removed > 0;
}

// Rewrites every selected line; a selection that ends at column 1 of a line
// does not touch that line. The selection stays, its columns unchanged.
RedrawLevel RewriteSelectedLines(Editor& editor, LineRewrite rewrite)
{
    EditWindow& w = *editor.currentWindow;
    std::int16_t startColumn = 0, endColumn = 0;
    std::int32_t startLine = 0, endLine = 0;
    SelectionBounds(w, startColumn, startLine, endColumn, endLine);
    if (w.bufferDirty) return NoRedraw; // the cursor line could not be stored
    if (endColumn == 1) --endLine;
    // The lines are walked in order from the first: finding each by its number
    // would walk the list once per line.
    LineHandle line = LineFindNumber(w.firstLine, startLine);
    for (std::int32_t n = startLine; n <= endLine && line != 0; ++n, line = LineNext(line)) {
        String255 text = LineGetText(line);
        if (rewrite(text, w.config->tabSize)) w.modified = true;
        line = StoreLineText(w, line, text);
    }
    LoadLineBuffer(*editor.currentWindow);
    return FullScreen;
}

} // namespace

// Without a selection: tabSize blanks typed at the cursor by the typing rules
// (so overwrite mode replaces characters), not a step to a tab stop.
RedrawLevel CmdTab(Editor& editor, KeyEvent&)
{
    EditWindow& w = *editor.currentWindow;
    if (w.selecting) return RewriteSelectedLines(editor, IndentText);
    KeyEvent blank{' ', 0, 0, 0};
    for (int n = 0; n < w.config->tabSize; ++n) CmdTypeChar(editor, blank);
    w.bufferDirty = true;
    return CurrentLine;
}

// Without a selection: the cursor line loses up to tabSize leading blanks,
// wherever the cursor is on it.
RedrawLevel CmdShiftTab(Editor& editor, KeyEvent&)
{
    EditWindow& w = *editor.currentWindow;
    if (w.selecting) return RewriteSelectedLines(editor, UnindentText);
    for (int n = w.config->tabSize; n > 0 && !w.lineBuffer.Empty() && w.lineBuffer.At(1) == ' '; --n) {
        w.lineBuffer.Delete(1, 1);
        w.bufferDirty = true;
        if (w.cursorColumn != 1) --w.cursorColumn;
    }
    return CurrentLine;
}
