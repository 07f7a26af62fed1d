/*
 * Sorts errno values into DOS codes with one stateless switch, in which only ENOENT consults
 * directoryMissing.
 */
#include "platform/dos_error_codes.h"

#include <cerrno>

std::uint16_t DosCodeOfHostError(int error, bool directoryMissing, std::uint16_t otherwise)
{
    switch (error) {
    case ENOENT: return directoryMissing ? PathNotFoundError : FileNotFoundError;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return PathNotFoundError;
    case EMFILE:
    case ENFILE: return TooManyOpenFilesError;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case ENXIO: return AccessDeniedError;
    case EBADF: return InvalidHandleError;
    case EROFS: return WriteProtectedError;
    // A full disk, a spent quota and an oversized file give 101 whatever otherwise holds.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DiskWriteError;
    // Error 0 lands here too and gives otherwise, not success, so call this only after a failure.
    default: return otherwise;
    }
}
