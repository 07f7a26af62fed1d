// Key events, redraw levels and the shape of every command.
#pragma once

#include <cstdint>

struct Editor;

// One key press as the main loop sees it. The modifier flags are read from the
// BIOS flag byte when the key is taken out of the keyboard buffer.
struct KeyEvent {
    std::uint16_t key; // scan code high byte, character low byte
    std::uint8_t ctrl;
    std::uint8_t shift;
    std::uint8_t alt;
    // For KeyBeyondCp437: the character typed, which no key word can hold.
    std::uint32_t codePoint = 0;
};

// What a command asks to be redrawn. From StatusBar up, each level also does
// everything the smaller levels do.
enum RedrawLevel : std::int16_t {
    Quit = 1,        // end the main loop; nothing more is drawn
    NoRedraw = 2,    // draw nothing
    StatusBar = 3,   // status bar, cursor shape, flush
    CurrentLine = 4, // as StatusBar, after drawing the cursor row
    FullScreen = 5,  // as CurrentLine, after drawing every text row
};

// Every command works on editor.currentWindow and may read the event.
using Command = RedrawLevel (*)(Editor& editor, KeyEvent& event);
