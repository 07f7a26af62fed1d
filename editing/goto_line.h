// Go to a line number typed on the status row.
#pragma once

#include "shell/commands.h"

// Ctrl+L: asks for a line number from 1 to lineCount and makes that line the
// cursor line; cursorRow and cursorColumn stay for the view normalisation to fit.
// Esc, text that is not a number and numbers out of range change nothing.
RedrawLevel CmdGotoLine(Editor& editor, KeyEvent& event);
