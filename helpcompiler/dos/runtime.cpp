// The few C library routines the compiler and the standard headers call, with
// no C library below them. The block routines use the string instructions, so
// the optimiser cannot turn their loops back into calls to themselves.
#include "helpcompiler/dos/dos_call.h"
#include "helpcompiler/zanth_files.h"

#include <cstddef>
#include <cstdint>

extern "C" {

void* memcpy(void* to, const void* from, std::size_t count)
{
    void* result = to;
    asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
    return result;
}

void* memmove(void* to, const void* from, std::size_t count)
{
    if (to <= from || static_cast<const std::uint8_t*>(from) + count <= to) return memcpy(to, from, count);
    void* result = to;
    void* last = static_cast<std::uint8_t*>(to) + count - 1;
    const void* lastFrom = static_cast<const std::uint8_t*>(from) + count - 1;
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(last), "+S"(lastFrom), "+c"(count) : : "memory");
    return result;
}

void* memset(void* to, int value, std::size_t count)
{
    void* result = to;
    asm volatile("rep stosb" : "+D"(to), "+c"(count) : "a"(value) : "memory");
    return result;
}

int memcmp(const void* first, const void* second, std::size_t count)
{
    auto* a = static_cast<const std::uint8_t*>(first);
    auto* b = static_cast<const std::uint8_t*>(second);
    for (; count > 0; --count, ++a, ++b) {
        if (*a != *b) return *a < *b ? -1 : 1;
    }
    return 0;
}

void* memchr(const void* bytes, int value, std::size_t count)
{
    auto* at = static_cast<const std::uint8_t*>(bytes);
    for (; count > 0; --count, ++at) {
        if (*at == static_cast<std::uint8_t>(value)) return const_cast<std::uint8_t*>(at);
    }
    return nullptr;
}

std::size_t strlen(const char* text)
{
    std::size_t length = 0;
    while (text[length]) ++length;
    return length;
}

// Destructors of globals would run at exit; the program ends through DOS
// without them, as nothing global holds a file.
int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }
void* __dso_handle = nullptr;

} // extern "C"

namespace std {
// Range checks of the standard headers that only a fault in ZANTH itself reaches.
[[noreturn]] void __throw_logic_error(const char*)
{
    zanth::WriteStandardOutput("ZANTH internal error\n");
    ExitToDos(static_cast<std::uint8_t>(zanth::InternalFault));
}
[[noreturn]] void __throw_out_of_range_fmt(const char* message, ...) { __throw_logic_error(message); }
} // namespace std
