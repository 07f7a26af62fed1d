// Host error numbers as the DOS codes the error box shows: one row per errno.
#include "platform/dos_error_codes.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct ErrnoCase {
    const char* name;
    int error;
    bool directoryMissing;
    std::uint16_t otherwise; // the fault of the failing call
    std::uint16_t code;
};

constexpr std::uint16_t ReadFault = 100, WriteFault = 101;

const ErrnoCase Cases[] = {
    {"ENOENT", ENOENT, false, WriteFault, 2},
    {"ENOENT in a missing directory", ENOENT, true, WriteFault, 3},
    {"ENOTDIR", ENOTDIR, false, WriteFault, 3},
    {"ENAMETOOLONG", ENAMETOOLONG, false, WriteFault, 3},
    {"ELOOP", ELOOP, false, WriteFault, 3},
    {"EMFILE", EMFILE, false, WriteFault, 4},
    {"ENFILE", ENFILE, false, WriteFault, 4},
    {"EACCES", EACCES, false, WriteFault, 5},
    {"EPERM", EPERM, false, WriteFault, 5},
    {"EISDIR", EISDIR, false, WriteFault, 5},
    {"ETXTBSY", ETXTBSY, false, WriteFault, 5},
    {"ENXIO", ENXIO, false, WriteFault, 5},
    {"EBADF", EBADF, false, ReadFault, 6},
    {"EROFS", EROFS, false, WriteFault, 150},
    {"ENOSPC", ENOSPC, false, ReadFault, 101},
    {"EDQUOT", EDQUOT, false, ReadFault, 101},
    {"EFBIG", EFBIG, false, ReadFault, 101},
    // No DOS code of their own: the fault of the call.
    {"EIO in a read", EIO, false, ReadFault, 100},
    {"EIO in a write", EIO, false, WriteFault, 101},
    {"EINVAL in a write", EINVAL, true, WriteFault, 101},
};

} // namespace

TEST(DosErrorCodes, EveryMappedErrnoGivesItsDosCode)
{
    for (const ErrnoCase& c : Cases)
        EXPECT_EQ(DosCodeOfHostError(c.error, c.directoryMissing, c.otherwise), c.code) << c.name;
}
