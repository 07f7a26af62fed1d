// The Shift+movement commands: each anchors a selection at the cursor unless
// one is active, then moves the cursor end. Their bindings keep the selection.
#include "editing/selection.h"

#include "editing/edit_buffer.h"

#include <algorithm>

namespace {

// A movement that changes nothing still has the cursor line redrawn, so that
// a selection that has just begun is shown.
RedrawLevel ExtendSelection(Editor& editor, RedrawLevel (*move)(EditWindow&))
{
    BeginSelection(editor);
    return std::max(move(*editor.currentWindow), CurrentLine);
}

} // namespace

RedrawLevel CmdSelectUp(Editor& editor, KeyEvent&) { return ExtendSelection(editor, MoveUp); }
RedrawLevel CmdSelectDown(Editor& editor, KeyEvent&) { return ExtendSelection(editor, MoveDown); }
RedrawLevel CmdSelectLeft(Editor& editor, KeyEvent&) { return ExtendSelection(editor, MoveLeft); }
RedrawLevel CmdSelectRight(Editor& editor, KeyEvent&) { return ExtendSelection(editor, MoveRight); }
RedrawLevel CmdSelectPageUp(Editor& editor, KeyEvent&) { return ExtendSelection(editor, MovePageUp); }
RedrawLevel CmdSelectPageDown(Editor& editor, KeyEvent&) { return ExtendSelection(editor, MovePageDown); }
RedrawLevel CmdSelectHome(Editor& editor, KeyEvent&) { return ExtendSelection(editor, MoveHome); }
RedrawLevel CmdSelectEnd(Editor& editor, KeyEvent&) { return ExtendSelection(editor, MoveEnd); }

// The word commands pass the movement's level through.
RedrawLevel CmdSelectWordLeft(Editor& editor, KeyEvent&)
{
    BeginSelection(editor);
    return MoveWordLeft(*editor.currentWindow);
}

RedrawLevel CmdSelectWordRight(Editor& editor, KeyEvent&)
{
    BeginSelection(editor);
    return MoveWordRight(*editor.currentWindow);
}
