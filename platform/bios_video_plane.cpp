// The companion plane of video memory: one code point per cell for characters
// beyond code page 437 (see bios.h). It follows the size of video memory and
// is cleared when that changes.
#include "platform/bios.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<std::uint32_t> plane;
std::size_t cellsInUse = 0; // cells of the plane that are not 0
std::uint32_t changes = 0;  // writes and clears so far
constexpr std::size_t NoCell = static_cast<std::size_t>(-1);
VideoPlaneCells written{0, NoCell}; // since the display last took them (none: first NoCell, end 0)

void NoteWritten(std::size_t first, std::size_t end)
{
    written.first = std::min(written.first, first);
    written.end = std::max(written.end, end);
}

void NoteAllWritten() { written = {0, NoCell}; }

std::vector<std::uint32_t>& PlaneOfScreenSize()
{
    const std::size_t cells = VideoMemoryBytes() / 2;
    if (plane.size() != cells) {
        plane.assign(cells, 0);
        cellsInUse = 0;
        ++changes;
        NoteAllWritten();
    }
    return plane;
}

} // namespace

const std::uint32_t* VideoCodePoints() { return PlaneOfScreenSize().data(); }

void BiosWriteCodePoints(std::uint32_t cell, const std::uint32_t* codePoints, std::uint32_t count)
{
    std::vector<std::uint32_t>& cells = PlaneOfScreenSize();
    if (cell >= cells.size()) return;
    count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(cells.size() - cell));
    ++changes;
    NoteWritten(cell, cell + count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t& value = cells[cell + i];
        cellsInUse = cellsInUse - (value != 0) + (codePoints[i] != 0);
        value = codePoints[i];
    }
}

bool VideoCodePointsInUse()
{
    PlaneOfScreenSize();
    return cellsInUse != 0;
}

void BiosClearCodePoints()
{
    plane.assign(VideoMemoryBytes() / 2, 0);
    cellsInUse = 0;
    ++changes;
    NoteAllWritten();
}

std::uint32_t VideoCodePointChanges()
{
    PlaneOfScreenSize();
    return changes;
}

VideoPlaneCells TakeCodePointsWritten()
{
    PlaneOfScreenSize();
    const std::size_t end = std::min(written.end, plane.size());
    const VideoPlaneCells taken = written.first < end ? VideoPlaneCells{written.first, end} : VideoPlaneCells{0, 0};
    written = {NoCell, 0};
    return taken;
}
