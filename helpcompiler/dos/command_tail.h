// The parameters of a DOS program: the command tail in its PSP, split at blanks
// into the words a C main receives.
#pragma once

#include <array>
#include <cstdint>

inline constexpr std::size_t CommandTailBytes = 128; // length byte, 126 characters, CR, spare
// DOS keeps 126 characters of a longer command line and drops the rest, so a
// tail of that length may have been cut and its last word cannot be trusted.
inline constexpr std::uint8_t LongestWholeTail = 125;

struct CommandWords {
    std::array<char, CommandTailBytes + 8> storage; // "ZANTH", then each word, NUL-terminated
    std::array<char*, CommandTailBytes / 2 + 2> words; // argv: the program name, the words, nullptr
    int count;                                       // argc
};

// Splits the tail (the PSP's bytes from offset 80h) into words separated by
// blanks and TABs. A tail that may have been cut yields no parameters at all, so
// the program answers with its usage text instead of using a cut file name.
void SplitCommandTail(const std::uint8_t* tail, CommandWords& out);
