// The question before a save writes a window whose load cut lines back to its
// own file: that save loses the ends of those lines for good.
#pragma once

#include "shell/editor.h"

// Asks on the status row, naming the window's file; true for Yes (Y, Enter),
// false for No (N, Esc).
bool AskToSaveCutLines(const Editor& editor, const EditWindow& window);
