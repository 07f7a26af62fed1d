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

#include <cstddef>
#include <cstdint>
#include <new>

using HeapHandle = std::uint32_t; // 0 means no block

inline constexpr std::uint32_t HeapChunkShift = 20;  // chunks of 1 MiB
inline constexpr std::uint32_t HeapLargestBlock = 1u << HeapChunkShift;

// Rounds a size up to the multiple of 8 that a block of that size occupies.
constexpr std::uint32_t HeapBlockSize(std::uint32_t bytes) { return (bytes + 7) & ~7u; }

// What allocating and releasing touch, open to the inline routines below; the
// rest of the heap lives in heap.cpp.
namespace heap_detail {
inline constexpr std::uint32_t OffsetBits = HeapChunkShift - 3; // offsets count 8-byte units
extern std::uint8_t* chunkBase[1u << (32 - OffsetBits)];
extern HeapHandle freeList[HeapLargestBlock / 8 + 1]; // head of the free blocks of each size / 8

// The window is the part of the newest chunk not yet carved, cut short where
// carving more would pass the heap's limit.
struct FastState {
    HeapHandle windowNext = 0;     // the block the window hands out next
    std::uint32_t windowBytes = 0; // bytes left in the window
    std::uint64_t bytesInUse = 0;
    std::uint32_t resets = 0; // HeapReset calls so far: every handle before one is gone
};
extern FastState fast;

// A block of size (a multiple of 8, at most HeapLargestBlock) when neither a
// free block nor the window has one: carved from the last chunk or a new one,
// after the reclaimer gave back memory set aside where the limit needs it; or 0.
HeapHandle AllocateSlow(std::uint32_t size);

#if defined(__SANITIZE_ADDRESS__)
#define MIRO_HEAP_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRO_HEAP_POISONS 1
#endif
#endif
#ifdef MIRO_HEAP_POISONS
extern "C" void __asan_poison_memory_region(void const volatile* address, std::size_t size);
extern "C" void __asan_unpoison_memory_region(void const volatile* address, std::size_t size);
inline void Poison(const void* p, std::size_t n) { __asan_poison_memory_region(p, n); }
inline void Unpoison(const void* p, std::size_t n) { __asan_unpoison_memory_region(p, n); }
#else
inline void Poison(const void*, std::size_t) {}
inline void Unpoison(const void*, std::size_t) {}
#endif
} // namespace heap_detail

// The address of a block; the handle must name an allocated block.
inline std::uint8_t* HeapAddress(HeapHandle block)
{
    using namespace heap_detail;
    return chunkBase[block >> OffsetBits] + (std::uintptr_t(block & ((1u << OffsetBits) - 1)) << 3);
}

// Addresses of the blocks a walk over linked records meets, most of them in the
// chunk of the block before: the chunk's base is looked up again only when the
// chunk changes, which keeps a walk one load per record.
struct HeapWalk {
    std::uint32_t chunk = 0; // chunk 0 never holds a block
    std::uint8_t* base = nullptr;
};

// HeapAddress(block), through the walk's chunk.
inline std::uint8_t* HeapWalkAddress(HeapWalk& walk, HeapHandle block)
{
    using namespace heap_detail;
    if (block >> OffsetBits != walk.chunk) {
        walk.chunk = block >> OffsetBits;
        walk.base = chunkBase[walk.chunk];
    }
    return walk.base + (std::uintptr_t(block & ((1u << OffsetBits) - 1)) << 3);
}

// A hint that the memory bytes past address is read soon; harmless whatever
// lies there, so a walk may guess where its next records are.
inline void HeapPrefetchAhead(const void* address, std::size_t bytes)
{
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(address) + bytes));
}

// A block of bytes rounded up to a multiple of 8: the free block of that size
// released last, else one carved from the newest chunk. Inline, as a file load
// takes one per line. 0 on exhaustion.
inline HeapHandle HeapAllocate(std::uint32_t bytes)
{
    using namespace heap_detail;
    if (bytes > HeapLargestBlock) return 0;
    const std::uint32_t size = HeapBlockSize(bytes ? bytes : 1);
    HeapHandle& head = freeList[size / 8];
    HeapHandle block = head;
    if (block) {
        std::uint8_t* p = HeapAddress(block);
        Unpoison(p, size);
        __builtin_memcpy(&head, p, sizeof(HeapHandle));
        if (head) __builtin_prefetch(HeapAddress(head), 1); // the next block of the size, wanted soon
    } else if (size <= fast.windowBytes) {
        block = fast.windowNext;
        fast.windowNext += size / 8;
        fast.windowBytes -= size;
        Unpoison(HeapAddress(block), size);
    } else if (!(block = AllocateSlow(size))) {
        return 0;
    }
    fast.bytesInUse += size;
    return block;
}

// Releases a block; bytes must be the size it was allocated with. 0 does nothing.
inline void HeapRelease(HeapHandle block, std::uint32_t bytes)
{
    using namespace heap_detail;
    if (!block) return;
    const std::uint32_t size = HeapBlockSize(bytes ? bytes : 1);
    std::uint8_t* p = HeapAddress(block);
    __builtin_memcpy(p, &freeList[size / 8], sizeof(HeapHandle));
    freeList[size / 8] = block;
    fast.bytesInUse -= size;
    Poison(p, size);
}

// Memory set aside: blocks the program keeps only while nothing else needs them
// (the undo history). They count against the limit as blocks do, but share no
// free list and no chunk with them, and whenever an allocation of a block would
// pass the limit the reclaimer gives aside memory back first: blocks are handed
// out and refused exactly as they would be if nothing had been set aside.
// HeapAllocateAside gives null when the block would pass the limit.
void* HeapAllocateAside(std::uint32_t bytes);
void HeapReleaseAside(void* block, std::uint32_t bytes);
// Bytes set aside, as the limit counts them: in all, and for one block.
std::uint64_t HeapAsideBytes();
inline constexpr std::uint64_t HeapAsideCost(std::uint32_t bytes) { return 16 + HeapBlockSize(bytes); }
// Releases some aside memory (at least one block); false when it holds none.
using HeapReclaimer = bool (*)();
void HeapSetReclaimer(HeapReclaimer reclaimer);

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
inline std::uint64_t HeapBytesInUse() { return heap_detail::fast.bytesInUse; }
// How many times the heap was reset: a holder of handles across calls compares it
// to know its handles still name blocks.
inline std::uint32_t HeapResets() { return heap_detail::fast.resets; }
// Releases everything and sets the limit on the bytes the heap may hold in blocks,
// free or in use (0: as much as the host gives). Start-up and tests call it.
void HeapReset(std::uint64_t limitBytes);
