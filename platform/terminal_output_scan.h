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

namespace terminal_output_scan_detail {

inline bool IsBlankByte(std::uint8_t character) { return character == ' ' || character == 0; }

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

// Bit i set where cell i of the eight at a and at b looks different: another
// colour, or another character unless both are blanks (a space or 0).
inline unsigned EightCellsLookingDifferent(const std::uint8_t* a, const std::uint8_t* b)
{
    using namespace terminal_output_scan_detail;
#ifdef __SSE2__
    const __m128i cellsA = Load(a), cellsB = Load(b);
    const auto blanks = [](__m128i cells) {
        return _mm_or_si128(_mm_cmpeq_epi8(cells, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(cells, _mm_setzero_si128()));
    };
    const __m128i characterBytes = _mm_set1_epi16(0x00FF);
    const __m128i bothBlank = _mm_and_si128(_mm_and_si128(blanks(cellsA), blanks(cellsB)), characterBytes);
    const __m128i same = _mm_or_si128(_mm_cmpeq_epi8(cellsA, cellsB), bothBlank);
    return ~WholeLanes(same) & 0xFF;
#else
    unsigned differing = 0;
    for (int i = 0; i < EightCells; ++i) {
        const std::uint8_t *cellA = a + 2 * i, *cellB = b + 2 * i;
        const bool same = cellA[1] == cellB[1] &&
                          (cellA[0] == cellB[0] || (IsBlankByte(cellA[0]) && IsBlankByte(cellB[0])));
        differing |= static_cast<unsigned>(!same) << i;
    }
    return differing;
#endif
}

// Bit i set where plane value i of the eight at a and at b differ; a null
// plane holds 0s.
inline unsigned EightPointsDifferent(const std::uint32_t* a, const std::uint32_t* b)
{
    static constexpr std::uint32_t Zeros[EightCells] = {};
    if (!a && !b) return 0;
    if (!a) a = Zeros;
    if (!b) b = Zeros;
#ifdef __SSE2__
    using namespace terminal_output_scan_detail;
    const __m128i low = _mm_cmpeq_epi32(Load(a), Load(b)), high = _mm_cmpeq_epi32(Load(a + 4), Load(b + 4));
    return ~WholeLanes(_mm_packs_epi32(low, high)) & 0xFF;
#else
    unsigned differing = 0;
    for (int i = 0; i < EightCells; ++i) differing |= static_cast<unsigned>(a[i] != b[i]) << i;
    return differing;
#endif
}
