// What the editor copies also goes to the desktop's clipboard, through the
// terminal, so other programs can paste it.
#pragma once

#include <cstddef>
#include <cstdint>

// The longest text sent; longer ones are not.
inline constexpr std::size_t DesktopShareMostBytes = 100000;

// Sends the NUL-terminated code page 437 text; false when it is too long to
// send (nothing was sent).
bool ShareWithDesktop(const std::uint8_t* text);
