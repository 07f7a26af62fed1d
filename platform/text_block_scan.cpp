/*
 * Splits a block into 64-byte words and makes two masks of each, one of the bytes to stop at and
 * one of the NULs, by SSE2 compares or by an equivalent byte loop. The last word is read whole
 * too, so its bits past the block are cleared before they are stored or counted.
 */
#include "platform/text_block_scan.h"

#include <bit>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// For the 64 bytes from at, the marks of ScanTextBlock and the NULs among them;
// at[64] is read for a CR at at[63].
struct WordBits {
    std::uint64_t events;
    std::uint64_t nuls;
};

WordBits ScanWord(const char* at)
{
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i nul = _mm_setzero_si128();
    WordBits bits{0, 0};
    for (unsigned i = 0; i < TextScanWordBytes / 16; ++i) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
        __m128i following = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i + 1));
        // andnot inverts its first operand: a CR here and no LF one byte later.
        __m128i loneCr = _mm_andnot_si128(_mm_cmpeq_epi8(following, lf), _mm_cmpeq_epi8(bytes, cr));
        __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, tab)), loneCr);
        // Chunk i fills bits 16 * i and up: a TAB at byte 35 is bit 3 of chunk 2.
        bits.events |= std::uint64_t(static_cast<std::uint16_t>(_mm_movemask_epi8(hits))) << (16 * i);
        bits.nuls |= std::uint64_t(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, nul)))) << (16 * i);
    }
    return bits;
#else
    WordBits bits{0, 0};
    for (unsigned i = 0; i < TextScanWordBytes; ++i) {
        if (at[i] == '\n' || at[i] == '\t' || (at[i] == '\r' && at[i + 1] != '\n')) bits.events |= std::uint64_t(1) << i;
        if (at[i] == '\0') bits.nuls |= std::uint64_t(1) << i;
    }
    return bits;
#endif
}

} // namespace

std::uint32_t ScanTextBlock(const char* block, std::size_t size, std::uint64_t* marks)
{
    std::uint32_t nuls = 0;
    for (std::size_t word = 0; word < size; word += TextScanWordBytes) {
        WordBits scanned = ScanWord(block + word);
        if (size - word < TextScanWordBytes) {
            // For 70 bytes the second word has 6 left, and the mask 3Fh keeps bits 0..5. A full
            // word must not get here, since shifting by 64 is undefined.
            const std::uint64_t inBlock = (std::uint64_t(1) << (size - word)) - 1;
            scanned.events &= inBlock;
            scanned.nuls &= inBlock;
        }
        marks[word / TextScanWordBytes] = scanned.events;
        // Text seldom holds a NUL, and counting bits costs more than the test.
        if (scanned.nuls) nuls += static_cast<std::uint32_t>(std::popcount(scanned.nuls));
    }
    return nuls;
}
