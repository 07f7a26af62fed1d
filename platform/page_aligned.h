#pragma once
// Storage that starts on a page of its own: for the screens a key compares and
// copies (the console's shadow, video memory, what the terminal shows), so that
// a screen of up to 4 KiB (80 x 25 cells) lies on one page rather than two.
// Between keys typed by a person the processor forgets where a key's pages
// are, and each page costs a walk of the page tables again.
#include <cstddef>
#include <new>
#include <vector>

inline constexpr std::size_t PageBytes = 4096;

template <typename T>
struct PageAlignedAllocator {
    using value_type = T;

    PageAlignedAllocator() = default;
    template <typename U>
    PageAlignedAllocator(const PageAlignedAllocator<U>&) // implicit, as std::allocator's
    {
    }

    T* allocate(std::size_t count)
    {
        return static_cast<T*>(::operator new (count * sizeof(T), std::align_val_t{PageBytes}));
    }
    void deallocate(T* storage, std::size_t) { ::operator delete (storage, std::align_val_t{PageBytes}); }

    friend bool operator==(const PageAlignedAllocator&, const PageAlignedAllocator&) { return true; }
};

template <typename T>
using PageAlignedVector = std::vector<T, PageAlignedAllocator<T>>;
