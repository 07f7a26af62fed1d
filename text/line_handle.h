// The handle of a line record: a 32-bit block handle of the conventional heap
// (platform/heap.h); 0 means no line.
#pragma once

#include <cstdint>

using LineHandle = std::uint32_t;

// The error code of an exhausted heap (a line store operation or a load that
// could not get memory).
inline constexpr std::uint16_t HeapOverflowError = 203;
