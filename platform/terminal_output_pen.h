// The two things every part of a frame needs: selecting colours and moving the
// terminal's cursor, each with the fewest bytes from the pen's known state.
#pragma once

#include "platform/terminal_output.h"

#include <string>

// The background bits of an attribute (bit 7 is blink, not brightness, while
// blinking is on).
int BackgroundOf(std::uint8_t attribute, TerminalColours colours);

// Selects the attribute's colours, sending only the colour that changes when
// the pen's colours are known.
void AppendColourChange(std::string& out, TerminalPen& pen, std::uint8_t to, TerminalColours colours);

// Moves the cursor to (row, column), 0-based, with the shortest of CUP, CHA,
// CUF, CUB, CR and LF that the pen's known place allows; rows is the
// terminal's height (LF never goes below the last row, where it would scroll).
void AppendMove(std::string& out, TerminalPen& pen, int row, int column, int rows);
