// Forward search from the cursor, with an optional replacement asked for match
// by match. The search text, its case setting and the replacement live in the
// Editor and are shared by all windows. There is no wrap-around.
#pragma once

#include "shell/commands.h"

#include <string_view>

// Ctrl+F (case-insensitive), Ctrl+Shift+F (case-sensitive; reads event.shift):
// asks for the search and replacement texts, then searches as Ctrl+K does. A
// selection within the cursor line becomes the proposed search text.
RedrawLevel CmdFind(Editor& editor, KeyEvent& event);
// Ctrl+K: the next match at or after the cursor. Without a replacement the
// cursor lands just past the match; with one, the match is shown selected and
// the user is asked once whether to replace it.
RedrawLevel CmdFindAgain(Editor& editor, KeyEvent& event);
