// Typing at the cursor, the insert/overwrite switch and the DOS screen.
#include "editing/text_entry.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "editing/selection.h"
#include "editing/window_lines.h"
#include "shell/editor.h"
#include "text/line_handle.h"

namespace {

// Puts c at the cursor by the typing rules; false when the line has no room
// for it.
bool PlaceCharacter(EditWindow& w, bool insertMode, char c)
{
    int length = w.lineBuffer.Length();
    bool room = w.lineBuffer.View().size() < MaxLineLength;
    if (w.cursorColumn == length + 1 && room) w.lineBuffer.Append(c);
    else if (insertMode && room) w.lineBuffer.Insert(w.cursorColumn, std::string_view(&c, 1));
    else if (!insertMode && w.cursorColumn <= length)
        w.lineBuffer.chars[static_cast<std::size_t>(w.cursorColumn - 1)] = c;
    else
        return false;
    return true;
}

} // namespace

RedrawLevel CmdTypeChar(Editor& editor, KeyEvent& event)
{
    EditWindow& w = *editor.currentWindow;
    // Ctrl and Alt combinations without a binding type nothing.
    unsigned char c = (event.ctrl || event.alt) ? 0 : CharacterOf(event.key);
    if (c < 32) return NoRedraw;
    bool removedSelection = w.selecting;
    if (removedSelection) {
        DeleteSelection(editor);
        RenumberLines(w);
    }
    if (!PlaceCharacter(w, editor.insertMode, static_cast<char>(c))) return removedSelection ? FullScreen : NoRedraw;
    w.bufferDirty = true;
    ++w.cursorColumn;
    return removedSelection ? FullScreen : CurrentLine;
}

RedrawLevel CmdToggleInsert(Editor& editor, KeyEvent&)
{
    editor.insertMode = !editor.insertMode;
    return CurrentLine;
}

// Shows the DOS screen that the main loop saved until a key is pressed; the
// key is consumed and not executed. The screen is saved again so that the
// main loop can give it back at its end.
RedrawLevel CmdUserScreen(Editor&, KeyEvent&)
{
    RestoreUserScreen();
    WaitForAnyKey();
    SaveUserScreen();
    return FullScreen;
}
