// The compile step of ZANTH: help source in, compiled help file out.
#pragma once

#include <cstdint>

namespace zanth {

struct CompileOutcome {
    std::uint16_t error = 0;          // 0, the DOS error code that stopped the compile, or TopicOutOfReach
    const char* fileName = nullptr;   // the file the error concerns
    bool onlyLineFeeds = false;       // the source has LF line ends and no CR, so it is one line
};

// The exit code of a source whose topic lies too far into the text for an index
// entry to reach: past 65536 records, where the record number would wrap and a
// topic could even read as the end of the index.
inline constexpr std::uint16_t TopicOutOfReach = 201;

// Compiles the source file into the output file, which is created or replaced.
// A source that cannot be opened stops the compile silently with error 0 and no
// output file. After any other error the output may be left incomplete. An
// output that names the source itself is refused with 5, and a topic that an
// index entry cannot reach with TopicOutOfReach, before anything is written.
CompileOutcome CompileHelp(const char* sourceName, const char* outputName);

// A short description of an error of CompileHelp, for the one-line report.
const char* CompileErrorMessage(std::uint16_t code);

// The number of index entries for a topic count: the smallest multiple of 8
// above it, so at least one filler entry ends the index.
constexpr std::uint32_t IndexEntryCount(std::uint32_t topics) { return (topics / 8 + 1) * 8; }

} // namespace zanth
