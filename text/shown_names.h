// File names on the screen. In a console whose code page is UTF-8 a name's
// bytes are read as UTF-8 and shown as characters (a byte that is no part of a
// valid sequence as its glyph in InvalidByteColour); otherwise each byte is one
// code page 437 glyph, as everywhere else.
#pragma once

#include <cstdint>
#include <string_view>

// True when names show as characters: the console's code page is UTF-8.
bool NamesShowAsCharacters();
// The cells name takes.
int NameCells(std::string_view name);
// Where the end of name that takes at most cells cells begins: the start of a
// character, so a name cut at the left shows whole characters.
std::size_t NameTailStart(std::string_view name, int cells);
// Writes name from (x, y) on, cut to at most cells cells; the cells written.
int WriteName(int x, int y, std::uint8_t colour, std::string_view name, int cells);
