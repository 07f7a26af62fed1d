// The one Editor of the program. Only start-up, the emergency save and the
// tests name it; every other routine gets the Editor (or the window) it works
// on as a parameter, so no helper reaches the global by mistake.
#pragma once

#include "shell/editor.h"

extern Editor editor;
