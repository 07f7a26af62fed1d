#include "platform/utf8_vector_words.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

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

// The error bits of a pair by the first byte's high nibble, its low nibble
// and the second byte's high nibble.
constexpr std::uint8_t FirstHigh[16] = {TooLong,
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
constexpr std::uint8_t FirstLow[16] = {Carry | Overlong3 | Overlong2 | Overlong4,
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
constexpr std::uint8_t SecondHigh[16] = {TooShort,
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

// The largest byte at each of the last places of a chunk that leaves no
// sequence open: a lead of four bytes among the last three, of three among
// the last two, any lead as the last one leaves one open. A chunk of fewer
// bytes takes the end of the table.
constexpr struct LargestComplete {
    std::uint8_t bytes[Utf8WordBytes];
    constexpr LargestComplete() : bytes{}
    {
        for (std::uint8_t& byte : bytes) byte = 0xFF;
        bytes[Utf8WordBytes - 3] = 0xF0 - 1;
        bytes[Utf8WordBytes - 2] = 0xE0 - 1;
        bytes[Utf8WordBytes - 1] = 0xC0 - 1;
    }
} LargestCompleteAtEnd;

template <std::size_t ChunkBytes>
const std::uint8_t* LargestCompleteFor()
{
    return LargestCompleteAtEnd.bytes + Utf8WordBytes - ChunkBytes;
}

// The first word from word on that is not all ASCII, or end. A run of ASCII
// words, most of most files, only closes what stood open before it, so the
// walk over it touches nothing else.
template <typename IsAsciiWord>
__attribute__((always_inline)) inline const std::uint8_t* PastAsciiWords(const std::uint8_t* word,
                                                                         const std::uint8_t* end, IsAsciiWord isAscii)
{
    do word += Utf8WordBytes;
    while (word < end && isAscii(word));
    return word;
}

// ---- 16 bytes at a time (SSSE3) ----

struct Tables16 {
    __m128i firstHigh, firstLow, secondHigh;
};

__attribute__((target("ssse3"), always_inline)) inline __m128i Load16(const std::uint8_t* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

__attribute__((target("ssse3"), always_inline)) inline bool IsAsciiWord16(const std::uint8_t* word)
{
    const __m128i low = _mm_or_si128(Load16(word), Load16(word + 16));
    return _mm_movemask_epi8(_mm_or_si128(low, _mm_or_si128(Load16(word + 32), Load16(word + 48)))) == 0;
}

// The error bits of the 16 bytes input at at; at[-3..-1] are the bytes before.
__attribute__((target("ssse3"), always_inline)) inline __m128i ChunkErrors(const Tables16& tables,
                                                                           const std::uint8_t* at, __m128i input)
{
    const __m128i lowNibble = _mm_set1_epi8(0x0F);
    const __m128i prev1 = Load16(at - 1);
    const __m128i special = _mm_and_si128(
        _mm_and_si128(_mm_shuffle_epi8(tables.firstHigh, _mm_and_si128(_mm_srli_epi16(prev1, 4), lowNibble)),
                      _mm_shuffle_epi8(tables.firstLow, _mm_and_si128(prev1, lowNibble))),
        _mm_shuffle_epi8(tables.secondHigh, _mm_and_si128(_mm_srli_epi16(input, 4), lowNibble)));
    // The third byte of a sequence of three or four, and the fourth of four,
    // must be continuations after a continuation; nothing else may be.
    const __m128i third = _mm_subs_epu8(Load16(at - 2), _mm_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m128i fourth = _mm_subs_epu8(Load16(at - 3), _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m128i mustContinue = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
    return _mm_xor_si128(mustContinue, special);
}

// Not zero where the 16 bytes leave a sequence open, so the next bytes must
// be continuations.
__attribute__((target("ssse3"), always_inline)) inline __m128i OpenAtEnd(__m128i bytes)
{
    return _mm_subs_epu8(bytes, Load16(LargestCompleteFor<16>()));
}

__attribute__((target("ssse3"))) Utf8WordsFound CheckWords16(const std::uint8_t* words, std::size_t size)
{
    const Tables16 tables{Load16(FirstHigh), Load16(FirstLow), Load16(SecondHigh)};
    __m128i open = OpenAtEnd(Load16(words - 16));
    __m128i errors = _mm_setzero_si128();
    bool highs = false;
    const std::uint8_t* const end = words + size;
    for (const std::uint8_t* word = words; word < end;) {
        if (IsAsciiWord16(word)) {
            errors = _mm_or_si128(errors, open);
            open = _mm_setzero_si128();
            word = PastAsciiWords(word, end, IsAsciiWord16);
            continue;
        }
        const __m128i c0 = Load16(word), c1 = Load16(word + 16), c2 = Load16(word + 32), c3 = Load16(word + 48);
        errors = _mm_or_si128(
            errors, _mm_or_si128(_mm_or_si128(ChunkErrors(tables, word, c0), ChunkErrors(tables, word + 16, c1)),
                                 _mm_or_si128(ChunkErrors(tables, word + 32, c2), ChunkErrors(tables, word + 48, c3))));
        open = OpenAtEnd(c3);
        highs = true;
        word += Utf8WordBytes;
    }
    return {_mm_movemask_epi8(_mm_cmpeq_epi8(errors, _mm_setzero_si128())) != 0xFFFF, highs};
}

// ---- 32 bytes at a time (AVX2): the table look-ups work on each 16-byte lane ----

struct Tables32 {
    __m256i firstHigh, firstLow, secondHigh;
};

__attribute__((target("avx2"), always_inline)) inline __m256i Load32(const std::uint8_t* at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

__attribute__((target("avx2"), always_inline)) inline __m256i Table32(const std::uint8_t (&table)[16])
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
}

__attribute__((target("avx2"), always_inline)) inline bool IsAsciiWord32(const std::uint8_t* word)
{
    return _mm256_movemask_epi8(_mm256_or_si256(Load32(word), Load32(word + 32))) == 0;
}

__attribute__((target("avx2"), always_inline)) inline __m256i ChunkErrors(const Tables32& tables,
                                                                          const std::uint8_t* at, __m256i input)
{
    const __m256i lowNibble = _mm256_set1_epi8(0x0F);
    const __m256i prev1 = Load32(at - 1);
    const __m256i special = _mm256_and_si256(
        _mm256_and_si256(
            _mm256_shuffle_epi8(tables.firstHigh, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), lowNibble)),
            _mm256_shuffle_epi8(tables.firstLow, _mm256_and_si256(prev1, lowNibble))),
        _mm256_shuffle_epi8(tables.secondHigh, _mm256_and_si256(_mm256_srli_epi16(input, 4), lowNibble)));
    const __m256i third = _mm256_subs_epu8(Load32(at - 2), _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m256i fourth = _mm256_subs_epu8(Load32(at - 3), _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m256i mustContinue = _mm256_and_si256(_mm256_or_si256(third, fourth),
                                                  _mm256_set1_epi8(static_cast<char>(0x80)));
    return _mm256_xor_si256(mustContinue, special);
}

__attribute__((target("avx2"), always_inline)) inline __m256i OpenAtEnd(__m256i bytes)
{
    return _mm256_subs_epu8(bytes, Load32(LargestCompleteFor<32>()));
}

__attribute__((target("avx2"))) Utf8WordsFound CheckWords32(const std::uint8_t* words, std::size_t size)
{
    const Tables32 tables{Table32(FirstHigh), Table32(FirstLow), Table32(SecondHigh)};
    __m256i open = OpenAtEnd(Load32(words - 32));
    __m256i errors = _mm256_setzero_si256();
    bool highs = false;
    const std::uint8_t* const end = words + size;
    for (const std::uint8_t* word = words; word < end;) {
        if (IsAsciiWord32(word)) {
            errors = _mm256_or_si256(errors, open);
            open = _mm256_setzero_si256();
            word = PastAsciiWords(word, end, IsAsciiWord32);
            continue;
        }
        const __m256i low = Load32(word), high = Load32(word + 32);
        errors = _mm256_or_si256(errors,
                                 _mm256_or_si256(ChunkErrors(tables, word, low), ChunkErrors(tables, word + 32, high)));
        open = OpenAtEnd(high);
        highs = true;
        word += Utf8WordBytes;
    }
    return {!_mm256_testz_si256(errors, errors), highs};
}

// ---- 64 bytes at a time (AVX-512BW): the look-ups on each 16-byte lane, the
// ANDs and ORs of three operands merged into one ternary-logic step each ----

#define MIRO_AVX512 __attribute__((target("avx512f,avx512bw"), always_inline)) inline

struct Tables64 {
    __m512i firstHigh, firstLow, secondHigh;
};

MIRO_AVX512 __m512i Load64(const std::uint8_t* at) { return _mm512_loadu_si512(at); }

MIRO_AVX512 __m512i Table64(const std::uint8_t (&table)[16])
{
    // The mask keeps every lane; the unmasked form trips GCC's warning of an
    // uninitialised operand inside its own header.
    return _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
}

MIRO_AVX512 bool IsAsciiWord64(const std::uint8_t* word) { return _mm512_movepi8_mask(Load64(word)) == 0; }

// The truth tables of ternary logic for operands A, B, C.
constexpr int AllThree = 0x80;       // A & B & C
constexpr int EitherOfTwoAnd = 0xA8; // (A | B) & C
constexpr int OrXor = 0xF6;          // A | (B ^ C)

// errors with the error bits of the 64 bytes input at at added.
MIRO_AVX512 __m512i AddChunkErrors(__m512i errors, const Tables64& tables, const std::uint8_t* at, __m512i input)
{
    const __m512i lowNibble = _mm512_set1_epi8(0x0F);
    const __m512i prev1 = Load64(at - 1);
    const __m512i special = _mm512_ternarylogic_epi32(
        _mm512_shuffle_epi8(tables.firstHigh, _mm512_and_si512(_mm512_srli_epi16(prev1, 4), lowNibble)),
        _mm512_shuffle_epi8(tables.firstLow, _mm512_and_si512(prev1, lowNibble)),
        _mm512_shuffle_epi8(tables.secondHigh, _mm512_and_si512(_mm512_srli_epi16(input, 4), lowNibble)), AllThree);
    const __m512i third = _mm512_subs_epu8(Load64(at - 2), _mm512_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m512i fourth = _mm512_subs_epu8(Load64(at - 3), _mm512_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m512i mustContinue = _mm512_ternarylogic_epi32(third, fourth, _mm512_set1_epi8(static_cast<char>(0x80)),
                                                           EitherOfTwoAnd);
    return _mm512_ternarylogic_epi32(errors, mustContinue, special, OrXor);
}

MIRO_AVX512 __m512i OpenAtEnd(__m512i bytes) { return _mm512_subs_epu8(bytes, Load64(LargestCompleteFor<64>())); }

__attribute__((target("avx512f,avx512bw"))) Utf8WordsFound CheckWords64(const std::uint8_t* words, std::size_t size)
{
    const Tables64 tables{Table64(FirstHigh), Table64(FirstLow), Table64(SecondHigh)};
    __m512i open = OpenAtEnd(Load64(words - 64));
    __m512i errors = _mm512_setzero_si512();
    bool highs = false;
    const std::uint8_t* const end = words + size;
    for (const std::uint8_t* word = words; word < end;) {
        if (IsAsciiWord64(word)) {
            errors = _mm512_or_si512(errors, open);
            open = _mm512_setzero_si512();
            word = PastAsciiWords(word, end, IsAsciiWord64);
            continue;
        }
        const __m512i input = Load64(word);
        errors = AddChunkErrors(errors, tables, word, input);
        open = OpenAtEnd(input);
        highs = true;
        word += Utf8WordBytes;
    }
    return {_mm512_test_epi8_mask(errors, errors) != 0, highs};
}

#undef MIRO_AVX512

std::size_t AskHostChunkBytes()
{
    // The first hosts with AVX-512 (before VBMI2) slow their clock for a while
    // after 512-bit work, which would cost the editor more than the check saves.
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2")) return 64;
    if (__builtin_cpu_supports("avx2")) return 32;
    if (__builtin_cpu_supports("ssse3")) return 16;
    return 0;
}

} // namespace

std::size_t Utf8HostChunkBytes()
{
    static const std::size_t chunkBytes = AskHostChunkBytes();
    return chunkBytes;
}

Utf8WordsFound CheckUtf8Words(const std::uint8_t* words, std::size_t size, std::size_t chunkBytes)
{
    if (chunkBytes == 64) return CheckWords64(words, size);
    if (chunkBytes == 32) return CheckWords32(words, size);
    return CheckWords16(words, size);
}

#else

std::size_t Utf8HostChunkBytes() { return 0; }

Utf8WordsFound CheckUtf8Words(const std::uint8_t*, std::size_t, std::size_t) { return {false, false}; }

#endif
