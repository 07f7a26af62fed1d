#include "platform/dos_error_codes.h"

#include <cerrno>

std::uint16_t DosCodeOfHostError(int error, bool directoryMissing, std::uint16_t otherwise)
{
    switch (error) {
    case ENOENT: return directoryMissing ? 3 : 2;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EISDIR: case ETXTBSY: case ENXIO: return 5;
    case EBADF: return 6;
    case EROFS: return 150;
    case ENOSPC: case EDQUOT: case EFBIG: return 101;
    default: return otherwise;
    }
}
