/*
 * Keeps one code point value per text cell and passes to the video plane only the rows that
 * differ. After a resize, changes go through Set, which keeps the count of non-zero values and the
 * range of changed cells; the count lets clears, saves and flushes end early, the range limits
 * what a flush compares.
 */
#include "console/shadow_plane.h"

#include "console/text_screen.h"
#include "platform/bios.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t NoCell = static_cast<std::size_t>(-1);

struct ShadowPlane {
    std::vector<std::uint32_t> values;
    std::size_t inUse = 0; // values that are not 0
    // The cells changed since the last flush lie in firstChanged..lastChanged
    // (none: firstChanged is NoCell): typing changes one row, and a flush
    // compares only those rows with the video plane while nothing else wrote
    // to that plane since (videoChanges is its count after the last flush).
    std::size_t firstChanged = 0, lastChanged = NoCell - 1;
    std::uint32_t videoChanges = 0;
};

ShadowPlane plane;

void Set(std::size_t cell, std::uint32_t to)
{
    std::uint32_t& value = plane.values[cell];
    if (value == to) return;
    // Going from 0 to 5 adds one, from 5 to 0 takes one off, from 5 to 7 leaves the count.
    plane.inUse = plane.inUse - (value != 0) + (to != 0);
    value = to;
    plane.firstChanged = std::min(plane.firstChanged, cell);
    plane.lastChanged = std::max(plane.lastChanged, cell);
}

std::vector<std::uint32_t> CopyIfInUse(const std::uint32_t* values, std::size_t count, bool inUse)
{
    return inUse ? std::vector<std::uint32_t>(values, values + count) : std::vector<std::uint32_t>{};
}

} // namespace

void ResizeShadowPlane(std::size_t cells)
{
    plane.values.assign(cells, 0);
    plane.inUse = 0;
    plane.firstChanged = 0;
    // One below NoCell, so that the flush can add 1 without wrapping; the range then covers the
    // whole plane.
    plane.lastChanged = NoCell - 1;
}

void ClearShadowPlane(std::size_t cell, std::size_t count)
{
    // The bounds test also keeps the subtraction below from wrapping.
    if (plane.inUse == 0 || cell >= plane.values.size()) return;
    count = std::min(count, plane.values.size() - cell);
    for (std::size_t i = 0; i < count; ++i) Set(cell + i, 0);
}

void SetShadowPlaneCell(std::size_t cell, std::uint32_t value)
{
    if (cell < plane.values.size()) Set(cell, value);
}

std::uint32_t ShadowPlaneCell(std::size_t cell) { return cell < plane.values.size() ? plane.values[cell] : 0; }

// A resize may move the values, so take the pointer again after one.
const std::uint32_t* ShadowPlaneCells() { return plane.values.data(); }

void FlushShadowPlane()
{
    if (plane.inUse == 0 && !VideoCodePointsInUse()) return;
    // Only the rows that differ: most flushes change one or two.
    const std::uint32_t* shown = VideoCodePoints();
    const std::size_t columns = RowBytes() / 2,
                      cells = std::min<std::size_t>(plane.values.size(), VideoMemoryBytes() / 2);
    if (columns == 0) return;
    const bool videoKept = VideoCodePointChanges() == plane.videoChanges;
    // Rounded down to a row start: with 80 columns, a change at cell 170 alone gives first 160 and
    // end 171, so just row 2 is compared.
    const std::size_t first = videoKept ? plane.firstChanged / columns * columns : 0;
    const std::size_t end = videoKept ? std::min(cells, plane.lastChanged + 1) : cells;
    for (std::size_t row = first; row < end; row += columns) {
        const std::size_t count = std::min(columns, cells - row);
        if (std::memcmp(shown + row, plane.values.data() + row, count * sizeof(std::uint32_t)) != 0)
            BiosWriteCodePoints(static_cast<std::uint32_t>(row), plane.values.data() + row,
                                static_cast<std::uint32_t>(count));
    }
    // An empty range: the next flush starts far past its end and compares nothing, unless the
    // video plane was written meanwhile.
    plane.firstChanged = NoCell;
    plane.lastChanged = 0;
    // Read after the writes above, so that they don't count as foreign changes.
    plane.videoChanges = VideoCodePointChanges();
}

std::vector<std::uint32_t> SaveShadowPlane()
{
    return CopyIfInUse(plane.values.data(), plane.values.size(), plane.inUse != 0);
}

void RestoreShadowPlane(const std::vector<std::uint32_t>& saved)
{
    if (saved.empty() && plane.inUse == 0) return;
    // Cells past the end of the copy become 0, so an empty copy clears the plane.
    for (std::size_t i = 0; i < plane.values.size(); ++i) Set(i, i < saved.size() ? saved[i] : 0);
}

std::vector<std::uint32_t> SaveVideoPlane()
{
    return CopyIfInUse(VideoCodePoints(), VideoMemoryBytes() / 2, VideoCodePointsInUse());
}

void RestoreVideoPlane(const std::vector<std::uint32_t>& saved)
{
    const std::size_t cells = VideoMemoryBytes() / 2;
    if (saved.empty() && !VideoCodePointsInUse()) return;
    // Padded with 0 or cut to the present video size, as the screen may have changed size since
    // the save.
    std::vector<std::uint32_t> values(cells, 0);
    std::copy_n(saved.begin(), std::min(saved.size(), cells), values.begin());
    BiosWriteCodePoints(0, values.data(), static_cast<std::uint32_t>(cells));
}
