// DOS file services on host files. Handles are the host's file descriptors.
#include "platform/dos.h"
#include "platform/host.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string AsciizName(std::string_view name)
{
    std::size_t nul = name.find('\0');
    return std::string(name.substr(0, nul));
}

// A missing file is 2, a missing directory on the way to it is 3.
std::uint16_t NotFoundCode(const std::string& name)
{
    std::size_t slash = name.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return 2;
    struct stat info {};
    std::string directory = name.substr(0, slash);
    if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return 3;
    return 2;
}

std::uint16_t DosCodeOf(int error, const std::string& name, std::uint16_t ioFault)
{
    switch (error) {
    case ENOENT: return name.empty() ? 3 : NotFoundCode(name);
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EISDIR: case ETXTBSY: return 5;
    case EBADF: return 6;
    case EROFS: return 150;
    case ENOSPC: case EDQUOT: case EFBIG: return 101;
    default: return ioFault;
    }
}

// DOS refuses to write to a file with the read-only attribute even for a
// privileged user; a file with no write permission bit is such a file.
bool IsReadOnlyFile(const std::string& name)
{
    struct stat info {};
    return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int OpenFlags(std::uint8_t access)
{
    switch (access & 3) {
    case DosAccessRead: return O_RDONLY;
    case DosAccessWrite: return O_WRONLY;
    default: return O_RDWR;
    }
}

} // namespace

std::uint16_t DosOpenFile(std::string_view name, std::uint8_t access, std::uint16_t& handle)
{
    handle = 0;
    if (std::uint16_t failure = HostInjectedDosFailure(DosCall::Open)) return failure;
    if ((access & 3) == 3) return 12;
    std::string path = AsciizName(name);
    if (path.empty()) return 2;
    if ((access & 3) != DosAccessRead && IsReadOnlyFile(path)) return 5;
    int fd = open(path.c_str(), OpenFlags(access) | O_CLOEXEC);
    if (fd < 0) return DosCodeOf(errno, path, 2);
    handle = static_cast<std::uint16_t>(fd);
    return 0;
}

std::uint16_t DosCreateFile(std::string_view name, std::uint16_t& handle)
{
    handle = 0;
    if (std::uint16_t failure = HostInjectedDosFailure(DosCall::Create)) return failure;
    std::string path = AsciizName(name);
    if (path.empty()) return 3;
    if (IsReadOnlyFile(path)) return 5;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return DosCodeOf(errno, path, 5);
    handle = static_cast<std::uint16_t>(fd);
    return 0;
}

std::uint16_t DosReadFile(std::uint16_t handle, void* buffer, std::uint16_t count, std::uint16_t& bytesRead)
{
    bytesRead = 0;
    if (std::uint16_t failure = HostInjectedDosFailure(DosCall::Read)) return failure;
    ssize_t n;
    do n = read(handle, buffer, count);
    while (n < 0 && errno == EINTR);
    if (n < 0) return DosCodeOf(errno, "", 100);
    bytesRead = static_cast<std::uint16_t>(n);
    return 0;
}

std::uint16_t DosWriteFile(std::uint16_t handle, const void* buffer, std::uint16_t count,
                           std::uint16_t& bytesWritten)
{
    bytesWritten = 0;
    if (std::uint16_t failure = HostInjectedDosFailure(DosCall::Write)) return failure;
    if (count == 0) {
        off_t at = lseek(handle, 0, SEEK_CUR);
        if (at < 0 || ftruncate(handle, at) != 0) return DosCodeOf(errno, "", 101);
        return 0;
    }
    const auto* bytes = static_cast<const char*>(buffer);
    while (bytesWritten < count) {
        ssize_t n = write(handle, bytes + bytesWritten, count - bytesWritten);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return DosCodeOf(errno, "", 101);
        if (n == 0) return 101;
        bytesWritten = static_cast<std::uint16_t>(bytesWritten + n);
    }
    return 0;
}

std::uint16_t DosCloseFile(std::uint16_t handle)
{
    if (std::uint16_t failure = HostInjectedDosFailure(DosCall::Close)) {
        close(handle);
        return failure;
    }
    if (close(handle) != 0) return DosCodeOf(errno, "", 101);
    return 0;
}
