// The conventional heap of the emulated PC. Every long-lived record of the editor
// (line records, windows, key bindings, languages, keywords, help topics, saved
// screens and the temporary texts of dialogs) is a block of this heap.
//
// A block is named by a 32-bit handle, as a far pointer names it on the 8086, and
// never moves while it is allocated. Sizes are rounded up to multiples of 8 and a
// block costs exactly its rounded size: free blocks are kept in one list per size,
// linked through their own first bytes, so there is no header per block.
//
// Exhaustion: HeapAllocate returns 0 (and HeapNew null) when the heap's limit
// would be passed or a block is larger than HeapLargestBlock. Each caller must then
// leave its data as it was. The callers that can meet this, and what they do:
//   - line store operations that create or move a line (LineCreate, LineSetText,
//     LineJoinNext, LineSplitAt, LineInsertText, LineNewList): they change nothing,
//     give back the line they were given (0 for the two that create) and note
//     error 203 for LineStoreTakeError (text/line_store.h lists each one);
//   - the text file reader: it releases what it loaded and gives one empty line
//     and error 203; when even that line cannot be had, it gives 0 and 203;
//   - the text file writer allocates nothing;
//   - windows, bindings, languages, help topics, saved screens: see their Parts.
// Sanitizer builds poison free blocks, so a use of a released record is reported.
#pragma once

#include <cstdint>
#include <new>

using HeapHandle = std::uint32_t; // 0 means no block

inline constexpr std::uint32_t HeapChunkShift = 20;  // chunks of 1 MiB
inline constexpr std::uint32_t HeapLargestBlock = 1u << HeapChunkShift;

// Rounds a size up to the multiple of 8 that a block of that size occupies.
constexpr std::uint32_t HeapBlockSize(std::uint32_t bytes) { return (bytes + 7) & ~7u; }

HeapHandle HeapAllocate(std::uint32_t bytes);
// Releases a block; bytes must be the size it was allocated with. 0 does nothing.
void HeapRelease(HeapHandle block, std::uint32_t bytes);

namespace heap_detail {
inline constexpr std::uint32_t OffsetBits = HeapChunkShift - 3; // offsets count 8-byte units
extern std::uint8_t* chunkBase[1u << (32 - OffsetBits)];
}

// The address of a block; the handle must name an allocated block.
inline std::uint8_t* HeapAddress(HeapHandle block)
{
    using namespace heap_detail;
    return chunkBase[block >> OffsetBits] + (std::uintptr_t(block & ((1u << OffsetBits) - 1)) << 3);
}
// The handle of the block at an address that HeapAddress gave.
HeapHandle HeapHandleOf(const void* address);

// Typed records on the heap, constructed in place; null when the heap is exhausted.
template <typename T>
T* HeapNew()
{
    HeapHandle block = HeapAllocate(sizeof(T));
    return block ? new (HeapAddress(block)) T() : nullptr;
}
template <typename T>
void HeapDelete(T* record)
{
    if (!record) return;
    record->~T();
    HeapRelease(HeapHandleOf(record), sizeof(T));
}

// Bytes of blocks handed out and not released.
std::uint64_t HeapBytesInUse();
// Releases everything and sets the limit on the bytes the heap may hold in blocks,
// free or in use (0: as much as the host gives). Start-up and tests call it.
void HeapReset(std::uint64_t limitBytes);
