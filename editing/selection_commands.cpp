// The Shift+movement commands: each anchors a selection at the cursor unless
// one is active, then moves the cursor end. Their bindings keep the selection.
#include "editing/selection.h"

#include "editing/edit_buffer.h"

#include <algorithm>

namespace {

// A movement that changes nothing still has the cursor line redrawn, so that
// a selection that has just begun is shown.
RedrawLevel ExtendSelection(EditWindow& window, RedrawLevel (*move)(EditWindow&))
{
    BeginSelection(window);
    return std::max(move(window), CurrentLine);
}

} // namespace

RedrawLevel CmdSelectUp(Editor& editor, KeyEvent&) { return ExtendSelection(*editor.currentWindow, MoveUp); }
RedrawLevel CmdSelectDown(Editor& editor, KeyEvent&) { return ExtendSelection(*editor.currentWindow, MoveDown); }
RedrawLevel CmdSelectLeft(Editor& editor, KeyEvent&) { return ExtendSelection(*editor.currentWindow, MoveLeft); }
RedrawLevel CmdSelectRight(Editor& editor, KeyEvent&) { return ExtendSelection(*editor.currentWindow, MoveRight); }
RedrawLevel CmdSelectPageUp(Editor& editor, KeyEvent&) { return ExtendSelection(*editor.currentWindow, MovePageUp); }
RedrawLevel CmdSelectPageDown(Editor& editor, KeyEvent&)
{
    return ExtendSelection(*editor.currentWindow, MovePageDown);
}
RedrawLevel CmdSelectHome(Editor& editor, KeyEvent&) { return ExtendSelection(*editor.currentWindow, MoveHome); }
RedrawLevel CmdSelectEnd(Editor& editor, KeyEvent&) { return ExtendSelection(*editor.currentWindow, MoveEnd); }

// The word commands pass the movement's level through.
RedrawLevel CmdSelectWordLeft(Editor& editor, KeyEvent&)
{
    BeginSelection(*editor.currentWindow);
    return MoveWordLeft(*editor.currentWindow);
}

RedrawLevel CmdSelectWordRight(Editor& editor, KeyEvent&)
{
    BeginSelection(*editor.currentWindow);
    return MoveWordRight(*editor.currentWindow);
}
