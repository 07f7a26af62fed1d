// A framed pick list: the highlight moves with the cursor keys; the first other
// key ends the list and is returned. The ShadowScreen is given back as it was.
#pragma once

#include <cstdint>

// items: NUL-terminated rows separated by LF (CR left out when drawn); selected:
// the highlighted row, 0-based, in and out. The frame is cut to the screen and
// left out, with its rows, when not even three cells by three fit. After a
// change of the screen size ScreenSizeKeyWord is returned with the screen drawn
// anew under the list (dialogs/dialog_wait.h), and the caller shows it again.
// How the rows' bytes are shown: each as its code page 437 glyph, or as a file
// name is (text/shown_names.h), as characters when the console is UTF-8.
enum class ListRows : std::uint8_t { Glyphs, FileNames };
std::uint16_t ListWindow(int x, int y, int width, int height, std::uint8_t colour, std::uint8_t selectedColour,
                         const std::uint8_t* items, std::int16_t& selected, ListRows rows = ListRows::Glyphs);

// As ListWindow, for a list shown beside something the wheel scrolls: a wheel
// turned with the pointer outside the frame ends the list, MouseKeyWord is
// returned and the wheel's steps (negative: up) are stored in wheelBeside (0
// for every other ending). Over the frame the wheel moves the highlight.
std::uint16_t ListWindowBeside(int x, int y, int width, int height, std::uint8_t colour, std::uint8_t selectedColour,
                               const std::uint8_t* items, std::int16_t& selected, int& wheelBeside);
