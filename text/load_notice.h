// The notice shown once over a window whose load changed its text (lines cut
// to 255 characters, TABs made blanks) or found NUL bytes, so that no save
// changes a file without the user having been told.
#pragma once

#include "shell/editor.h"

// Shows the notice of every window that still has one (its loadNotice), in
// window order, each over its own window's text and naming its file, until a
// key; the current window stays current. The main loop calls it once the DOS
// screen is saved, and so does F3 after opening a window.
void ShowPendingLoadNotices(Editor& editor);
