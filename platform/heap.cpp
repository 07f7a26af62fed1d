#include "platform/heap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unordered_map>
#include <vector>

namespace heap_detail {
std::uint8_t* chunkBase[1u << (32 - OffsetBits)];
HeapHandle freeList[HeapLargestBlock / 8 + 1];
FastState fast;
} // namespace heap_detail

namespace {

using namespace heap_detail;

constexpr std::uint32_t ChunkBytes = 1u << HeapChunkShift;
constexpr std::uint32_t MaxChunks = (1u << (32 - OffsetBits)) - 1; // index 0 is never used

// Chunks are cut from regions of this many, mapped at once. The heap asks for
// no huge pages: on virtual machines that hand free 2 MiB blocks back to their
// host, the first touch of a huge page costs milliseconds, so a file opened
// after a pause loaded three times slower than with small pages (100 MB:
// 339 ms against 112 ms); only runs back to back gained from them.
constexpr std::uint32_t ChunksPerRegion = 32;

struct Region {
    void* base;
    std::size_t bytes;
};

struct HeapState {
    std::uint32_t chunkCount = 0;  // chunks 1..chunkCount exist
    std::uint32_t windowEnd = 0;   // where the window ends in the last chunk
    std::uint64_t heldToWindowEnd = 0; // bytes carved from chunks (in use or on a free list), the window counted whole
    std::uint64_t limit = 0;
    std::unordered_map<std::uintptr_t, std::uint32_t> chunkIndex; // chunk base -> index
    std::vector<Region> regions;
    std::uint8_t* nextChunk = nullptr; // unused chunks of the last region
    std::uint32_t chunksLeftInRegion = 0;
    std::uint64_t asideBytes = 0;      // memory set aside, headers included
    struct AsideBlock* aside = nullptr; // every aside block, so that a reset releases them
};

// The header of an aside block, before its bytes (16 bytes, so that they stay
// aligned as the host's allocator aligns).
struct AsideBlock {
    AsideBlock* prev;
    AsideBlock* next;
};
static_assert(sizeof(AsideBlock) == 16, "HeapAsideCost counts a 16-byte header");

HeapReclaimer reclaimer = nullptr;

HeapState state;

HeapHandle HandleAt(std::uint32_t chunk, std::uint32_t offset) { return (chunk << OffsetBits) | (offset >> 3); }

// Bytes carved from the last chunk so far, and from all chunks.
std::uint32_t CarvedInLast() { return state.windowEnd - fast.windowBytes; }
std::uint64_t BytesHeld() { return state.heldToWindowEnd - fast.windowBytes; }

// Opens the window on the last chunk from offset carved to its end, cut short
// where carving more would pass the limit (memory set aside counted).
void OpenWindow(std::uint32_t carved)
{
    const std::uint64_t held = BytesHeld();
    const std::uint64_t counted = held + state.asideBytes;
    std::uint64_t room = ChunkBytes - carved;
    if (state.limit) room = std::min<std::uint64_t>(room, state.limit > counted ? state.limit - counted : 0);
    fast.windowNext = HandleAt(state.chunkCount, carved);
    fast.windowBytes = static_cast<std::uint32_t>(room);
    state.windowEnd = carved + fast.windowBytes;
    state.heldToWindowEnd = held + fast.windowBytes;
}

// Maps a new region.
bool MapRegion()
{
    const std::size_t bytes = std::size_t(ChunksPerRegion) * ChunkBytes;
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) return false;
    state.regions.push_back({mapped, bytes});
    state.nextChunk = static_cast<std::uint8_t*>(mapped);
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

// Starts a new chunk; the unused tail of the previous one becomes a free block.
bool AddChunk()
{
    if (state.chunkCount == MaxChunks) return false;
    std::uint8_t* base = TakeChunk();
    if (!base) return false;
    Poison(base, ChunkBytes);
    const std::uint32_t carved = CarvedInLast();
    if (state.chunkCount && carved < ChunkBytes) {
        std::uint32_t tail = ChunkBytes - carved;
        Unpoison(chunkBase[state.chunkCount] + carved, tail);
        HeapRelease(HandleAt(state.chunkCount, carved), tail);
        fast.bytesInUse += tail; // the tail was never handed out
    }
    state.heldToWindowEnd = BytesHeld(); // the old window closes
    fast.windowBytes = 0;
    ++state.chunkCount;
    chunkBase[state.chunkCount] = base;
    state.chunkIndex[reinterpret_cast<std::uintptr_t>(base)] = state.chunkCount;
    state.windowEnd = 0;
    return true;
}

} // namespace

HeapHandle heap_detail::AllocateSlow(std::uint32_t size)
{
    for (;;) {
        // The window may have been cut short for memory set aside since.
        if (state.chunkCount) {
            OpenWindow(CarvedInLast());
            if (size <= fast.windowBytes) return HeapAllocate(size);
        }
        if (!state.limit || BytesHeld() + state.asideBytes + size <= state.limit) break;
        if (!reclaimer || !reclaimer()) return 0;
    }
    // Within the limit, so the window was short because the chunk is full.
    if (!AddChunk()) return 0;
    OpenWindow(0);
    HeapHandle block = fast.windowNext;
    fast.windowNext += size / 8;
    fast.windowBytes -= size;
    Unpoison(HeapAddress(block), size);
    return block;
}

HeapHandle HeapHandleOf(const void* address)
{
    auto p = reinterpret_cast<std::uintptr_t>(address);
    std::uintptr_t base = p & ~std::uintptr_t(ChunkBytes - 1);
    auto found = state.chunkIndex.find(base);
    if (found == state.chunkIndex.end()) return 0;
    return HandleAt(found->second, static_cast<std::uint32_t>(p - base));
}

void* HeapAllocateAside(std::uint32_t bytes)
{
    const std::uint64_t cost = HeapAsideCost(bytes);
    if (state.limit) {
        // Room beyond the blocks and the open window, else taken from the window's end.
        const std::uint64_t total = state.heldToWindowEnd + state.asideBytes + cost;
        if (total > state.limit) {
            const std::uint64_t over = total - state.limit;
            if (over > fast.windowBytes) return nullptr;
            fast.windowBytes -= static_cast<std::uint32_t>(over);
            state.windowEnd -= static_cast<std::uint32_t>(over);
            state.heldToWindowEnd -= over;
        }
    }
    auto* block = static_cast<AsideBlock*>(std::malloc(cost));
    if (!block) return nullptr;
    *block = {nullptr, state.aside};
    if (state.aside) state.aside->prev = block;
    state.aside = block;
    state.asideBytes += cost;
    return block + 1;
}

void HeapReleaseAside(void* bytes, std::uint32_t size)
{
    if (!bytes) return;
    AsideBlock* block = static_cast<AsideBlock*>(bytes) - 1;
    if (block->prev) block->prev->next = block->next;
    else state.aside = block->next;
    if (block->next) block->next->prev = block->prev;
    state.asideBytes -= HeapAsideCost(size);
    std::free(block);
}

std::uint64_t HeapAsideBytes() { return state.asideBytes; }

void HeapSetReclaimer(HeapReclaimer newReclaimer) { reclaimer = newReclaimer; }

void HeapReset(std::uint64_t limitBytes)
{
    for (AsideBlock* block = state.aside; block;) {
        AsideBlock* next = block->next;
        std::free(block);
        block = next;
    }
    for (std::uint32_t i = 1; i <= state.chunkCount; ++i) {
        Unpoison(chunkBase[i], ChunkBytes);
        chunkBase[i] = nullptr;
    }
    for (const Region& region : state.regions) munmap(region.base, region.bytes);
    state = HeapState{};
    state.limit = limitBytes;
    reclaimer = nullptr; // what it would give back lived in the memory just released
    const std::uint32_t resets = fast.resets;
    fast = FastState{};
    fast.resets = resets + 1;
    std::memset(freeList, 0, sizeof freeList);
}
