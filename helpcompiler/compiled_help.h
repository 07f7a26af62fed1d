// The compiled help format that ZANTH writes: an index of 16-byte entries, the
// text of the source with CR LF after every line, and 0x1A padding up to the
// next 128-byte record boundary.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zanth {

inline constexpr std::uint32_t RecordBytes = 128;
inline constexpr std::size_t LineLimit = 80;       // characters kept of each source line
inline constexpr std::size_t EntryNameBytes = 12;
inline constexpr std::uint8_t EndOfText = 0x1A;    // ends a source, and pads the compiled file

// One index entry. A topic's position is the byte offset, from the start of the
// file, of the CR that ends its header line: record * 128 + offset. A filler has
// the name "$" and position 0, which a reader takes as the end of the index.
struct HelpIndexEntry {
    std::array<std::uint8_t, EntryNameBytes> name; // upper-cased a..z, space-padded
    std::array<std::uint8_t, 2> record;            // position div 128, little-endian
    std::uint8_t offset;                           // position mod 128
    std::uint8_t level;                            // the header's digit, 0..9
};
static_assert(sizeof(HelpIndexEntry) == 16, "an index entry is sixteen bytes on disk");
static_assert(offsetof(HelpIndexEntry, record) == 12 && offsetof(HelpIndexEntry, offset) == 14 &&
              offsetof(HelpIndexEntry, level) == 15);
static_assert(RecordBytes % sizeof(HelpIndexEntry) == 0, "the index fills whole records");

} // namespace zanth
