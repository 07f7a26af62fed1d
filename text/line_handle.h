// The handle of a line record: a 32-bit block handle of the conventional heap
// (platform/heap.h); 0 means no line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

using LineHandle = std::uint32_t;

// The most characters a line holds; longer texts are cut on the right when
// they are stored, loaded or typed.
inline constexpr std::size_t MaxLineLength = 255;

// What a scan over lines asks of a line it found, given the line's text: true
// ends the scan there. context is the scan's caller's own.
using LineTaker = bool (*)(void* context, std::string_view text);
