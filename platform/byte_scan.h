// Finding where a text may hold a pattern, with the host's vector instructions
// where it has them: a search walks millions of short lines, so the scan of one
// line must cost little more than reading it. Inline, so that a walk over lines
// sets up its vectors once and pays no call per line.
#pragma once

#include <bit>
#include <cstddef>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Two bytes of a pattern, each with the other byte it may stand for (itself
// when it has none): the scan looks for first, with second distance bytes after
// it (distance may be negative or 0).
struct BytePair {
    char first, firstTwin;
    char second, secondTwin;
    std::ptrdiff_t distance;
};

// How far a pair reaches from its first byte: the bytes a scan needs before
// it (a negative distance) and after it (a positive one).
struct PairReach {
    std::size_t before, after;
};
inline PairReach ReachOf(const BytePair& pair)
{
    return {pair.distance < 0 ? static_cast<std::size_t>(-pair.distance) : 0,
            pair.distance > 0 ? static_cast<std::size_t>(pair.distance) : 0};
}

namespace byte_scan_detail {

inline bool Is(char byte, char one, char twin) { return byte == one || byte == twin; }

inline std::size_t FindBytePairOneByOne(const char* bytes, std::size_t places, const BytePair& pair)
{
    const char* paired = bytes + pair.distance;
    for (std::size_t i = 0; i < places; ++i)
        if (Is(bytes[i], pair.first, pair.firstTwin) && Is(paired[i], pair.second, pair.secondTwin)) return i;
    return places;
}

} // namespace byte_scan_detail

// The first offset i in 0..places-1 where bytes[i] is pair.first or its twin
// and bytes[i + distance] is pair.second or its twin; places when there is none.
// Reads only bytes[0..places) and bytes[distance..places + distance): the
// caller makes sure they are there.
inline std::size_t FindBytePair(const char* bytes, std::size_t places, const BytePair& pair)
{
#ifdef __SSE2__
    constexpr std::size_t Step = 16;
    if (places < Step) return byte_scan_detail::FindBytePairOneByOne(bytes, places, pair);
    const __m128i first = _mm_set1_epi8(pair.first), firstTwin = _mm_set1_epi8(pair.firstTwin);
    const __m128i second = _mm_set1_epi8(pair.second), secondTwin = _mm_set1_epi8(pair.secondTwin);
    const auto either = [](const char* at, __m128i one, __m128i twin) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return _mm_or_si128(_mm_cmpeq_epi8(chunk, one), _mm_cmpeq_epi8(chunk, twin));
    };
    const char* paired = bytes + pair.distance;
    const auto hitsAt = [&](std::size_t at) {
        const __m128i both = _mm_and_si128(either(bytes + at, first, firstTwin),
                                           either(paired + at, second, secondTwin));
        return static_cast<unsigned>(_mm_movemask_epi8(both));
    };
    std::size_t at = 0;
    for (; at + Step <= places; at += Step)
        if (unsigned hits = hitsAt(at)) return at + static_cast<std::size_t>(std::countr_zero(hits));
    if (at == places) return places;
    // The last 16 places overlap ones already seen, which held no hit, so the
    // first hit among them is the first of all; nothing past the end is read.
    at = places - Step;
    const unsigned hits = hitsAt(at);
    return hits ? at + static_cast<std::size_t>(std::countr_zero(hits)) : places;
#else
    return byte_scan_detail::FindBytePairOneByOne(bytes, places, pair);
#endif
}

// FindBytePair for a text of thousands of bytes: 64 places at a time, with
// AVX2 where the host has it (asked at run time; sixteenAtATime, for tests,
// keeps to SSE2). Worth its call only where a text is long; a short one is
// better served by FindBytePair inline.
std::size_t FindBytePairInLongText(const char* bytes, std::size_t places, const BytePair& pair,
                                   bool sixteenAtATime = false);
