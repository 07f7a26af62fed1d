// ZANTH's services on DOS, through interrupt 21h. DOS reports failures with its
// own error codes already; a short write is a full disk (DiskWriteFault), as on
// the host.
#include "helpcompiler/dos/dos_call.h"
#include "helpcompiler/dos/dos_memory.h"
#include "helpcompiler/zanth_files.h"

namespace zanth {
namespace {

constexpr std::uint16_t StandardOutput = 1;
constexpr std::uint16_t StandardError = 2;
constexpr std::uint8_t ReadOnlyAccess = 0;
constexpr std::uint16_t DirectoryAttribute = 0x10;

std::uint16_t OpenHandle(std::uint8_t function, std::uint8_t al, std::uint16_t cx, const char* name, HelpFile& file)
{
    DosRegisters registers{};
    registers.eax = al;
    registers.ecx = cx;
    registers.edx = NearOffset(name);
    if (std::uint16_t error = CallDosFunction(function, registers)) return error;
    file.descriptor = static_cast<std::uint16_t>(registers.eax);
    return 0;
}

// Function 43h: a name that leads to a directory, which DOS cannot use as a file.
bool IsDirectory(const char* name)
{
    DosRegisters registers{};
    registers.edx = NearOffset(name);
    return CallDosFunction(0x43, registers) == 0 && (registers.ecx & DirectoryAttribute) != 0;
}

// Writes count bytes to a handle with function 40h; false on a short write.
std::uint16_t WriteHandle(std::uint16_t handle, const void* bytes, std::size_t count)
{
    DosRegisters registers{};
    registers.ebx = handle;
    registers.ecx = static_cast<std::uint16_t>(count);
    registers.edx = NearOffset(bytes);
    if (std::uint16_t error = CallDosFunction(0x40, registers)) return error;
    return static_cast<std::uint16_t>(registers.eax) == count ? 0 : DiskWriteFault;
}

// DOS text ends its lines in CR LF: each "\n" goes out as both.
void WriteConsole(std::uint16_t handle, std::string_view text)
{
    while (!text.empty()) {
        std::size_t line = text.find('\n');
        WriteHandle(handle, text.data(), line == std::string_view::npos ? text.size() : line);
        if (line == std::string_view::npos) return;
        WriteHandle(handle, "\r\n", 2);
        text.remove_prefix(line + 1);
    }
}

// Function 60h: the full, upper-cased name DOS uses for a file.
bool TrueName(const char* name, char (&full)[128])
{
    DosRegisters registers{};
    registers.esi = NearOffset(name);
    registers.edi = NearOffset(full);
    return CallDosFunction(0x60, registers) == 0;
}

bool SameText(const char* first, const char* second)
{
    while (*first && *first == *second) ++first, ++second;
    return *first == *second;
}

} // namespace

HelpFile::~HelpFile()
{
    if (descriptor >= 0) CloseFile(*this);
}

std::uint16_t OpenForReading(const char* name, HelpFile& file)
{
    return OpenHandle(0x3D, ReadOnlyAccess, 0, name, file);
}

std::uint16_t CreateForWriting(const char* name, HelpFile& file)
{
    // DOS refuses to create over a directory with AccessDenied; DOSBox answers
    // FileNotFound there, so the attribute is asked first and every DOS gives
    // the same code.
    if (IsDirectory(name)) return AccessDenied;
    std::uint16_t error = OpenHandle(0x3C, 0, 0, name, file);
    if (!error) ReleaseMemoryReserve();
    return error;
}

std::uint16_t ReadBytes(HelpFile& file, std::uint8_t* buffer, std::size_t count, std::size_t& got)
{
    DosRegisters registers{};
    registers.ebx = static_cast<std::uint16_t>(file.descriptor);
    registers.ecx = static_cast<std::uint16_t>(count);
    registers.edx = NearOffset(buffer);
    got = 0;
    if (std::uint16_t error = CallDosFunction(0x3F, registers)) return error;
    got = static_cast<std::uint16_t>(registers.eax);
    return 0;
}

std::uint16_t WriteBytes(HelpFile& file, const std::uint8_t* buffer, std::size_t count)
{
    return count == 0 ? 0 : WriteHandle(static_cast<std::uint16_t>(file.descriptor), buffer, count);
}

std::uint16_t CloseFile(HelpFile& file)
{
    DosRegisters registers{};
    registers.ebx = static_cast<std::uint16_t>(file.descriptor);
    file.descriptor = -1;
    return CallDosFunction(0x3E, registers);
}

bool SameFile(const char* first, const char* second)
{
    char firstFull[128], secondFull[128];
    return TrueName(first, firstFull) && TrueName(second, secondFull) && SameText(firstFull, secondFull);
}

void WriteStandardOutput(std::string_view text) { WriteConsole(StandardOutput, text); }
void WriteStandardError(std::string_view text) { WriteConsole(StandardError, text); }

} // namespace zanth
