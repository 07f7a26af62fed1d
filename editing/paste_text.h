// Text pasted in the user's terminal: the terminal face keeps it and puts the
// key word PasteKeyWord (scan code FFh) into the keyboard buffer.
#pragma once

#include "shell/commands.h"

#include <cstdint>
#include <string>
#include <string_view>

// The pasted bytes as paste inserts them: CR LF, a lone CR and a lone LF each
// become one LF; NUL bytes, which would end the text, are dropped.
std::string PastedLines(std::string_view pasted);

// Inserts the oldest stored paste at the cursor literally (into a UTF-8
// window the bytes as the terminal sent them, into a code page 437 window the
// text turned into code page 437), as Ctrl+V inserts
// the clipboard (a selection is replaced; no indent; TABs kept; pieces over 255
// characters cut), as one change. The clipboard is not touched, and keys typed
// after the paste are kept. A paste that was cut (lines over 255 characters,
// bytes past what the paste store keeps) is shown with the status row saying
// how much, until a key. NoRedraw when no text was stored.
RedrawLevel CmdPasteText(Editor& editor, KeyEvent& event);
