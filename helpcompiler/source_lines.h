// Reading a help source line by line. A line ends at CR, and an LF right after
// the CR belongs to that line end; an LF anywhere else is an ordinary character.
// The byte 0x1A or the end of the file ends the source. Only the first 80
// characters of a line are kept; the rest of a longer line is skipped.
#pragma once

#include "helpcompiler/compiled_help.h"
#include "helpcompiler/zanth_files.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace zanth {

struct SourceLine {
    std::array<char, LineLimit> chars;
    std::size_t length;

    std::string_view View() const { return {chars.data(), length}; }
};

struct SourceReader {
    HelpFile file;
    std::array<std::uint8_t, 4096> buffer;
    std::size_t filled = 0; // bytes of buffer read from the file
    std::size_t at = 0;     // next byte of buffer to look at
    bool ended = false;     // 0x1A or the end of the file has been met
    bool sawCarriageReturn = false;
    bool sawLineFeed = false;
};

// True when the source read so far has an LF but no CR: a text file written
// on the host, which ZANTH reads as one line since only a CR ends a line.
inline bool HasOnlyLineFeeds(const SourceReader& reader) { return reader.sawLineFeed && !reader.sawCarriageReturn; }

// Opens the source from its start; 0 or a DOS error code.
std::uint16_t OpenSource(const char* name, SourceReader& reader);
// Fills line with the next line and returns true, or returns false at the end of
// the source or on a read error (error is then non-zero).
bool ReadSourceLine(SourceReader& reader, SourceLine& line, std::uint16_t& error);

} // namespace zanth
