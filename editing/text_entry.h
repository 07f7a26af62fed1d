// Typing and line editing at the cursor, and the DOS screen on Alt+F5.
#pragma once

#include "shell/commands.h"

RedrawLevel CmdTypeChar(Editor& editor, KeyEvent& event); // every key without a binding
RedrawLevel CmdToggleInsert(Editor& editor, KeyEvent& event);
RedrawLevel CmdEnter(Editor& editor, KeyEvent& event);
RedrawLevel CmdBackspace(Editor& editor, KeyEvent& event);
RedrawLevel CmdDelete(Editor& editor, KeyEvent& event);
RedrawLevel CmdTab(Editor& editor, KeyEvent& event);
RedrawLevel CmdShiftTab(Editor& editor, KeyEvent& event);
RedrawLevel CmdUserScreen(Editor& editor, KeyEvent& event);
