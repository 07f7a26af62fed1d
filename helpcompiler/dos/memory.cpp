// A first-fit heap over the free part of the data segment. Each block starts
// with its size; free neighbours are merged as the search passes them. Nothing
// larger is needed: the compiler allocates its topics as it finds them and frees
// everything at the end.
#include "helpcompiler/dos/dos_call.h"
#include "helpcompiler/dos/dos_memory.h"
#include "helpcompiler/zanth_files.h"

#include <cstddef>
#include <cstdint>
#include <new>

extern "C" std::uint8_t HeapStart[], HeapEnd[]; // from the linker script

namespace {

struct BlockHeader {
    std::uint16_t bytes; // the whole block, header included; a multiple of 4
    std::uint16_t used;
};

constexpr std::size_t ReserveBytes = 1024;

bool reserveKept = true;
bool started = false;

BlockHeader* At(std::uint8_t* address) { return reinterpret_cast<BlockHeader*>(address); }

void StartHeap()
{
    *At(HeapStart) = {static_cast<std::uint16_t>(HeapEnd - HeapStart), 0};
    started = true;
}

void MergeFreeFollowers(std::uint8_t* block)
{
    for (std::uint8_t* next = block + At(block)->bytes; next < HeapEnd && !At(next)->used; next += At(next)->bytes) {
        At(block)->bytes = static_cast<std::uint16_t>(At(block)->bytes + At(next)->bytes);
    }
}

void* Allocate(std::size_t size)
{
    if (!started) StartHeap();
    std::size_t need = (size + sizeof(BlockHeader) + 3) & ~std::size_t{3};
    std::uint8_t* limit = reserveKept ? HeapEnd - ReserveBytes : HeapEnd;
    for (std::uint8_t* block = HeapStart; block < HeapEnd; block += At(block)->bytes) {
        if (At(block)->used) continue;
        MergeFreeFollowers(block);
        std::size_t bytes = At(block)->bytes;
        if (bytes < need || block + need > limit) continue;
        if (bytes - need >= 2 * sizeof(BlockHeader)) {
            *At(block + need) = {static_cast<std::uint16_t>(bytes - need), 0};
            bytes = need;
        }
        *At(block) = {static_cast<std::uint16_t>(bytes), 1};
        return block + sizeof(BlockHeader);
    }
    return nullptr;
}

// The source holds more topics than the data segment: a report line and exit
// code 8, before anything was written.
[[noreturn]] void StopForWantOfMemory()
{
    zanth::WriteStandardOutput("Error 8 (Not enough memory): the source has too many topics for ZANTH on DOS\n");
    ExitToDos(static_cast<std::uint8_t>(zanth::NotEnoughMemory));
}

} // namespace

void ReleaseMemoryReserve() { reserveKept = false; }

void* operator new(std::size_t size)
{
    if (void* block = Allocate(size)) return block;
    StopForWantOfMemory();
}

void* operator new[](std::size_t size) { return operator new(size); }

void operator delete(void* block) noexcept
{
    if (block) At(static_cast<std::uint8_t*>(block) - sizeof(BlockHeader))->used = 0;
}

void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }

namespace std {
// The library's size checks: on a 64 KB heap only a request far too large for
// the memory reaches them.
[[noreturn]] void __throw_bad_alloc() { StopForWantOfMemory(); }
[[noreturn]] void __throw_bad_array_new_length() { StopForWantOfMemory(); }
[[noreturn]] void __throw_length_error(const char*) { StopForWantOfMemory(); }
} // namespace std
