/*
 * Keeps a 256-byte BIOS data area and the video memory as plain arrays that the other BIOS
 * routines read and write. Offsets into the data area wrap at 256, while writes to video memory
 * are cut at its end. The screen size must be set first, since video memory is empty until then.
 */
#include "platform/bios.h"
#include "platform/host.h"
#include "platform/page_aligned.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

std::array<std::uint8_t, 256> dataArea{};
PageAlignedVector<std::uint8_t> videoMemory;

} // namespace

std::uint8_t PeekBiosByte(std::uint16_t offset) { return dataArea[offset & 0xFF]; }

std::uint16_t PeekBiosWord(std::uint16_t offset)
{
    // Low byte first; a word at offset FFh takes its high byte from offset 0.
    return static_cast<std::uint16_t>(dataArea[offset & 0xFF] | dataArea[(offset + 1) & 0xFF] << 8);
}

void PokeBiosByte(std::uint16_t offset, std::uint8_t value) { dataArea[offset & 0xFF] = value; }

void PokeBiosWord(std::uint16_t offset, std::uint16_t value)
{
    dataArea[offset & 0xFF] = static_cast<std::uint8_t>(value);
    dataArea[(offset + 1) & 0xFF] = static_cast<std::uint8_t>(value >> 8);
}

void BiosSetScreenSize(int columns, int rows)
{
    PokeBiosWord(BiosTextColumns, static_cast<std::uint16_t>(columns));
    PokeBiosByte(BiosTextRowsMinusOne, static_cast<std::uint8_t>(rows - 1));
    videoMemory.assign(static_cast<std::size_t>(columns) * rows * 2, 0);
    // The code point plane sizes itself from VideoMemoryBytes, so this must follow the assign.
    BiosClearCodePoints();
}

std::uint8_t* VideoMemory() { return videoMemory.data(); }

std::uint32_t VideoMemoryBytes() { return static_cast<std::uint32_t>(videoMemory.size()); }

void WriteVideoMemory(std::uint32_t offset, const std::uint8_t* bytes, std::uint32_t count)
{
    // Checked first, as the subtraction below would wrap for an offset past the end.
    if (offset >= videoMemory.size()) return;
    if (count > videoMemory.size() - offset) count = static_cast<std::uint32_t>(videoMemory.size() - offset);
    std::memcpy(videoMemory.data() + offset, bytes, count);
    HostShowVideo();
}
