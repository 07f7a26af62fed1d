#include "platform/mouse_report.h"

#include "platform/bios.h"

namespace {

// The button code's bits: the low two name the button (3: none), then
// Shift, Meta, Ctrl, motion, wheel and the extra buttons.
constexpr int ButtonBits = 3, ShiftBit = 4, MetaBit = 8, CtrlBit = 16, MotionBit = 32, WheelBit = 64,
              ExtraButtonBit = 128;

// The terminal numbers left, middle, right; the driver left, right, middle.
constexpr std::uint8_t DriverButton[3] = {MouseLeftButton, MouseMiddleButton, MouseRightButton};

std::uint8_t ModifiersOf(int code)
{
    std::uint8_t flags = 0;
    if (code & ShiftBit) flags |= FlagLeftShift;
    if (code & MetaBit) flags |= FlagAlt;
    if (code & CtrlBit) flags |= FlagCtrl;
    return flags;
}

} // namespace

bool SgrMouseReport(int code, int column, int row, bool released, MouseReport& report, std::uint8_t& modifiers)
{
    if (code < 0 || column < 1 || row < 1 || (code & ExtraButtonBit) || code > 0xFF) return false;
    int button = code & ButtonBits;
    if (code & WheelBit) {
        if (released || (code & MotionBit) || button > 1) return false; // sideways wheels: no use
        report.action = button == 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
    } else {
        if (button == 3) return false; // motion with no button held (mode 1003)
        report.action = released ? MouseAction::Release : (code & MotionBit) ? MouseAction::Drag : MouseAction::Press;
        if (released && (code & MotionBit)) return false;
        report.button = DriverButton[button];
    }
    report.column = column - 1;
    report.row = row - 1;
    modifiers = ModifiersOf(code);
    return true;
}
