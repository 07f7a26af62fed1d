// The vector half of the UTF-8 check (utf8_block_check.h): whole words of 64
// bytes checked 16, 32 or 64 bytes at a time by table look-ups of their
// nibbles (the method of Keiser and Lemire, "Validating UTF-8 in less than one
// instruction per byte"), a word of ASCII stepped over with one test of its
// high bits. The bytes before a chunk are read from memory rather than shifted
// in from the chunk before, so the 64 bytes before the words must be readable:
// the last three of them may start a sequence the words continue.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t Utf8WordBytes = 64;

// What a run of words showed.
struct Utf8WordsFound {
    bool invalid;   // a byte in no valid sequence, or a sequence cut short by a word of ASCII
    bool highBytes; // a byte of 80h or above
};

// The widest chunk the host checks at once: 64 with AVX-512BW (on hosts that
// also have VBMI2, which run 512-bit work at full clock), 32 with AVX2,
// 16 with SSSE3, 0 with none of them (check byte by byte). Asked once.
std::size_t Utf8HostChunkBytes();

// Checks the size bytes at words (a multiple of 64) chunkBytes at a time (16,
// 32 or 64, at most Utf8HostChunkBytes()), after words[-64..-1].
Utf8WordsFound CheckUtf8Words(const std::uint8_t* words, std::size_t size, std::size_t chunkBytes);
