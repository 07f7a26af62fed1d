// The one-line text field behind every question that asks for text.
#pragma once

#include "platform/key_words.h"
#include "text/short_string.h"
#include "text/text_mode.h"

#include <cstdint>

// Edits text in place at (x, y), width cells wide, for at most maxLength
// characters; returns the key that ended it: Enter, Esc, Tab or Shift+Tab, or
// ScreenSizeKeyWord after a change of the screen size, when the caller draws its
// question again and resumes the field (dialogs/dialog_wait.h). The
// keys already waiting when it is called are dropped, so type-ahead never
// answers a question; every key that arrives while it waits is kept, however
// many come at once, so a name typed over a fast link arrives whole.
// In TextMode::Utf8 the text is UTF-8: typed and pasted characters go in as
// their UTF-8 bytes, Backspace takes a whole character, the field shows
// characters, and maxLength still counts bytes.
std::uint16_t InputLine(int x, int y, std::uint8_t colour, String255& text, int width, int maxLength,
                        TextMode mode = TextMode::Cp437);
// As InputLine, keeping the keys already waiting: for showing the field again
// while its question stays open (after Tab or Shift+Tab).
std::uint16_t ResumeInputLine(int x, int y, std::uint8_t colour, String255& text, int width, int maxLength,
                              TextMode mode = TextMode::Cp437);
