#include "platform/utf8_block_check.h"

#include <array>
#include <bit>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#include <tmmintrin.h>
#define MIRO_UTF8_VECTOR 1
#endif

namespace {

constexpr Utf8LeadRule RuleOf(unsigned lead)
{
    if (lead < 0x80) return {1, 0, 0};
    if (lead < 0xC2) return {0, 0, 0}; // continuation bytes and the overlong C0, C1
    if (lead < 0xE0) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F}; // ED A0..BF would be surrogates
    if (lead < 0xF0) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead < 0xF4) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0}; // F5..FF: beyond 10FFFFh
}

constexpr std::array<Utf8LeadRule, 256> LeadRules = [] {
    std::array<Utf8LeadRule, 256> rules{};
    for (unsigned byte = 0; byte < 256; ++byte) rules[byte] = RuleOf(byte);
    return rules;
}();

// The offset of the first byte of 80h or above in block[at..size), or size.
std::size_t SkipAscii(const char* block, std::size_t at, std::size_t size)
{
#ifdef __SSE2__
    for (; at + 16 <= size; at += 16) {
        const int highs = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at)));
        if (highs) return at + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(highs)));
    }
#endif
    while (at < size && static_cast<unsigned char>(block[at]) < 0x80) ++at;
    return at;
}

// Takes bytes from at while a sequence is open or they are not ASCII; the
// offset of the first one not taken.
std::size_t CheckSequences(Utf8Check& check, const char* block, std::size_t at, std::size_t size)
{
    for (; at < size; ++at) {
        const std::uint8_t byte = static_cast<std::uint8_t>(block[at]);
        if (check.bytesNeeded == 0) {
            if (byte < 0x80) return at;
            const Utf8LeadRule rule = LeadRules[byte];
            if (rule.length == 0) break;
            check.highBytes = true;
            check.bytesNeeded = static_cast<std::uint8_t>(rule.length - 1);
            check.nextLow = rule.secondLow;
            check.nextHigh = rule.secondHigh;
            continue;
        }
        if (byte < check.nextLow || byte > check.nextHigh) break;
        check.nextLow = 0x80;
        check.nextHigh = 0xBF;
        --check.bytesNeeded;
    }
    if (at < size) check.invalid = true;
    return size;
}

#ifdef MIRO_UTF8_VECTOR
// The errors a pair of bytes can show, one bit each; a pair is invalid when
// the bits its first byte's high nibble, low nibble and its second byte's
// high nibble give have one in common.
constexpr std::uint8_t TooShort = 1 << 0;         // a lead, then no continuation
constexpr std::uint8_t TooLong = 1 << 1;          // ASCII, then a continuation
constexpr std::uint8_t Overlong3 = 1 << 2;        // E0 80..9F
constexpr std::uint8_t TooLarge = 1 << 3;         // F4 90..BF, F5..FF
constexpr std::uint8_t Surrogate = 1 << 4;        // ED A0..BF
constexpr std::uint8_t Overlong2 = 1 << 5;        // C0, C1
constexpr std::uint8_t TooLarge1000 = 1 << 6;     // F5..FF 80..8F
constexpr std::uint8_t Overlong4 = 1 << 6;        // F0 80..8F
constexpr std::uint8_t TwoContinuations = 1 << 7; // a continuation after a continuation: only right inside a sequence
constexpr std::uint8_t Carry = TooShort | TooLong | TwoContinuations;

__attribute__((target("ssse3"), always_inline)) inline __m128i Lookup(__m128i nibbles, const std::uint8_t (&table)[16])
{
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table)), nibbles);
}

// The error bits of a pair by the first byte's high nibble, its low nibble
// and the second byte's high nibble.
constexpr std::uint8_t firstHigh[16] = {TooLong,
                                        TooLong,
                                        TooLong,
                                        TooLong,
                                        TooLong,
                                        TooLong,
                                        TooLong,
                                        TooLong,
                                        TwoContinuations,
                                        TwoContinuations,
                                        TwoContinuations,
                                        TwoContinuations,
                                        TooShort | Overlong2,
                                        TooShort,
                                        TooShort | Overlong3 | Surrogate,
                                        TooShort | TooLarge | TooLarge1000 | Overlong4};
constexpr std::uint8_t firstLow[16] = {Carry | Overlong3 | Overlong2 | Overlong4,
                                       Carry | Overlong2,
                                       Carry,
                                       Carry,
                                       Carry | TooLarge,
                                       Carry | TooLarge | TooLarge1000,
                                       Carry | TooLarge | TooLarge1000,
                                       Carry | TooLarge | TooLarge1000,
                                       Carry | TooLarge | TooLarge1000,
                                       Carry | TooLarge | TooLarge1000,
                                       Carry | TooLarge | TooLarge1000,
                                       Carry | TooLarge | TooLarge1000,
                                       Carry | TooLarge | TooLarge1000,
                                       Carry | TooLarge | TooLarge1000 | Surrogate,
                                       Carry | TooLarge | TooLarge1000,
                                       Carry | TooLarge | TooLarge1000};
constexpr std::uint8_t secondHigh[16] = {TooShort,
                                         TooShort,
                                         TooShort,
                                         TooShort,
                                         TooShort,
                                         TooShort,
                                         TooShort,
                                         TooShort,
                                         TooLong | Overlong2 | TwoContinuations | Overlong3 | TooLarge1000 | Overlong4,
                                         TooLong | Overlong2 | TwoContinuations | Overlong3 | TooLarge,
                                         TooLong | Overlong2 | TwoContinuations | Surrogate | TooLarge,
                                         TooLong | Overlong2 | TwoContinuations | Surrogate | TooLarge,
                                         TooShort,
                                         TooShort,
                                         TooShort,
                                         TooShort};

// The error bits of the 16 bytes input, which follow the 16 bytes previous.
__attribute__((target("ssse3"), always_inline)) inline __m128i ChunkErrors(__m128i input, __m128i previous)
{
    const __m128i lowNibble = _mm_set1_epi8(0x0F);
    const __m128i prev1 = _mm_alignr_epi8(input, previous, 15);
    const __m128i prev2 = _mm_alignr_epi8(input, previous, 14);
    const __m128i prev3 = _mm_alignr_epi8(input, previous, 13);
    const __m128i special = _mm_and_si128(
        _mm_and_si128(Lookup(_mm_and_si128(_mm_srli_epi16(prev1, 4), lowNibble), firstHigh),
                      Lookup(_mm_and_si128(prev1, lowNibble), firstLow)),
        Lookup(_mm_and_si128(_mm_srli_epi16(input, 4), lowNibble), secondHigh));
    // The third byte of a sequence of three or four, and the fourth of four,
    // must be continuations after a continuation; nothing else may be.
    const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m128i mustContinue = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
    return _mm_xor_si128(mustContinue, special);
}

// Not zero where the 16 bytes leave a sequence open, so the next bytes must
// be continuations: a lead of four bytes among the last three, of three among
// the last two, any lead as the last one.
__attribute__((target("ssse3"), always_inline)) inline __m128i OpenAtEnd(__m128i bytes)
{
    const __m128i largestComplete = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                  static_cast<char>(0xF0 - 1), static_cast<char>(0xE0 - 1),
                                                  static_cast<char>(0xC0 - 1));
    return _mm_subs_epu8(bytes, largestComplete);
}

// The bytes of a block checked 16 at a time: the 16 before the next chunk and
// what they leave open, the errors found so far and whether a byte of 80h or
// above was seen.
struct ChunkRun {
    __m128i previous;
    __m128i open;
    __m128i errors;
    bool highs;
};

__attribute__((target("ssse3"), always_inline)) inline void CheckChunk(ChunkRun& run, const std::uint8_t* chunk)
{
    const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk));
    run.errors = _mm_or_si128(run.errors, ChunkErrors(input, run.previous));
    run.highs = run.highs || _mm_movemask_epi8(input) != 0;
    run.previous = input;
    run.open = OpenAtEnd(input);
}

// Checks 64 bytes. Of a word of ASCII, most of most files, only whether a
// sequence stood open before it: one test of the high bits for the whole word.
__attribute__((target("ssse3"), always_inline)) inline void CheckWord(ChunkRun& run, const std::uint8_t* word)
{
    const __m128i* chunks = reinterpret_cast<const __m128i*>(word);
    const __m128i c0 = _mm_loadu_si128(chunks), c1 = _mm_loadu_si128(chunks + 1);
    const __m128i c2 = _mm_loadu_si128(chunks + 2), c3 = _mm_loadu_si128(chunks + 3);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(c0, c1), _mm_or_si128(c2, c3))) == 0) {
        run.errors = _mm_or_si128(run.errors, run.open);
        run.open = _mm_setzero_si128();
    } else {
        const __m128i errors = _mm_or_si128(_mm_or_si128(ChunkErrors(c0, run.previous), ChunkErrors(c1, c0)),
                                            _mm_or_si128(ChunkErrors(c2, c1), ChunkErrors(c3, c2)));
        run.errors = _mm_or_si128(run.errors, errors);
        run.open = OpenAtEnd(c3);
        run.highs = true;
    }
    run.previous = c3;
}

// Checks the whole chunks of size bytes at bytes after the 16 in check.previous.
__attribute__((target("ssse3"))) void CheckChunks(Utf8Check& check, const std::uint8_t* bytes, std::size_t size)
{
    const __m128i previous = _mm_loadu_si128(reinterpret_cast<const __m128i*>(check.previous));
    ChunkRun run{previous, OpenAtEnd(previous), _mm_setzero_si128(), false};
    std::size_t at = 0;
    for (; at + 64 <= size; at += 64) CheckWord(run, bytes + at);
    for (; at + 16 <= size; at += 16) CheckChunk(run, bytes + at);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(check.previous), run.previous);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(run.errors, _mm_setzero_si128())) != 0xFFFF) check.invalid = true;
    if (run.highs) check.highBytes = true;
}

// The same checks 32 bytes at a time with AVX2: the table look-ups and the
// shifts work on each 16-byte lane, and the bytes before a chunk come from the
// lane before (the previous chunk's upper lane for the lower one).
__attribute__((target("avx2"), always_inline)) inline __m256i Lookup(__m256i nibbles, const std::uint8_t (&table)[16])
{
    return _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table))),
                               nibbles);
}

__attribute__((target("avx2"), always_inline)) inline __m256i ChunkErrors(__m256i input, __m256i previous)
{
    const __m256i lowNibble = _mm256_set1_epi8(0x0F);
    const __m256i before = _mm256_permute2x128_si256(previous, input, 0x21);
    const __m256i prev1 = _mm256_alignr_epi8(input, before, 15);
    const __m256i prev2 = _mm256_alignr_epi8(input, before, 14);
    const __m256i prev3 = _mm256_alignr_epi8(input, before, 13);
    const __m256i special = _mm256_and_si256(
        _mm256_and_si256(Lookup(_mm256_and_si256(_mm256_srli_epi16(prev1, 4), lowNibble), firstHigh),
                         Lookup(_mm256_and_si256(prev1, lowNibble), firstLow)),
        Lookup(_mm256_and_si256(_mm256_srli_epi16(input, 4), lowNibble), secondHigh));
    const __m256i third = _mm256_subs_epu8(prev2, _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m256i fourth = _mm256_subs_epu8(prev3, _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m256i mustContinue = _mm256_and_si256(_mm256_or_si256(third, fourth),
                                                  _mm256_set1_epi8(static_cast<char>(0x80)));
    return _mm256_xor_si256(mustContinue, special);
}

// As OpenAtEnd, for the last bytes of 32.
__attribute__((target("avx2"), always_inline)) inline __m256i OpenAtEnd(__m256i bytes)
{
    const __m256i largestComplete = _mm256_setr_epi8(
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, static_cast<char>(0xF0 - 1), static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
    return _mm256_subs_epu8(bytes, largestComplete);
}

struct WideChunkRun {
    __m256i previous; // its upper lane: the 16 bytes before the next chunk
    __m256i open;
    __m256i errors;
    bool highs;
};

__attribute__((target("avx2"), always_inline)) inline void CheckChunk(WideChunkRun& run, const std::uint8_t* chunk)
{
    const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk));
    run.errors = _mm256_or_si256(run.errors, ChunkErrors(input, run.previous));
    run.highs = run.highs || _mm256_movemask_epi8(input) != 0;
    run.previous = input;
    run.open = OpenAtEnd(input);
}

__attribute__((target("avx2"), always_inline)) inline void CheckWord(WideChunkRun& run, const std::uint8_t* word)
{
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(word));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(word + 32));
    if (_mm256_movemask_epi8(_mm256_or_si256(low, high)) == 0) {
        run.errors = _mm256_or_si256(run.errors, run.open);
        run.open = _mm256_setzero_si256();
    } else {
        const __m256i errors = _mm256_or_si256(ChunkErrors(low, run.previous), ChunkErrors(high, low));
        run.errors = _mm256_or_si256(run.errors, errors);
        run.open = OpenAtEnd(high);
        run.highs = true;
    }
    run.previous = high;
}

// Checks the whole 32-byte chunks of size bytes at bytes after the 16 in
// check.previous.
__attribute__((target("avx2"))) void CheckWideChunks(Utf8Check& check, const std::uint8_t* bytes, std::size_t size)
{
    const __m128i previous = _mm_loadu_si128(reinterpret_cast<const __m128i*>(check.previous));
    const __m256i widePrevious = _mm256_inserti128_si256(_mm256_setzero_si256(), previous, 1);
    WideChunkRun run{widePrevious, OpenAtEnd(widePrevious), _mm256_setzero_si256(), false};
    std::size_t at = 0;
    for (; at + 64 <= size; at += 64) CheckWord(run, bytes + at);
    for (; at + 32 <= size; at += 32) CheckChunk(run, bytes + at);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(check.previous), _mm256_extracti128_si256(run.previous, 1));
    if (!_mm256_testz_si256(run.errors, run.errors)) check.invalid = true;
    if (run.highs) check.highBytes = true;
}

bool HostHasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

bool HostHasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Checks a whole number of vector chunks, 32 bytes at a time where the host can.
void CheckVectorChunks(Utf8Check& check, const std::uint8_t* bytes, std::size_t size)
{
    if (!check.sixteenAtATime && HostHasAvx2()) CheckWideChunks(check, bytes, size);
    else CheckChunks(check, bytes, size);
}

void CheckBlockByChunks(Utf8Check& check, const std::uint8_t* block, std::size_t size)
{
    constexpr std::size_t Chunk = sizeof check.pending;
    std::size_t at = 0;
    if (check.pendingBytes) {
        at = std::min<std::size_t>(size, Chunk - check.pendingBytes);
        std::memcpy(check.pending + check.pendingBytes, block, at);
        check.pendingBytes = static_cast<std::uint8_t>(check.pendingBytes + at);
        if (check.pendingBytes < Chunk) return;
        CheckVectorChunks(check, check.pending, Chunk);
        check.pendingBytes = 0;
    }
    const std::size_t whole = (size - at) / Chunk * Chunk;
    CheckVectorChunks(check, block + at, whole);
    check.pendingBytes = static_cast<std::uint8_t>(size - at - whole);
    std::memcpy(check.pending, block + at + whole, check.pendingBytes);
}

// The last bytes, followed by NULs: a sequence they leave open is cut short.
void FinishChunks(Utf8Check& check)
{
    std::memset(check.pending + check.pendingBytes, 0, sizeof check.pending - check.pendingBytes);
    CheckVectorChunks(check, check.pending, sizeof check.pending);
    check.pendingBytes = 0;
}
#endif

} // namespace

Utf8LeadRule Utf8LeadRuleFor(std::uint8_t lead) { return LeadRules[lead]; }

void CheckUtf8Block(Utf8Check& check, const char* block, std::size_t size)
{
    if (check.bytesChecked == 0 && size >= 3) check.byteOrderMark = std::memcmp(block, "\xEF\xBB\xBF", 3) == 0;
    check.bytesChecked += size;
    // Once a byte is invalid the answer stands: the rest is not looked at.
#ifdef MIRO_UTF8_VECTOR
    if (!check.scalar && HostHasSsse3()) {
        if (!check.invalid) CheckBlockByChunks(check, reinterpret_cast<const std::uint8_t*>(block), size);
        return;
    }
#endif
    for (std::size_t at = 0; at < size && !check.invalid;) {
        if (check.bytesNeeded == 0) at = SkipAscii(block, at, size);
        at = CheckSequences(check, block, at, size);
    }
}

void FinishUtf8Check(Utf8Check& check)
{
#ifdef MIRO_UTF8_VECTOR
    if (!check.scalar && HostHasSsse3()) FinishChunks(check);
#endif
    if (check.bytesNeeded != 0) check.invalid = true;
    check.bytesNeeded = 0;
    check.multiByte = check.highBytes && !check.invalid;
}
