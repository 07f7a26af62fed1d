// The edit buffer of the cursor line and the cursor movement primitives. Every
// routine works on the window it is given; the levels are NoRedraw when nothing
// changed, CurrentLine when only the cursor line or column changed, FullScreen
// when the cursor changed lines or the view moved.
#pragma once

#include "shell/commands.h"
#include "shell/editor.h"

// Stores lineBuffer into the line list when bufferDirty (and marks the window modified).
void CommitLineBuffer(EditWindow& window);
// Copies the text of currentLine into lineBuffer; a view scrolled past all of
// the line's cells goes back to the line's start.
void LoadLineBuffer(EditWindow& window);

// Screen cells of lineBuffer, counted from the line's start (not the view's):
// the cell the cursor stands on (0-based), and the cells the whole line takes.
// In a code page 437 window these are cursorColumn - 1 and the length.
int CursorCell(const EditWindow& window);
int LineCells(const EditWindow& window);

// False for digits, letters, '_' and bytes 128..255; true for every other byte.
bool IsWordSeparator(unsigned char c);

RedrawLevel MoveUp(EditWindow& window);
RedrawLevel MoveDown(EditWindow& window);
RedrawLevel MoveLeft(EditWindow& window);
RedrawLevel MoveRight(EditWindow& window);
RedrawLevel MoveHome(EditWindow& window);
RedrawLevel MoveEnd(EditWindow& window);
RedrawLevel MoveWordLeft(EditWindow& window);
RedrawLevel MoveWordRight(EditWindow& window);
RedrawLevel MovePageUp(EditWindow& window);
RedrawLevel MovePageDown(EditWindow& window);
