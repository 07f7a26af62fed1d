// The compile step of ZANTH: help source in, compiled help file out.
#pragma once

#include <cstdint>

namespace zanth {

struct CompileOutcome {
    std::uint16_t error = 0;          // 0, or the DOS error code that stopped the compile
    const char* fileName = nullptr;   // the file the error concerns
};

// Compiles the source file into the output file, which is created or replaced.
// A source that cannot be opened stops the compile silently with error 0 and no
// output file. After any other error the output may be left incomplete. An
// output that names the source itself is refused with 5 before anything is
// written, since creating it would destroy the source.
CompileOutcome CompileHelp(const char* sourceName, const char* outputName);

// The number of index entries for a topic count: the smallest multiple of 8
// above it, so at least one filler entry ends the index.
constexpr std::uint32_t IndexEntryCount(std::uint32_t topics) { return (topics / 8 + 1) * 8; }

} // namespace zanth
