// What is saved when the session ends from outside (the terminal hung up, or a
// termination request came): every window with unsaved changes is written to a
// new emergency file, never over its own file.
#pragma once

#include "shell/editor.h"

// Commits each window's edit buffer and writes every window that is modified to
// NAME.save beside its file (NAME.save.1, NAME.save.2 ... when that exists); a
// window whose directory refuses goes to the current directory, then to the home
// directory. Writes nothing else, waits for no key and draws nothing.
void SaveWorkInEmergency(Editor& editor);
