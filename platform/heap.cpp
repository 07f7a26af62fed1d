#include "platform/heap.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRO_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MIRO_ASAN 1
#endif
#ifdef MIRO_ASAN
#include <sanitizer/asan_interface.h>
#define POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POISON(p, n) ((void)(p), (void)(n))
#define UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace heap_detail {
std::uint8_t* chunkBase[1u << (32 - OffsetBits)];
}

namespace {

using heap_detail::chunkBase;
using heap_detail::OffsetBits;

constexpr std::uint32_t ChunkBytes = 1u << HeapChunkShift;
constexpr std::uint32_t MaxChunks = (1u << (32 - OffsetBits)) - 1; // index 0 is never used
constexpr std::uint32_t SizeClasses = ChunkBytes / 8 + 1;

struct HeapState {
    std::uint32_t chunkCount = 0;   // chunks 1..chunkCount exist
    std::uint32_t carvedInLast = 0; // bytes of the last chunk handed out so far
    std::uint64_t bytesHeld = 0;    // bytes carved from chunks: in use or on a free list
    std::uint64_t bytesInUse = 0;
    std::uint64_t limit = 0;
    std::unordered_map<std::uintptr_t, std::uint32_t> chunkIndex; // chunk base -> index
};

HeapState state;
HeapHandle freeList[SizeClasses]; // head of the free blocks of each size / 8

HeapHandle HandleAt(std::uint32_t chunk, std::uint32_t offset) { return (chunk << OffsetBits) | (offset >> 3); }

void PushFree(HeapHandle block, std::uint32_t size)
{
    std::uint8_t* p = HeapAddress(block);
    std::memcpy(p, &freeList[size / 8], sizeof(HeapHandle));
    freeList[size / 8] = block;
    POISON(p, size);
}

HeapHandle PopFree(std::uint32_t size)
{
    HeapHandle block = freeList[size / 8];
    if (!block) return 0;
    std::uint8_t* p = HeapAddress(block);
    UNPOISON(p, size);
    std::memcpy(&freeList[size / 8], p, sizeof(HeapHandle));
    return block;
}

bool AddChunk()
{
    if (state.chunkCount == MaxChunks) return false;
    auto* base = static_cast<std::uint8_t*>(std::aligned_alloc(ChunkBytes, ChunkBytes));
    if (!base) return false;
    POISON(base, ChunkBytes);
    // The unused tail of the previous chunk becomes a free block of its size.
    if (state.chunkCount && state.carvedInLast < ChunkBytes) {
        std::uint32_t tail = ChunkBytes - state.carvedInLast;
        std::uint8_t* p = chunkBase[state.chunkCount] + state.carvedInLast;
        UNPOISON(p, tail);
        PushFree(HandleAt(state.chunkCount, state.carvedInLast), tail);
    }
    ++state.chunkCount;
    chunkBase[state.chunkCount] = base;
    state.chunkIndex[reinterpret_cast<std::uintptr_t>(base)] = state.chunkCount;
    state.carvedInLast = 0;
    return true;
}

HeapHandle Carve(std::uint32_t size)
{
    if (state.limit && state.bytesHeld + size > state.limit) return 0;
    if (state.chunkCount == 0 || ChunkBytes - state.carvedInLast < size) {
        if (!AddChunk()) return 0;
    }
    HeapHandle block = HandleAt(state.chunkCount, state.carvedInLast);
    state.carvedInLast += size;
    state.bytesHeld += size;
    UNPOISON(HeapAddress(block), size);
    return block;
}

} // namespace

HeapHandle HeapAllocate(std::uint32_t bytes)
{
    std::uint32_t size = HeapBlockSize(bytes ? bytes : 1);
    if (bytes > HeapLargestBlock) return 0;
    HeapHandle block = PopFree(size);
    if (!block) block = Carve(size);
    if (block) state.bytesInUse += size;
    return block;
}

void HeapRelease(HeapHandle block, std::uint32_t bytes)
{
    if (!block) return;
    std::uint32_t size = HeapBlockSize(bytes ? bytes : 1);
    state.bytesInUse -= size;
    PushFree(block, size);
}

HeapHandle HeapHandleOf(const void* address)
{
    auto p = reinterpret_cast<std::uintptr_t>(address);
    std::uintptr_t base = p & ~std::uintptr_t(ChunkBytes - 1);
    auto found = state.chunkIndex.find(base);
    if (found == state.chunkIndex.end()) return 0;
    return HandleAt(found->second, static_cast<std::uint32_t>(p - base));
}

std::uint64_t HeapBytesInUse() { return state.bytesInUse; }

void HeapReset(std::uint64_t limitBytes)
{
    for (std::uint32_t i = 1; i <= state.chunkCount; ++i) {
        UNPOISON(chunkBase[i], ChunkBytes);
        std::free(chunkBase[i]);
        chunkBase[i] = nullptr;
    }
    state = HeapState{};
    state.limit = limitBytes;
    std::memset(freeList, 0, sizeof freeList);
}
