// What the editor copies also goes to the desktop's clipboard, through the
// terminal, so other programs can paste it.
#pragma once

#include "platform/desktop_clipboard.h"

#include <cstddef>
#include <cstdint>

// The longest text sent; longer ones are not.
inline constexpr std::size_t DesktopShareMostBytes = 100000;

// Sends the NUL-terminated text, its bytes read as given; false when it is too
// long to send (nothing was sent).
bool ShareWithDesktop(const std::uint8_t* text, CopiedBytes bytes);
