// Edit windows: one per open file, each with its own text, view, cursor and edit
// buffer. A new window goes to the head of the window list and becomes current;
// windows live until the program ends.
#pragma once

#include "shell/commands.h"
#include "shell/editor.h"

#include <cstdint>
#include <string_view>

// A new current window loaded from the named file. The window is made even when
// the file cannot be read (then with one empty line); error is its DOS code.
// Only when the heap cannot hold another window is none made (error 203).
void OpenFileWindow(Editor& editor, std::string_view name, std::uint16_t& error);
// A new current window with one empty line under the given name (none when
// the heap is exhausted).
void NewFileWindow(Editor& editor, std::string_view name);
// The initial view, flags, title, language and line count of a window whose
// fileName and firstLine are set.
void ResetWindowState(EditWindow& window);
// The title for a file name: the part after the last ':', '\' or '/'.
String255 WindowTitleOf(std::string_view name);

RedrawLevel CmdNextWindow(Editor& editor, KeyEvent& event); // F6
