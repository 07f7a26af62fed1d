// Picking the current window from a list of every open window.
#pragma once

#include "shell/commands.h"
#include "shell/editor.h"

// The window list dialog: one row per window, most recently opened first, each a
// space, a heart (code 3) when the window has unsaved changes or a space, and the
// title. Enter or Space makes the highlighted window current; Esc leaves it as it was.
void ShowWindowList(Editor& editor);
// Alt+F6: commits the edit buffer and shows the window list. Always FullScreen.
RedrawLevel CmdWindowList(Editor& editor, KeyEvent& event);
