// Undo and redo. The main loop brackets every command with UndoBeforeCommand and
// UndoAfterCommand; a command that changed the text becomes one step of the
// window's history (text/undo_history.h), found by comparing the lines it may
// have touched before and after it ran. Recording only reads the text: the line
// store sees the same calls, in the same order, as without it.
#pragma once

#include "shell/commands.h"
#include "shell/editor.h"

// command is the one about to run for the key (nullptr: the key types itself).
void UndoBeforeCommand(Editor& editor, Command command);
void UndoAfterCommand(Editor& editor);
// A command about to change the text away from where the cursor stood when it
// began (a replacement at the match a search found) has its lines watched from
// the cursor now. Call it before the first change.
void UndoBeforeReplace(Editor& editor);

// The history gives its memory back when the heap is short (oldest steps of the
// current window first, then of the others) of editor. Start-up installs it.
void InstallUndoReclaimer(Editor& editor);

RedrawLevel CmdUndo(Editor& editor, KeyEvent& event);
RedrawLevel CmdRedo(Editor& editor, KeyEvent& event);
