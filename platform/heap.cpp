#include "platform/heap.h"

#include <cstring>
#include <sys/mman.h>
#include <unordered_map>
#include <vector>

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

// Chunks are cut from regions of this many, mapped at once. Regions after the
// first are backed by huge pages where the host offers them, so a large file
// costs few page faults while a small one does not pay for a 2 MiB page.
constexpr std::uint32_t ChunksPerRegion = 32;

struct Region {
    void* base;
    std::size_t bytes;
};

struct HeapState {
    std::uint32_t chunkCount = 0;   // chunks 1..chunkCount exist
    std::uint32_t carvedInLast = 0; // bytes of the last chunk handed out so far
    std::uint64_t bytesHeld = 0;    // bytes carved from chunks: in use or on a free list
    std::uint64_t bytesInUse = 0;
    std::uint64_t limit = 0;
    std::unordered_map<std::uintptr_t, std::uint32_t> chunkIndex; // chunk base -> index
    std::vector<Region> regions;
    std::uint8_t* nextChunk = nullptr; // unused chunks of the last region
    std::uint32_t chunksLeftInRegion = 0;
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

// Maps a new region aligned to a chunk (and to a huge page).
bool MapRegion()
{
    std::size_t bytes = std::size_t(ChunksPerRegion + 1) * ChunkBytes;
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) return false;
    auto start = reinterpret_cast<std::uintptr_t>(mapped);
    std::uintptr_t aligned = (start + ChunkBytes - 1) & ~std::uintptr_t(ChunkBytes - 1);
    if (!state.regions.empty())
        madvise(reinterpret_cast<void*>(aligned), std::size_t(ChunksPerRegion) * ChunkBytes, MADV_HUGEPAGE);
    state.regions.push_back({mapped, bytes});
    state.nextChunk = reinterpret_cast<std::uint8_t*>(aligned);
    state.chunksLeftInRegion = ChunksPerRegion;
    return true;
}

std::uint8_t* TakeChunk()
{
    if (state.chunksLeftInRegion == 0 && !MapRegion()) return nullptr;
    std::uint8_t* chunk = state.nextChunk;
    state.nextChunk += ChunkBytes;
    --state.chunksLeftInRegion;
    return chunk;
}

bool AddChunk()
{
    if (state.chunkCount == MaxChunks) return false;
    std::uint8_t* base = TakeChunk();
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
        chunkBase[i] = nullptr;
    }
    for (const Region& region : state.regions) munmap(region.base, region.bytes);
    state = HeapState{};
    state.limit = limitBytes;
    std::memset(freeList, 0, sizeof freeList);
}
