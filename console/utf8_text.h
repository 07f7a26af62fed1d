// UTF-8 text drawn as characters. Video memory keeps a code page 437 byte in
// every cell; a character beyond code page 437 also puts its code point (with
// its combining marks, a cluster) into the code point plane, which the display
// shows instead of the byte.
#pragma once

#include <cstdint>
#include <string_view>

// Writes cells firstCell .. firstCell + cells - 1 of text, laid out from its
// start, to the ShadowScreen from (x, y) on; the count written (the text may
// end sooner). A character takes the cells of its Unicode width; a wide one
// that only half fits is one PartialWideCell; a byte that starts no valid
// sequence, and a C1 control, is its code page 437 glyph in invalidColour.
int WriteUtf8Text(int x, int y, std::uint8_t colour, std::uint8_t invalidColour, std::string_view text, int firstCell,
                  int cells);

// The invalidColour of the editor's texts and names: bright white on red,
// apart from the text, syntax, selection and status colours.
inline constexpr std::uint8_t InvalidByteColour = 0x4F;

// The byte that stands in video memory for a character code page 437 lacks,
// and the glyph shown for the half of a wide character at an edge.
inline constexpr std::uint8_t BeyondCp437Byte = 0xFE; // ■
inline constexpr std::uint8_t PartialWideCell = 0xAF; // »
inline constexpr std::uint8_t C1ControlCell = 0xA8;   // ¿
