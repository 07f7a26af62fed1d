/*
 * Searches a long text for two bytes a fixed distance apart, 64 places at a time. Each byte and
 * its twin are folded into one value, so a vector needs one comparison per byte instead of two.
 * FindBytePairInLongText hands the whole blocks to the AVX2 or SSE2 loop and the remainder to
 * FindBytePair, which also takes pairs that cannot be folded. Every path gives the first hit, or
 * the number of places when there is none.
 */
#include "platform/byte_scan.h"

#include <bit>
#include <cstdint>
#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace {

// Whether a byte and its twin differ in one bit at most, as a letter and its
// other case do: then a byte with that bit set is compared once, not twice.
bool OneBitApart(char one, char twin)
{
    // Subtracting 1 and masking clears the lowest set bit, so 0 remains for one bit or none: 'a'
    // and 'A' give 20h, and 20h & 1Fh is 0. Equal bytes pass too.
    const auto apart = static_cast<unsigned char>(one ^ twin);
    return (apart & (apart - 1)) == 0;
}

constexpr std::size_t Block = 64; // places looked at by one test

#ifdef __x86_64__

// The bit a byte and its twin differ in, and the two with it set.
struct FoldedByte {
    char bit, value;
};
// For 'k' (6Bh) and 'K' (4Bh) the bit is 20h and the value 6Bh; a byte matches when setting the
// bit gives the value. With no twin the bit is 0 and the comparison is exact. This holds only for
// pairs that pass OneBitApart: with more bits apart, other bytes would match as well.
FoldedByte FoldedOf(char one, char twin) { return {static_cast<char>(one ^ twin), static_cast<char>(one | twin)}; }

// SSE2, which every x86-64 host has: four vectors of 16 bytes a block.
__m128i HitsAt(const char* at, const char* paired, __m128i firstBit, __m128i first, __m128i secondBit, __m128i second)
{
    // Unaligned loads, as the text and the distance may start a vector at any address.
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(paired));
    return _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, firstBit), first),
                         _mm_cmpeq_epi8(_mm_or_si128(b, secondBit), second));
}

std::size_t FindInBlocks16(const char* bytes, std::size_t places, const BytePair& pair)
{
    const FoldedByte f = FoldedOf(pair.first, pair.firstTwin), s = FoldedOf(pair.second, pair.secondTwin);
    const __m128i firstBit = _mm_set1_epi8(f.bit), first = _mm_set1_epi8(f.value);
    const __m128i secondBit = _mm_set1_epi8(s.bit), second = _mm_set1_epi8(s.value);
    // Lies before bytes when the distance is negative; the caller must make sure those bytes can
    // be read.
    const char* paired = bytes + pair.distance;
    std::size_t at = 0;
    for (; at + Block <= places; at += Block) {
        unsigned masks[4];
        for (std::size_t i = 0; i < 4; ++i)
            masks[i] = static_cast<unsigned>(_mm_movemask_epi8(
                HitsAt(bytes + at + 16 * i, paired + at + 16 * i, firstBit, first, secondBit, second)));
        // Bit n stands for place at + n, so the lowest set bit is the first hit. The upper two
        // masks are widened before the shift, which would otherwise exceed 32 bits.
        const std::uint64_t hits = masks[0] | masks[1] << 16 | std::uint64_t{masks[2]} << 32 |
                                   std::uint64_t{masks[3]} << 48;
        if (hits) return at + static_cast<std::size_t>(std::countr_zero(hits));
    }
    return at;
}

// AVX2: two vectors of 32 bytes a block.
__attribute__((target("avx2"))) __m256i HitsAt(const char* at, const char* paired, __m256i firstBit, __m256i first,
                                               __m256i secondBit, __m256i second)
{
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(paired));
    return _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a, firstBit), first),
                            _mm256_cmpeq_epi8(_mm256_or_si256(b, secondBit), second));
}

__attribute__((target("avx2"))) std::size_t FindInBlocks32(const char* bytes, std::size_t places, const BytePair& pair)
{
    const FoldedByte f = FoldedOf(pair.first, pair.firstTwin), s = FoldedOf(pair.second, pair.secondTwin);
    const __m256i firstBit = _mm256_set1_epi8(f.bit), first = _mm256_set1_epi8(f.value);
    const __m256i secondBit = _mm256_set1_epi8(s.bit), second = _mm256_set1_epi8(s.value);
    const char* paired = bytes + pair.distance;
    std::size_t at = 0;
    for (; at + Block <= places; at += Block) {
        const __m256i low = HitsAt(bytes + at, paired + at, firstBit, first, secondBit, second);
        const __m256i high = HitsAt(bytes + at + 32, paired + at + 32, firstBit, first, secondBit, second);
        const __m256i both = _mm256_or_si256(low, high);
        // Most of the work is in blocks without a hit, so one test skips building the masks.
        if (_mm256_testz_si256(both, both)) continue;
        // movemask returns an int, negative when place 31 hits; without the cast to 32 unsigned
        // bits its sign would spread over the upper half as false hits.
        const std::uint64_t hits = static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
                                   std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
        return at + static_cast<std::size_t>(std::countr_zero(hits));
    }
    return at;
}

bool HostHasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// The first hit among places, a whole number of blocks; places when none.
std::size_t FindInBlocks(const char* bytes, std::size_t places, const BytePair& pair, bool sixteenAtATime)
{
    // The AVX2 loop may run only after this check: on a host without it the instructions fault.
    if (HostHasAvx2() && !sixteenAtATime) return FindInBlocks32(bytes, places, pair);
    return FindInBlocks16(bytes, places, pair);
}
#else
std::size_t FindInBlocks(const char* bytes, std::size_t places, const BytePair& pair, bool)
{
    return FindBytePair(bytes, places, pair);
}
#endif

} // namespace

std::size_t FindBytePairInLongText(const char* bytes, std::size_t places, const BytePair& pair, bool sixteenAtATime)
{
    if (!OneBitApart(pair.first, pair.firstTwin) || !OneBitApart(pair.second, pair.secondTwin))
        return FindBytePair(bytes, places, pair);
    // 200 places give 192 in blocks and 8 for the tail. Under 64 places blocks is 0, the block
    // search returns 0, and the tail covers everything.
    const std::size_t blocks = places - places % Block;
    if (const std::size_t at = FindInBlocks(bytes, blocks, pair, sixteenAtATime); at < blocks) return at;
    // Without a hit the tail search returns its own length, so the sum is places.
    return blocks + FindBytePair(bytes + blocks, places - blocks, pair);
}
