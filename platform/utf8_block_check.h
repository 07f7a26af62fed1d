// Whether the bytes of a file are UTF-8, checked block by block as a text file
// reader reads them: with vectors 64, 32 or 16 bytes at a time as the host's
// instructions allow (asked at run time; utf8_vector_words.h), otherwise byte
// by byte, stepping over runs of ASCII with SSE2. A sequence may be split
// between two blocks.
#pragma once

#include <cstddef>
#include <cstdint>

// What the bytes of a valid UTF-8 sequence that a lead byte starts may be: its
// length in bytes (0: the byte starts none) and the range of its second byte,
// which rules out overlong forms, surrogates and code points above 10FFFFh.
struct Utf8LeadRule {
    std::uint8_t length;
    std::uint8_t secondLow, secondHigh;
};
Utf8LeadRule Utf8LeadRuleFor(std::uint8_t lead);

struct Utf8Check {
    bool byteOrderMark = false;    // the bytes start with EF BB BF
    bool multiByte = false;        // after FinishUtf8Check: valid, with a sequence of two or more bytes
    bool invalid = false;          // a byte of 80h or above is in no valid sequence
    bool scalar = false;           // check byte by byte even where the host has vectors (tests)
    bool sixteenAtATime = false;   // check 16 bytes at a time even where the host has wider vectors (tests)
    bool thirtyTwoAtATime = false; // check 32 bytes at a time even where the host has AVX-512 (tests)
    bool highBytes = false;        // a byte of 80h or above was seen
    std::uint64_t bytesChecked = 0;
    // Byte by byte: the sequence still open at the end of the last block.
    std::uint8_t bytesNeeded = 0;                 // continuation bytes the open sequence still needs
    std::uint8_t nextLow = 0x80, nextHigh = 0xBF; // the range of its next byte
    // By vectors, which check whole words of 64 bytes and read the 64 before
    // a word: held[64..64 + heldBytes) the bytes not yet checked (fewer than a
    // word), held[0..64) the 64 before them (NULs before the file).
    std::uint8_t heldBytes = 0;
    std::uint8_t held[128] = {};
};

// Checks the next size bytes of the file.
void CheckUtf8Block(Utf8Check& check, const char* block, std::size_t size);
// The file ends: a sequence still open is cut short, so invalid.
void FinishUtf8Check(Utf8Check& check);
