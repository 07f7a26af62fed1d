// The compile step of ZANTH: help source in, compiled help file out.
#pragma once

#include "helpcompiler/zanth_error_codes.h"

#include <cstdint>

namespace zanth {

struct CompileOutcome {
    std::uint16_t error = 0;          // 0, the DOS error code that stopped the compile, or TopicOutOfReach
    const char* fileName = nullptr;   // the file the error concerns
    bool onlyLineFeeds = false;       // the source has LF line ends and no CR, so it is one line
};

// Compiles the source file into the output file, which is created or replaced.
// A source that cannot be opened stops the compile silently with error 0 and no
// output file. After any other error the output may be left incomplete. An
// output that names the source itself is refused with AccessDenied, and a topic that an
// index entry cannot reach with TopicOutOfReach, before anything is written.
CompileOutcome CompileHelp(const char* sourceName, const char* outputName);

// A short description of an error of CompileHelp, for the one-line report.
const char* CompileErrorMessage(std::uint16_t code);

// The number of index entries for a topic count: the smallest multiple of 8
// above it, so at least one filler entry ends the index.
constexpr std::uint32_t IndexEntryCount(std::uint32_t topics) { return (topics / 8 + 1) * 8; }

} // namespace zanth
