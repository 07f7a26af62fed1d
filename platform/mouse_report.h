// A report of the mouse as the terminal sends it in the SGR form (mode 1006):
// CSI < b ; x ; y M for a press, a drag step or a wheel turn and CSI < b ; x ; y m
// for a release, in 1-based cells. Coordinates have no upper bound, unlike
// the X10 form's single bytes, which end at 223.
#pragma once

#include <cstdint>

enum class MouseAction : std::uint8_t { Press, Release, Drag, WheelUp, WheelDown };

// Buttons numbered as the DOS mouse driver numbers them.
inline constexpr std::uint8_t MouseLeftButton = 0, MouseRightButton = 1, MouseMiddleButton = 2;

struct MouseReport {
    MouseAction action = MouseAction::Press;
    std::uint8_t button = MouseLeftButton; // Press, Release, Drag: which button
    int column = 0, row = 0;               // 0-based cell
};

// The report a button code, column and row (as sent, 1-based) stand for, with
// the modifiers held as flag byte bits. False for what the editor has no use
// for (motion with no button held, sideways wheels, buttons past the third)
// and for impossible values.
bool SgrMouseReport(int code, int column, int row, bool released, MouseReport& report, std::uint8_t& modifiers);
