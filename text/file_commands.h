// The commands that move text between windows and files. Their questions,
// prompts and progress messages use the status row (screen row 0).
#pragma once

#include "shell/commands.h"
#include "shell/editor.h"


// Esc: asks about every modified window, most recently opened first. Quit when
// the editor may end; FullScreen after a cancel or a failed save.
RedrawLevel CmdQuit(Editor& editor, KeyEvent& event);
// F2, Ctrl+S: writes the current window's file, modified or not. With shift set
// (Ctrl+Shift+S): writes every modified window, going on after a failure.
// Always CurrentLine.
RedrawLevel CmdSave(Editor& editor, KeyEvent& event);
// Shift+F2: writes the current window under a name typed into the prompt; on
// success the window takes that name and title (its language stays). Esc or an
// empty name changes nothing. Always CurrentLine.
RedrawLevel CmdSaveAs(Editor& editor, KeyEvent& event);
// F3: opens the typed name in a new current window (an empty one when it cannot
// be read, after the error box). FullScreen then; CurrentLine after Esc or an
// empty name.
RedrawLevel CmdLoadFile(Editor& editor, KeyEvent& event);

