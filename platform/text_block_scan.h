// Finding the bytes a text file reader stops at in a block it has read, with
// the host's vector instructions where it has them: a file load scans every
// byte of the file, so this is the reader's inner loop.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t TextScanWordBytes = 64; // bytes per word of marks

// Marks the bytes of block[0..size): bit i of marks[w] is set where byte
// 64 * w + i is LF, TAB or a CR that no LF follows (the CR of a CR LF is left to
// its LF). Bits for bytes at size and past it are clear. Fills one word per 64
// bytes, the last one partial; returns how many of the bytes are NUL.
// The buffer must hold a whole number of 64-byte words from block and one byte
// more, with block[size] readable (a 0 there: no LF follows the block).
std::uint32_t ScanTextBlock(const char* block, std::size_t size, std::uint64_t* marks);
