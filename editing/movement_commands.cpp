// The commands of the cursor keys. Their bindings drop an active selection, so
// none of them looks at one.
#include "editing/movement_commands.h"

#include "editing/edit_buffer.h"
#include "editing/window_lines.h"
#include "text/line_store.h"

RedrawLevel CmdUp(Editor& editor, KeyEvent&) { return MoveUp(editor); }
RedrawLevel CmdDown(Editor& editor, KeyEvent&) { return MoveDown(editor); }
RedrawLevel CmdLeft(Editor& editor, KeyEvent&) { return MoveLeft(editor); }
RedrawLevel CmdRight(Editor& editor, KeyEvent&) { return MoveRight(editor); }
RedrawLevel CmdPageUp(Editor& editor, KeyEvent&) { return MovePageUp(editor); }
RedrawLevel CmdPageDown(Editor& editor, KeyEvent&) { return MovePageDown(editor); }
RedrawLevel CmdHome(Editor& editor, KeyEvent&) { return MoveHome(editor); }
RedrawLevel CmdEnd(Editor& editor, KeyEvent&) { return MoveEnd(editor); }
RedrawLevel CmdWordLeft(Editor& editor, KeyEvent&) { return MoveWordLeft(editor); }
RedrawLevel CmdWordRight(Editor& editor, KeyEvent&) { return MoveWordRight(editor); }

RedrawLevel CmdFileStart(Editor& editor, KeyEvent&)
{
    EditWindow& w = *editor.currentWindow;
    if (!CommitBeforeLeaving(editor)) return NoRedraw;
    w.topLine = w.firstLine;
    w.currentLine = w.firstLine;
    w.cursorRow = 0;
    w.scrollColumn = 0;
    w.cursorColumn = 1;
    LoadLineBuffer(editor);
    return FullScreen;
}

// Column 1 of the last line, with as many lines above it on screen as fit.
RedrawLevel CmdFileEnd(Editor& editor, KeyEvent&)
{
    EditWindow& w = *editor.currentWindow;
    if (!CommitBeforeLeaving(editor)) return NoRedraw;
    // The last line is found by its number, which the line store knows
    // without walking the whole text.
    if (LineHandle last = LineFindNumber(w.firstLine, w.lineCount)) w.currentLine = last;
    while (!LineIsLast(w.currentLine)) w.currentLine = LineNext(w.currentLine);
    w.topLine = w.currentLine;
    w.cursorRow = 0;
    while (!LineIsFirst(w.topLine) && w.cursorRow < BottomRow(w)) {
        w.topLine = LinePrev(w.topLine);
        ++w.cursorRow;
    }
    w.scrollColumn = 0;
    w.cursorColumn = 1;
    LoadLineBuffer(editor);
    return FullScreen;
}
