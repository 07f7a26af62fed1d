// Reading the mouse driver for clicks, shared by the text area and the lists.
#pragma once

#include <cstdint>

struct MouseCell {
    int column = -1, row = -1;
    bool operator==(const MouseCell&) const = default;
};

// The last press, for telling a double click.
struct ClickMemory {
    MouseCell cell;
    std::uint16_t tick = 0;
};

// The cell of the driver's pixel position.
MouseCell MouseCellAt(std::uint16_t x, std::uint16_t y);
// Records a press at cell; true when it is the second of a double click: on
// the cell of the press before, at most about half a second (by the BIOS timer
// tick count) after it. A third press starts anew.
bool IsDoubleClick(ClickMemory& memory, MouseCell cell);
// Forgets what the mouse did since it was last read, for a wait that takes
// the mouse driver's event word (MouseKeyWord) as no key at all.
void DiscardMouseEvents();
// What a list takes from the mouse since the driver was last read: where the
// left button last went down (pressed false when it did not), the wheel's
// steps (negative: up) and the pointer's cell now. Everything else the mouse
// did is forgotten.
struct ListMouseInput {
    bool pressed = false;
    MouseCell press;
    int wheel = 0;
    MouseCell pointer;
};
ListMouseInput TakeListMouseInput();
