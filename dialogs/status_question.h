// A text question on the status row: the prompt at column 0 of row 0 and an
// input field right after it. Used by the file, clipboard-file, search and
// go-to-line commands.
#pragma once

#include "shell/editor.h"
#include "text/short_string.h"

#include <string_view>

// Clears row 0, writes prompt there ("~" switches to the highlight colour and
// takes no cell, but counts for the field's place: the field starts at column
// prompt.size() + 1) and edits text in a field of width cells for at most
// maxLength characters until Enter or Esc; Tab and Shift+Tab just go on editing.
// Prompt and field are cut to the row, and drawn again after a change of the
// screen size.
// True for Enter. Esc leaves what was typed in text: callers pass a working copy.
bool AskOnStatusRow(Editor& editor, std::string_view prompt, String255& text, int width, int maxLength);
