// Character properties of Unicode that text in UTF-8 needs: how many screen
// cells a character takes and what it folds to for a search that ignores case.
// The tables (text/unicode_tables.cpp) are generated from the Unicode character
// database by tools/gen-unicode-tables.py.
#pragma once

#include <cstddef>
#include <cstdint>

struct CodePointRange {
    std::uint32_t first, last; // inclusive
};

// Code points first, first + stride, ... up to last fold to themselves plus delta.
struct CaseFoldRun {
    std::uint32_t first, last;
    std::int32_t delta;
    std::uint32_t stride; // 1 or 2
};

extern const CodePointRange ZeroWidthRanges[];
extern const std::size_t ZeroWidthRangeCount;
extern const CodePointRange WideRanges[];
extern const std::size_t WideRangeCount;
extern const CaseFoldRun CaseFoldRuns[];
extern const std::size_t CaseFoldRunCount;

// The cells a character takes: 0 for combining marks and format characters
// (drawn with the character before them), 2 for East Asian wide characters and
// emoji, 1 for every other code point, controls and unassigned ones included.
int CharacterWidth(std::uint32_t codePoint);
// The width the code points of each block of 64 (code point >> 6) all take,
// or MixedWidths where they differ: the look-up CharacterWidth makes first,
// for walkers of a line that decode characters themselves.
inline constexpr std::uint32_t WidthBlockBits = 6;
inline constexpr std::uint8_t MixedWidths = 0xFF;
const std::uint8_t* WidthBlockTable();
// The simple case folding of a code point (a lower-case letter for most
// letters); the code point itself when it has none.
std::uint32_t SimpleCaseFold(std::uint32_t codePoint);
