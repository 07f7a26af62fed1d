// The gateway to the DOS services of interrupt 21h.
#pragma once

#include <cstdint>

struct DosRegisters {
    std::uint32_t eax, ebx, ecx, edx, esi, edi;
    std::uint16_t flags;
};

inline constexpr std::uint16_t CarryFlag = 1;

extern "C" void CallDos(DosRegisters* registers);

// Calls function ah with the given registers; 0, or the DOS error code in AX
// when the carry flag comes back set.
inline std::uint16_t CallDosFunction(std::uint8_t ah, DosRegisters& registers)
{
    registers.eax = (registers.eax & 0xFFu) | std::uint32_t{ah} << 8;
    CallDos(&registers);
    return registers.flags & CarryFlag ? static_cast<std::uint16_t>(registers.eax) : 0;
}

// An address in the data segment, as DOS takes it in DX, SI or DI.
inline std::uint32_t NearOffset(const void* pointer) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer)); }

// Ends the program with function 4Ch.
[[noreturn]] void ExitToDos(std::uint8_t code);
