// Lookups in the generated Unicode tables: a binary search over sorted ranges,
// and for widths a table by blocks of code points made from them.
#include "text/unicode_tables.h"

#include <algorithm>
#include <array>

namespace {

bool InRanges(const CodePointRange* ranges, std::size_t count, std::uint32_t codePoint)
{
    const CodePointRange* end = ranges + count;
    // Finds the first range that starts above the code point; with sorted, disjoint ranges, only
    // the one before it can hold the point.
    const CodePointRange* after = std::upper_bound(
        ranges, end, codePoint, [](std::uint32_t point, const CodePointRange& range) { return point < range.first; });
    // When after equals ranges there is no earlier range, so this test has to come before after -
    // 1 is read.
    return after != ranges && codePoint <= (after - 1)->last;
}

int WidthInRanges(std::uint32_t codePoint)
{
    if (InRanges(ZeroWidthRanges, ZeroWidthRangeCount, codePoint)) return 0;
    if (InRanges(WideRanges, WideRangeCount, codePoint)) return 2;
    return 1;
}

// The width every code point of a block of 64 takes, or MixedWidths: drawing a
// line of Cyrillic or CJK text asks for the width of each character several
// times, and a block's look-up is cheaper than two searches. Made once from
// the ranges, so the ranges stay the one source.
constexpr std::uint32_t BlockBits = WidthBlockBits, BlockSize = 1u << BlockBits;
constexpr std::uint32_t BlockCount = (0x10FFFF >> BlockBits) + 1;

struct WidthBlocks {
    std::array<std::uint8_t, BlockCount> widths;

    WidthBlocks()
    {
        std::array<std::uint8_t, BlockCount> zeroWidth{}, wide{}; // code points of each block in the ranges
        Count(ZeroWidthRanges, ZeroWidthRangeCount, zeroWidth);
        Count(WideRanges, WideRangeCount, wide);
        for (std::uint32_t block = 0; block < BlockCount; ++block) {
            const bool none = zeroWidth[block] == 0 && wide[block] == 0;
            widths[block] = none ? 1 : zeroWidth[block] == BlockSize ? 0 : wide[block] == BlockSize ? 2 : MixedWidths;
        }
    }
    static void Count(const CodePointRange* ranges, std::size_t count, std::array<std::uint8_t, BlockCount>& in)
    {
        for (std::size_t i = 0; i < count; ++i)
            for (std::uint32_t block = ranges[i].first >> BlockBits; block <= ranges[i].last >> BlockBits; ++block) {
                const std::uint32_t first = std::max(ranges[i].first, block << BlockBits);
                const std::uint32_t last = std::min(ranges[i].last, (block << BlockBits) + BlockSize - 1);
                in[block] = static_cast<std::uint8_t>(in[block] + (last - first + 1));
            }
    }
};

} // namespace

int CharacterWidth(std::uint32_t codePoint)
{
    if (codePoint < 0x300) return 1; // the first mark is U+0300, the first wide character U+1100
    if (codePoint > 0x10FFFF) return WidthInRanges(codePoint);
    const std::uint8_t width = WidthBlockTable()[codePoint >> BlockBits];
    return width == MixedWidths ? WidthInRanges(codePoint) : width;
}

const std::uint8_t* WidthBlockTable()
{
    static const WidthBlocks blocks;
    return blocks.widths.data();
}

std::uint32_t SimpleCaseFold(std::uint32_t codePoint)
{
    const CaseFoldRun* end = CaseFoldRuns + CaseFoldRunCount;
    const CaseFoldRun* after = std::upper_bound(
        CaseFoldRuns, end, codePoint, [](std::uint32_t point, const CaseFoldRun& run) { return point < run.first; });
    if (after == CaseFoldRuns) return codePoint;
    const CaseFoldRun& run = *(after - 1);
    // In a run with first 0x100, last 0x12E and stride 2, 0x101 leaves remainder 1 and is returned
    // unchanged, while 0x102 goes on to be folded.
    if (codePoint > run.last || (codePoint - run.first) % run.stride != 0) return codePoint;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(codePoint) + run.delta);
}
