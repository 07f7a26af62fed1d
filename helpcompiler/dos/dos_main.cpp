// The C++ side of start-up: static constructors, the parameters from the
// command tail, ZANTH's main, and its result as the DOS exit code.
#include "helpcompiler/dos/command_tail.h"
#include "helpcompiler/dos/dos_call.h"

using Constructor = void (*)();
extern "C" Constructor InitArrayStart[], InitArrayEnd[]; // from the linker script

// Filled by the start-up code from the PSP before DosMain runs.
extern "C" std::uint8_t DosCommandTail[CommandTailBytes];
std::uint8_t DosCommandTail[CommandTailBytes];

int main(int argc, char** argv);

namespace {
CommandWords parameters;
}

[[noreturn]] void ExitToDos(std::uint8_t code)
{
    DosRegisters registers{};
    registers.eax = code;
    CallDosFunction(0x4C, registers);
    __builtin_unreachable();
}

extern "C" [[noreturn]] void DosMain()
{
    for (Constructor* run = InitArrayStart; run != InitArrayEnd; ++run) (*run)();
    SplitCommandTail(DosCommandTail, parameters);
    ExitToDos(static_cast<std::uint8_t>(main(parameters.count, parameters.words.data())));
}
