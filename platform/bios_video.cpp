// Interrupt 10h functions 01h, 02h, 03h and 1003h, kept in the BIOS data area as
// the real BIOS keeps them, so the faces read the cursor from there. The faces
// show the cursor whenever the program waits for a key.
#include "platform/bios.h"

namespace {

constexpr std::uint16_t BiosVideoModeControl = 0x65; // bit 5: blinking enabled
constexpr std::uint8_t BlinkBit = 0x20;

} // namespace

void BiosSetBlinking(bool on)
{
    std::uint8_t control = PeekBiosByte(BiosVideoModeControl);
    PokeBiosByte(BiosVideoModeControl, on ? control | BlinkBit : control & ~BlinkBit);
}

void BiosSetCursorShape(std::uint8_t start, std::uint8_t end)
{
    PokeBiosByte(BiosCursorShape, end);
    PokeBiosByte(BiosCursorShape + 1, start);
}

void BiosSetCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column)
{
    std::uint16_t at = BiosCursorPositions + 2 * (page & 7);
    PokeBiosByte(at, column);
    PokeBiosByte(at + 1, row);
}

BiosCursor BiosReadCursor(std::uint8_t page)
{
    std::uint16_t at = BiosCursorPositions + 2 * (page & 7);
    return {PeekBiosByte(BiosCursorShape + 1), PeekBiosByte(BiosCursorShape), PeekBiosByte(at + 1),
            PeekBiosByte(at)};
}
