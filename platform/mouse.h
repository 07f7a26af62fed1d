// The DOS mouse driver (interrupt 33h) of the emulated PC, fed by the mouse
// reports of the terminal. In text mode the driver counts in virtual pixels of
// 8 by 8 per cell, as the DOS drivers do: a program divides by 8 for the cell.
// The wheel follows the WheelAPI of the DOS drivers that have one: function 11h
// tells of it, function 03h returns its count in BH.
//
// The terminal draws its own pointer, so showing and hiding only keep the
// driver's counter. A program that wants to hear of the mouse while it waits
// for a key sets an event mask (function 0Ch); the driver's handler then
// stores MouseKeyWord in the keyboard buffer, with the modifiers held at the
// event, unless that word is waiting there already.
#pragma once

#include "platform/key_words.h"

#include <cstdint>

inline constexpr int MousePixelsPerCell = 8;

// Button bits of the status (BX) and event mask bits (CX of function 0Ch).
inline constexpr std::uint16_t MouseLeftDown = 0x01, MouseRightDown = 0x02, MouseMiddleDown = 0x04;
inline constexpr std::uint16_t MouseEventMoved = 0x01, MouseEventLeftPressed = 0x02, MouseEventLeftReleased = 0x04,
                               MouseEventRightPressed = 0x08, MouseEventRightReleased = 0x10,
                               MouseEventMiddlePressed = 0x20, MouseEventMiddleReleased = 0x40, MouseEventWheel = 0x80;

struct MouseResetStatus {
    bool installed = false; // AX = FFFFh
    int buttons = 0;        // BX
};
struct MousePosition {
    std::uint16_t buttons = 0;  // BL: the button bits held now
    std::int8_t wheel = 0;      // BH: wheel steps since the last call, negative away from the user
    std::uint16_t x = 0, y = 0; // CX, DX
};
struct MouseButtonEvents {
    std::uint16_t buttons = 0;  // AX: the button bits held now
    std::uint16_t count = 0;    // BX: presses (or releases) since the last call for that button
    std::uint16_t x = 0, y = 0; // CX, DX: where the last of them happened
};

// 00h: the driver's state anew: pointer hidden at the centre of the screen,
// counts and wheel zero, no event mask.
MouseResetStatus MouseReset();
void MouseShowPointer();                                  // 01h
void MouseHidePointer();                                  // 02h
MousePosition MouseReadPosition();                        // 03h
MouseButtonEvents MouseReadPresses(std::uint8_t button);  // 05h, BX = button (0 left, 1 right, 2 middle)
MouseButtonEvents MouseReadReleases(std::uint8_t button); // 06h
void MouseSetEventMask(std::uint16_t mask);               // 0Ch, with the driver's key-storing handler
bool MouseWheelPresent();                                 // 11h: AX = 574Dh and CX bit 0
void MouseDisableDriver(); // 1Fh: the terminal stops reporting the mouse; reports that still come are dropped
void MouseEnableDriver();  // 20h
