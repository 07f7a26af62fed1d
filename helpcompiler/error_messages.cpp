/*
 * Maps the error codes of the file services to fixed texts; the results are string literals, so a
 * caller must not free them.
 */
#include "helpcompiler/zanth_files.h"

namespace zanth {

const char* ErrorMessage(std::uint16_t code)
{
    switch (code) {
    case 2: return "File not found";
    case 3: return "Path not found";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 8: return "Not enough memory";
    case 100: return "Disk read error";
    case 101: return "Disk write error";
    case 150: return "Disk is write-protected";
    default: return "Unknown error code";
    }
}

} // namespace zanth
