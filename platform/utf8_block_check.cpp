#include "platform/utf8_block_check.h"

#include "platform/utf8_vector_words.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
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

// The widest chunk to check at once, 0 for byte by byte.
std::size_t ChunkBytesFor(const Utf8Check& check)
{
    if (check.scalar) return 0;
    const std::size_t widest = Utf8HostChunkBytes();
    if (check.sixteenAtATime) return std::min<std::size_t>(widest, 16);
    if (check.thirtyTwoAtATime) return std::min<std::size_t>(widest, 32);
    return widest;
}

void CheckWords(Utf8Check& check, const std::uint8_t* words, std::size_t size, std::size_t chunkBytes)
{
    const Utf8WordsFound found = CheckUtf8Words(words, size, chunkBytes);
    check.invalid = check.invalid || found.invalid;
    check.highBytes = check.highBytes || found.highBytes;
}

// Checks the whole words of the held bytes and of the block, and holds the
// rest with the 64 bytes before it. A word whose 64 bytes before lie partly
// in the last block is checked from the hold; the others straight from the
// block, so a reader's block costs the copy of only its first word.
void CheckBlockByWords(Utf8Check& check, const std::uint8_t* block, std::size_t size, std::size_t chunkBytes)
{
    constexpr std::size_t Word = Utf8WordBytes;
    std::size_t at = 0;
    while (at < Word) {
        const std::size_t taken = std::min(size - at, Word - check.heldBytes);
        std::memcpy(check.held + Word + check.heldBytes, block + at, taken);
        check.heldBytes = static_cast<std::uint8_t>(check.heldBytes + taken);
        at += taken;
        if (check.heldBytes < Word) return;
        CheckWords(check, check.held + Word, Word, chunkBytes);
        std::memcpy(check.held, check.held + Word, Word);
        check.heldBytes = 0;
    }
    const std::size_t whole = (size - at) / Word * Word;
    CheckWords(check, block + at, whole, chunkBytes);
    at += whole;
    std::memcpy(check.held, block + at - Word, Word);
    check.heldBytes = static_cast<std::uint8_t>(size - at);
    std::memcpy(check.held + Word, block + at, check.heldBytes);
}

// The last bytes, followed by NULs: a sequence they leave open is cut short.
void FinishWords(Utf8Check& check, std::size_t chunkBytes)
{
    std::memset(check.held + Utf8WordBytes + check.heldBytes, 0, Utf8WordBytes - check.heldBytes);
    CheckWords(check, check.held + Utf8WordBytes, Utf8WordBytes, chunkBytes);
    check.heldBytes = 0;
}

} // namespace

Utf8LeadRule Utf8LeadRuleFor(std::uint8_t lead) { return LeadRules[lead]; }

void CheckUtf8Block(Utf8Check& check, const char* block, std::size_t size)
{
    if (check.bytesChecked == 0 && size >= 3) check.byteOrderMark = std::memcmp(block, "\xEF\xBB\xBF", 3) == 0;
    check.bytesChecked += size;
    // Once a byte is invalid the answer stands: the rest is not looked at.
    if (const std::size_t chunkBytes = ChunkBytesFor(check)) {
        if (!check.invalid) CheckBlockByWords(check, reinterpret_cast<const std::uint8_t*>(block), size, chunkBytes);
        return;
    }
    for (std::size_t at = 0; at < size && !check.invalid;) {
        if (check.bytesNeeded == 0) at = SkipAscii(block, at, size);
        at = CheckSequences(check, block, at, size);
    }
}

void FinishUtf8Check(Utf8Check& check)
{
    if (const std::size_t chunkBytes = ChunkBytesFor(check)) FinishWords(check, chunkBytes);
    if (check.bytesNeeded != 0) check.invalid = true;
    check.bytesNeeded = 0;
    check.multiByte = check.highBytes && !check.invalid;
}
