// The commands bound to the cursor keys.
#pragma once

#include "shell/commands.h"

RedrawLevel CmdUp(Editor& editor, KeyEvent& event);
RedrawLevel CmdDown(Editor& editor, KeyEvent& event);
RedrawLevel CmdLeft(Editor& editor, KeyEvent& event);
RedrawLevel CmdRight(Editor& editor, KeyEvent& event);
RedrawLevel CmdPageUp(Editor& editor, KeyEvent& event);
RedrawLevel CmdPageDown(Editor& editor, KeyEvent& event);
// Home and End stay on the cursor line, so unlike the moves to another line they need no commit of
// the line buffer.
RedrawLevel CmdHome(Editor& editor, KeyEvent& event);
RedrawLevel CmdEnd(Editor& editor, KeyEvent& event);
RedrawLevel CmdWordLeft(Editor& editor, KeyEvent& event);
RedrawLevel CmdWordRight(Editor& editor, KeyEvent& event);
// Returns NoRedraw with the cursor unmoved when the edited line cannot be stored.
RedrawLevel CmdFileStart(Editor& editor, KeyEvent& event);
RedrawLevel CmdFileEnd(Editor& editor, KeyEvent& event);
