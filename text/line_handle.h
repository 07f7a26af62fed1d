// The handle of a line record: a 32-bit block handle of the conventional heap
// (platform/heap.h); 0 means no line.
#pragma once

#include <cstddef>
#include <cstdint>

using LineHandle = std::uint32_t;

// The most characters a line holds; longer texts are cut on the right when
// they are stored, loaded or typed.
inline constexpr std::size_t MaxLineLength = 255;
