// The main loop: wait for a key, run its command, bring the view back into a
// consistent state and redraw as much as the commands asked for.
#pragma once

#include "shell/commands.h"
#include "shell/editor.h"

// Waits for a key and reads the modifiers at the moment it is taken out.
void ReadKeyEvent(KeyEvent& event);
// Runs one key through the binding list (or types it) and normalises the view.
RedrawLevel DispatchKey(Editor& editor, KeyEvent& event);
// Recomputes topLine from currentLine and cursorRow and clamps the cursor and the
// horizontal scroll; FullScreen when the view had to scroll sideways.
RedrawLevel NormaliseView(Editor& editor, RedrawLevel level);
// Takes over a change of the BIOS screen size (a resized terminal); true when
// the size changed.
bool FollowScreenSize(Editor& editor);
// Takes over a new screen size and draws the editor's own picture (text area,
// cursor row, status bar) into the ShadowScreen without showing it: what lies
// under a dialog that waits while the terminal changes size.
void RepaintEditorScreen(Editor& editor);
// Runs until a command returns Quit; the DOS screen is saved at the start and
// given back at the end.
void RunMainLoop(Editor& editor);
