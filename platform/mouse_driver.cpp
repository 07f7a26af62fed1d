// Interrupt 33h over one record of the driver's state. The faces hand every
// report of the terminal to MouseDriverReport; the program reads the state
// through the functions of mouse.h.
#include "platform/bios.h"
#include "platform/host.h"
#include "platform/mouse.h"

#include <algorithm>
#include <array>

namespace {

// Turns terminal mouse reports into the state a DOS program polls: held buttons, pixel position,
// wheel steps and press and release counts, all in one driver record. A report first passes the
// enabled check and may put a wake-up key in the keyboard buffer, and only then changes the
// record. Reading the wheel or a button's count clears it, so each read covers the time since the
// last.
constexpr int Buttons = 3;

struct ButtonRecord {
    std::uint16_t presses = 0, releases = 0;
    std::uint16_t pressX = 0, pressY = 0, releaseX = 0, releaseY = 0;
};

struct MouseDriver {
    bool enabled = true;
    int pointerLevel = -1;  // shown at 0; hidden below
    std::uint16_t held = 0; // button bits
    std::uint16_t x = 0, y = 0;
    int wheel = 0;
    std::array<ButtonRecord, Buttons> button{};
    std::uint16_t eventMask = 0;
};

MouseDriver driver;

constexpr std::uint16_t BitOf(std::uint8_t button) { return static_cast<std::uint16_t>(1u << button); }

// The event mask bit of a press (or, one bit up, a release) of each button.
constexpr std::array<std::uint16_t, Buttons> PressEvent = {MouseEventLeftPressed, MouseEventRightPressed,
                                                           MouseEventMiddlePressed};

// Gives the mask bit of a report whose button is already known to be below Buttons. A right
// release is 0x08 shifted to 0x10; both wheel directions share one bit.
std::uint16_t EventOf(const MouseReport& report)
{
    switch (report.action) {
    case MouseAction::Press: return PressEvent[report.button];
    case MouseAction::Release: return static_cast<std::uint16_t>(PressEvent[report.button] << 1);
    case MouseAction::Drag: return MouseEventMoved;
    default: return MouseEventWheel;
    }
}

// Clamps the cell to the screen before scaling, since reports have no upper bound: with 80
// columns, cell 85 becomes 79 and gives 632. A count of 0 cells is taken as 1.
std::uint16_t PixelsOf(int cell, int cells)
{
    return static_cast<std::uint16_t>(std::clamp(cell, 0, std::max(cells, 1) - 1) * MousePixelsPerCell);
}

void Apply(const MouseReport& report)
{
    driver.x = PixelsOf(report.column, PeekBiosWord(BiosTextColumns));
    driver.y = PixelsOf(report.row, PeekBiosByte(BiosTextRowsMinusOne) + 1);
    ButtonRecord& record = driver.button[report.button];
    switch (report.action) {
    case MouseAction::Press:
        driver.held |= BitOf(report.button);
        ++record.presses;
        record.pressX = driver.x;
        record.pressY = driver.y;
        break;
    case MouseAction::Release:
        driver.held &= static_cast<std::uint16_t>(~BitOf(report.button));
        ++record.releases;
        record.releaseX = driver.x;
        record.releaseY = driver.y;
        break;
    // Marks the button held even when its press was dropped, without counting a press.
    case MouseAction::Drag: driver.held |= BitOf(report.button); break;
    // The limits are those of the signed byte that MouseReadPosition returns, so its cast loses
    // nothing.
    case MouseAction::WheelUp: driver.wheel = std::max(driver.wheel - 1, -128); break;
    case MouseAction::WheelDown: driver.wheel = std::min(driver.wheel + 1, 127); break;
    }
}

// Functions 05h and 06h: the count (then cleared) and place of one button's
// presses or releases.
MouseButtonEvents TakeButtonEvents(std::uint8_t button, std::uint16_t ButtonRecord::*count,
                                   std::uint16_t ButtonRecord::*x, std::uint16_t ButtonRecord::*y)
{
    // An unknown button yields a zero count and the current position, and clears nothing.
    if (button >= Buttons) return {driver.held, 0, driver.x, driver.y};
    ButtonRecord& record = driver.button[button];
    MouseButtonEvents events{driver.held, record.*count, record.*x, record.*y};
    record.*count = 0;
    return events;
}

} // namespace

bool MouseDriverReport(const MouseReport& report, std::uint8_t modifiers)
{
    if (!driver.enabled || report.button >= Buttons) return true; // dropped
    bool wake = (driver.eventMask & EventOf(report)) != 0 && !BiosKeyBufferHolds(MouseKeyWord);
    // The key is stored before Apply, so a report refused here has changed nothing and is not
    // counted twice when handed over again.
    if (wake && !BiosStoreKey(MouseKeyWord, modifiers)) return false; // no room yet: the face tries again
    Apply(report);
    return true;
}

MouseResetStatus MouseReset()
{
    bool enabled = driver.enabled;
    std::uint16_t held = driver.held;
    driver = {};
    driver.enabled = enabled;
    driver.held = held; // the buttons stay where the hand holds them
    // On an 80 by 25 screen the centre is cell 40, 12, thus pixels 320, 96.
    driver.x = PixelsOf(PeekBiosWord(BiosTextColumns) / 2, PeekBiosWord(BiosTextColumns));
    driver.y = PixelsOf((PeekBiosByte(BiosTextRowsMinusOne) + 1) / 2, PeekBiosByte(BiosTextRowsMinusOne) + 1);
    return {true, Buttons};
}

// Capped at 0, so surplus shows don't add up, while two hides need two shows.
void MouseShowPointer() { driver.pointerLevel = std::min(driver.pointerLevel + 1, 0); }

void MouseHidePointer() { --driver.pointerLevel; }

MousePosition MouseReadPosition()
{
    MousePosition position{driver.held, static_cast<std::int8_t>(driver.wheel), driver.x, driver.y};
    driver.wheel = 0;
    return position;
}

MouseButtonEvents MouseReadPresses(std::uint8_t button)
{
    return TakeButtonEvents(button, &ButtonRecord::presses, &ButtonRecord::pressX, &ButtonRecord::pressY);
}

MouseButtonEvents MouseReadReleases(std::uint8_t button)
{
    return TakeButtonEvents(button, &ButtonRecord::releases, &ButtonRecord::releaseX, &ButtonRecord::releaseY);
}

void MouseSetEventMask(std::uint16_t mask) { driver.eventMask = mask; }

bool MouseWheelPresent() { return true; }

void MouseDisableDriver()
{
    if (!driver.enabled) return;
    driver.enabled = false;
    // Releases that come while disabled are dropped, so a button left held here could stay held.
    driver.held = 0;
    HostSetMouseReporting(false);
}

void MouseEnableDriver()
{
    if (driver.enabled) return;
    driver.enabled = true;
    HostSetMouseReporting(true);
}

bool MouseDriverEnabled() { return driver.enabled; }

// Unlike MouseReset, this also forgets held buttons and enables the driver, without calling
// HostSetMouseReporting.
void MouseDriverStart() { driver = {}; }
