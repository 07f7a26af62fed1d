// Lookups in the generated Unicode tables: a binary search over sorted ranges.
#include "text/unicode_tables.h"

#include <algorithm>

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

} // namespace

int CharacterWidth(std::uint32_t codePoint)
{
    if (codePoint < 0x300) return 1; // the first mark is U+0300, the first wide character U+1100
    if (InRanges(ZeroWidthRanges, ZeroWidthRangeCount, codePoint)) return 0;
    if (InRanges(WideRanges, WideRangeCount, codePoint)) return 2;
    return 1;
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
