// The handle of a line record: a 32-bit block handle of the conventional heap
// (platform/heap.h); 0 means no line.
#pragma once

#include <cstdint>

using LineHandle = std::uint32_t;
