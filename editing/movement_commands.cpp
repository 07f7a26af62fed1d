// The commands of the cursor keys. Their bindings drop an active selection, so
// none of them looks at one.
#include "editing/movement_commands.h"

#include "editing/edit_buffer.h"
#include "editing/window_lines.h"
#include "text/line_store.h"

// NoRedraw from here means that the cursor was already on the first line or that the edited line
// could not be stored.
RedrawLevel CmdUp(Editor& editor, KeyEvent&) { return MoveUp(*editor.currentWindow); }
RedrawLevel CmdDown(Editor& editor, KeyEvent&) { return MoveDown(*editor.currentWindow); }
RedrawLevel CmdLeft(Editor& editor, KeyEvent&) { return MoveLeft(*editor.currentWindow); }
RedrawLevel CmdRight(Editor& editor, KeyEvent&) { return MoveRight(*editor.currentWindow); }
RedrawLevel CmdPageUp(Editor& editor, KeyEvent&) { return MovePageUp(*editor.currentWindow); }
RedrawLevel CmdPageDown(Editor& editor, KeyEvent&) { return MovePageDown(*editor.currentWindow); }
RedrawLevel CmdHome(Editor& editor, KeyEvent&) { return MoveHome(*editor.currentWindow); }
RedrawLevel CmdEnd(Editor& editor, KeyEvent&) { return MoveEnd(*editor.currentWindow); }
RedrawLevel CmdWordLeft(Editor& editor, KeyEvent&) { return MoveWordLeft(*editor.currentWindow); }
RedrawLevel CmdWordRight(Editor& editor, KeyEvent&) { return MoveWordRight(*editor.currentWindow); }

RedrawLevel CmdFileStart(Editor& editor, KeyEvent&)
{
    EditWindow& w = *editor.currentWindow;
    // The commit comes before firstLine is read, since storing a line may replace its record, and
    // ReplaceLine then updates the window's handles. If the store fails, the cursor stays with the
    // unsaved edits.
    if (!CommitBeforeLeaving(*editor.currentWindow)) return NoRedraw;
    w.topLine = w.firstLine;
    w.currentLine = w.firstLine;
    w.cursorRow = 0;
    w.scrollColumn = 0;
    w.cursorColumn = 1;
    LoadLineBuffer(*editor.currentWindow);
    return FullScreen;
}

// Column 1 of the last line, with as many lines above it on screen as fit.
RedrawLevel CmdFileEnd(Editor& editor, KeyEvent&)
{
    EditWindow& w = *editor.currentWindow;
    if (!CommitBeforeLeaving(*editor.currentWindow)) return NoRedraw;
    while (!LineIsLast(w.currentLine)) w.currentLine = LineNext(w.currentLine);
    w.topLine = w.currentLine;
    w.cursorRow = 0;
    while (!LineIsFirst(w.topLine) && w.cursorRow < BottomRow(w)) {
        w.topLine = LinePrev(w.topLine);
        ++w.cursorRow;
    }
    w.scrollColumn = 0;
    w.cursorColumn = 1;
    LoadLineBuffer(*editor.currentWindow);
    return FullScreen;
}
