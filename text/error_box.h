// Error codes shown to the user: the code and its message on the status row
// until a key is pressed.
#pragma once

#include "shell/editor.h"

#include <cstdint>
#include <string_view>

// The message of a DOS or program error code; "Unknown error code" when none.
std::string_view ErrorMessageOf(std::int16_t code);
// Writes " Error #code: message" on row 0, flushes, discards waiting keys and
// waits for one key, which is consumed.
void ShowErrorBox(Editor& editor, std::int16_t code);
