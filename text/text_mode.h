// How a window reads the bytes of its text: each byte one code page 437 glyph,
// or UTF-8 characters. Chosen once, when the window's file is loaded.
#pragma once

#include "text/text_file.h"

#include <cstdint>

enum class TextMode : std::uint8_t { Cp437, Utf8 };

// The mode of the console's code page: UTF-8 when the host's locale is UTF-8.
TextMode ConsoleTextMode();
// The mode for a loaded text: UTF-8 when it starts with a byte order mark or
// holds valid UTF-8 with a character of two or more bytes; code page 437 when
// it holds bytes of 80h and above that are no valid UTF-8; the console's mode
// for pure ASCII, an empty text and a file that could not be read.
TextMode TextModeForLoad(const TextLoadNotes& notes);
