// The edit buffer of the cursor line and the cursor movement primitives. Every
// routine works on editor.currentWindow; the levels are NoRedraw when nothing
// changed, CurrentLine when only the cursor line or column changed, FullScreen
// when the cursor changed lines or the view moved.
#pragma once

#include "shell/commands.h"
#include "shell/editor.h"

// Stores lineBuffer into the line list when bufferDirty (and marks the window modified).
void CommitLineBuffer(Editor& editor);
// Copies the text of currentLine into lineBuffer.
void LoadLineBuffer(Editor& editor);

// False for digits, letters, '_' and bytes 128..255; true for every other byte.
bool IsWordSeparator(unsigned char c);

RedrawLevel MoveUp(Editor& editor);
RedrawLevel MoveDown(Editor& editor);
RedrawLevel MoveLeft(Editor& editor);
RedrawLevel MoveRight(Editor& editor);
RedrawLevel MoveHome(Editor& editor);
RedrawLevel MoveEnd(Editor& editor);
RedrawLevel MoveWordLeft(Editor& editor);
RedrawLevel MoveWordRight(Editor& editor);
RedrawLevel MovePageUp(Editor& editor);
RedrawLevel MovePageDown(Editor& editor);
