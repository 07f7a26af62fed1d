// Whether the bytes of a file are UTF-8, checked block by block as a text file
// reader reads them. With AVX2 every 32 bytes, with SSSE3 every 16 bytes, are
// checked at once by table look-ups of their nibbles (the method of Keiser and
// Lemire, "Validating UTF-8 in less than one instruction per byte"), and runs
// of 64 bytes of ASCII are stepped over; without either byte by byte, stepping
// over runs of ASCII with SSE2. The host's instructions are asked for at run
// time. A sequence may be split between two blocks.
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
    bool byteOrderMark = false;  // the bytes start with EF BB BF
    bool multiByte = false;      // after FinishUtf8Check: valid, with a sequence of two or more bytes
    bool invalid = false;        // a byte of 80h or above is in no valid sequence
    bool scalar = false;         // check byte by byte even where the host has SSSE3 (tests)
    bool sixteenAtATime = false; // check 16 bytes at a time even where the host has AVX2 (tests)
    bool highBytes = false;      // a byte of 80h or above was seen
    std::uint64_t bytesChecked = 0;
    // Byte by byte: the sequence still open at the end of the last block.
    std::uint8_t bytesNeeded = 0;                 // continuation bytes the open sequence still needs
    std::uint8_t nextLow = 0x80, nextHigh = 0xBF; // the range of its next byte
    // By vectors: the bytes not yet checked (fewer than 32, a chunk of either
    // width) and the 16 before them.
    std::uint8_t pendingBytes = 0;
    std::uint8_t pending[32] = {};
    std::uint8_t previous[16] = {};
};

// Checks the next size bytes of the file.
void CheckUtf8Block(Utf8Check& check, const char* block, std::size_t size);
// The file ends: a sequence still open is cut short, so invalid.
void FinishUtf8Check(Utf8Check& check);
