// The key that switches how the current window reads its bytes.
#pragma once

#include "shell/commands.h"

// Switches the current window between code page 437 and UTF-8. No byte of the
// text changes: the cursor goes to the start of the character it stands in and
// the view keeps the cursor line's text at its left edge as far as it can.
RedrawLevel CmdSwitchTextMode(Editor& editor, KeyEvent& event);
