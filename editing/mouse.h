// What the mouse does in the editor's windows. The editor hears of the mouse
// through the driver's event word in the keyboard buffer (MouseKeyWord); the
// command bound to it reads the driver and acts as the movement and selection
// keys would, so a click or drag never changes the text.
#pragma once

#include "shell/commands.h"

// Resets the driver and asks it to wake the key wait on left presses and
// releases, motion with a button held and wheel turns.
void StartMouse();

RedrawLevel CmdMouse(Editor& editor, KeyEvent& event);
// Turns the terminal's mouse reporting off (its own selection works again) and on.
RedrawLevel CmdToggleMouse(Editor& editor, KeyEvent& event);
