// The one-line text field behind every question that asks for text.
#pragma once

#include "text/short_string.h"

#include <cstdint>

inline constexpr std::uint16_t KeyEnter = 0x1C0D;
inline constexpr std::uint16_t KeyEsc = 0x011B;
inline constexpr std::uint16_t KeyTab = 0x0F09;
inline constexpr std::uint16_t KeyShiftTab = 0x0F00;
inline constexpr std::uint16_t KeyBackspace = 0x0E08;

// Edits text in place at (x, y), width cells wide, for at most maxLength
// characters; returns the key that ended it: Enter, Esc, Tab or Shift+Tab, or
// ScreenSizeKey after a change of the screen size, when the caller draws its
// question again and resumes the field (dialogs/dialog_wait.h). The
// keys already waiting when it is called are dropped, so type-ahead never
// answers a question; every key that arrives while it waits is kept, however
// many come at once, so a name typed over a fast link arrives whole.
std::uint16_t InputLine(int x, int y, std::uint8_t colour, String255& text, int width, int maxLength);
// As InputLine, keeping the keys already waiting: for showing the field again
// while its question stays open (after Tab or Shift+Tab).
std::uint16_t ResumeInputLine(int x, int y, std::uint8_t colour, String255& text, int width, int maxLength);
