/*
 * Turns the mouse driver's pixel positions and button counts into cells, double clicks and one
 * combined reading for a list. The driver's pending events are used up by reading, so the order of
 * reads matters.
 */
#include "console/mouse_clicks.h"

#include "platform/bios.h"
#include "platform/mouse.h"
#include "platform/mouse_report.h"

#include <initializer_list>

namespace {

// Presses at most this many timer ticks apart make a double click.
constexpr std::uint16_t DoubleClickTicks = 9;

} // namespace

MouseCell MouseCellAt(std::uint16_t x, std::uint16_t y) { return {x / MousePixelsPerCell, y / MousePixelsPerCell}; }

bool IsDoubleClick(ClickMemory& memory, MouseCell cell)
{
    std::uint16_t tick = PeekBiosWord(BiosTimerTicks);
    // The cast keeps the difference right when the tick word wraps: from 65533 to 3 is 6 ticks,
    // still a double click.
    bool again = cell == memory.cell && static_cast<std::uint16_t>(tick - memory.tick) <= DoubleClickTicks;
    memory = {again ? MouseCell{} : cell, tick};
    return again;
}

void DiscardMouseEvents()
{
    MouseReadPosition();
    for (std::uint8_t button : {MouseLeftButton, MouseRightButton, MouseMiddleButton}) {
        MouseReadPresses(button);
        MouseReadReleases(button);
    }
}

ListMouseInput TakeListMouseInput()
{
    // Press and position are taken before the discard, which reads both again.
    MouseButtonEvents presses = MouseReadPresses(MouseLeftButton);
    MousePosition position = MouseReadPosition();
    DiscardMouseEvents();
    return {presses.count > 0, MouseCellAt(presses.x, presses.y), position.wheel, MouseCellAt(position.x, position.y)};
}
