// Comparing rows of cells (character/attribute byte pairs) and of code point
// plane values, with the host's vector instructions where it has them: after
// every key the terminal output compares each row of the screen with what the
// terminal shows, and a row shifted by one cell with it two ways more. Inline,
// so that the comparison of a row costs no call.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Cells compared at a time by the routines on eight cells.
inline constexpr int EightCells = 8;

// A character byte that shows as a blank: a space, or 0.
inline bool IsBlankCharacter(std::uint8_t character) { return character == ' ' || character == 0; }

namespace terminal_output_scan_detail {

// The set bits of each byte value: hosts without a population count
// instruction would otherwise call a library routine for every eight cells.
inline constexpr auto BitsOfByte = [] {
    struct {
        std::uint8_t bits[256];
    } table{};
    for (int value = 0; value < 256; ++value)
        table.bits[value] = static_cast<std::uint8_t>(std::popcount(unsigned(value)));
    return table;
}();
inline int CellsIn(unsigned eightCells) { return BitsOfByte.bits[eightCells & 0xFF]; }

#ifdef __SSE2__
constexpr std::size_t Step = 16;

inline __m128i Load(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }

inline unsigned EqualBytes(const std::uint8_t* a, const std::uint8_t* b)
{
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(a), Load(b))));
}

// Eight 16-bit lanes, all ones where the lane is all ones, packed to eight bits.
inline unsigned WholeLanes(__m128i lanes)
{
    const __m128i whole = _mm_cmpeq_epi16(lanes, _mm_set1_epi16(-1));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(whole, _mm_setzero_si128()))) & 0xFF;
}
#endif

} // namespace terminal_output_scan_detail

// The first byte where a and b differ; count when none.
inline std::size_t FirstDifferentByte(const std::uint8_t* a, const std::uint8_t* b, std::size_t count)
{
    std::size_t at = 0;
#ifdef __SSE2__
    using namespace terminal_output_scan_detail;
    // Most rows are the same as shown: 64 bytes are passed over at a time.
    for (; at + 4 * Step <= count; at += 4 * Step) {
        const auto equal = [&](std::size_t offset) {
            return _mm_cmpeq_epi8(Load(a + at + offset), Load(b + at + offset));
        };
        const __m128i all = _mm_and_si128(_mm_and_si128(equal(0), equal(Step)),
                                          _mm_and_si128(equal(2 * Step), equal(3 * Step)));
        if (_mm_movemask_epi8(all) != 0xFFFF) break;
    }
    for (; at + Step <= count; at += Step)
        if (const unsigned equal = EqualBytes(a + at, b + at); equal != 0xFFFF)
            return at + static_cast<std::size_t>(std::countr_one(equal));
#endif
    while (at < count && a[at] == b[at]) ++at;
    return at;
}

// One past the last byte where a and b differ; 0 when none.
inline std::size_t EndOfDifferentBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t count)
{
    std::size_t end = count;
#ifdef __SSE2__
    using namespace terminal_output_scan_detail;
    for (; end >= Step; end -= Step)
        if (const unsigned equal = EqualBytes(a + end - Step, b + end - Step); equal != 0xFFFF)
            return end - static_cast<std::size_t>(std::countl_one(equal << 16));
#endif
    while (end > 0 && a[end - 1] == b[end - 1]) --end;
    return end;
}

// Two runs of cells compared cell by cell: character/attribute byte pairs,
// each run with its code point plane values (null: all 0).
struct CellRuns {
    const std::uint8_t* cellsA;
    const std::uint8_t* cellsB;
    const std::uint32_t* pointsA;
    const std::uint32_t* pointsB;
};

// Cell i of the runs changed: another colour, another character unless both
// are blanks (a space or 0), or another plane value.
inline bool CellChanged(const CellRuns& runs, int i)
{
    const std::uint8_t *a = runs.cellsA + 2 * i, *b = runs.cellsB + 2 * i;
    if (a[1] != b[1] || (a[0] != b[0] && !(IsBlankCharacter(a[0]) && IsBlankCharacter(b[0])))) return true;
    const std::uint32_t pointA = runs.pointsA ? runs.pointsA[i] : 0, pointB = runs.pointsB ? runs.pointsB[i] : 0;
    return pointA != pointB;
}

// CellChanged for cells at..at + 7, as bits 0..7.
inline unsigned EightCellsChanged(const CellRuns& runs, int at)
{
    using namespace terminal_output_scan_detail;
    unsigned changed = 0;
#ifdef __SSE2__
    const std::uint8_t *a = runs.cellsA + 2 * at, *b = runs.cellsB + 2 * at;
    const __m128i cellsA = Load(a), cellsB = Load(b);
    const __m128i equal = _mm_cmpeq_epi8(cellsA, cellsB);
    if (_mm_movemask_epi8(equal) != 0xFFFF) { // most cells compared are the same bytes
        const auto blanks = [](__m128i cells) {
            return _mm_or_si128(_mm_cmpeq_epi8(cells, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(cells, _mm_setzero_si128()));
        };
        const __m128i characterBytes = _mm_set1_epi16(0x00FF);
        const __m128i bothBlank = _mm_and_si128(_mm_and_si128(blanks(cellsA), blanks(cellsB)), characterBytes);
        changed = ~WholeLanes(_mm_or_si128(equal, bothBlank)) & 0xFF;
    }
    if (!runs.pointsA && !runs.pointsB) return changed;
    static constexpr std::uint32_t Zeros[EightCells] = {};
    const std::uint32_t* pointsA = runs.pointsA ? runs.pointsA + at : Zeros;
    const std::uint32_t* pointsB = runs.pointsB ? runs.pointsB + at : Zeros;
    const __m128i low = _mm_cmpeq_epi32(Load(pointsA), Load(pointsB));
    const __m128i high = _mm_cmpeq_epi32(Load(pointsA + 4), Load(pointsB + 4));
    return changed | (~WholeLanes(_mm_packs_epi32(low, high)) & 0xFF);
#else
    for (int i = 0; i < EightCells; ++i) changed |= static_cast<unsigned>(CellChanged(runs, at + i)) << i;
    return changed;
#endif
}

// How many of the count cells of the runs changed, or some number above limit
// once more than limit have.
inline int CountChangedCells(const CellRuns& runs, int count, int limit)
{
    if (count < EightCells) {
        int n = 0;
        for (int i = 0; i < count; ++i) n += CellChanged(runs, i);
        return n;
    }
    int n = 0, at = 0;
    for (; at + EightCells <= count && n <= limit; at += EightCells)
        n += terminal_output_scan_detail::CellsIn(EightCellsChanged(runs, at));
    if (at == count || n > limit) return n;
    // The last eight cells overlap ones already counted: only the new ones count.
    const int overlap = at - (count - EightCells);
    return n + terminal_output_scan_detail::CellsIn(EightCellsChanged(runs, count - EightCells) >> overlap);
}

// The first of the count cells of the runs that changed; count when none.
// One copy for all its callers: inlined at each, it made the code a key runs
// through several times longer.
[[gnu::noinline]] inline int FirstChangedCell(const CellRuns& runs, int count)
{
    if (count < EightCells) {
        int i = 0;
        while (i < count && !CellChanged(runs, i)) ++i;
        return i;
    }
    int at = 0;
    for (; at + EightCells <= count; at += EightCells)
        if (const unsigned changed = EightCellsChanged(runs, at)) return at + std::countr_zero(changed);
    if (at == count) return count;
    // The last eight cells overlap ones already seen, none of them changed.
    const unsigned changed = EightCellsChanged(runs, count - EightCells);
    return changed ? count - EightCells + std::countr_zero(changed) : count;
}
