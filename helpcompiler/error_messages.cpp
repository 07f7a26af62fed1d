/*
 * Maps an error number to a fixed string literal, so the caller never frees the result.
 */
#include "helpcompiler/zanth_files.h"

namespace zanth {

const char* ErrorMessage(std::uint16_t code)
{
    switch (code) {
    case FileNotFound: return "File not found";
    case PathNotFound: return "Path not found";
    case TooManyOpenFiles: return "Too many open files";
    case AccessDenied: return "File access denied";
    case NotEnoughMemory: return "Not enough memory";
    case DiskReadFault: return "Disk read error";
    case DiskWriteFault: return "Disk write error";
    case WriteProtected: return "Disk is write-protected";
    // Codes without a case land here, such as 201 (TopicOutOfReach), which CompileErrorMessage
    // therefore answers before calling this.
    default: return "Unknown error code";
    }
}

} // namespace zanth
