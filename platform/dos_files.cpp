// DOS file services on host files. Handles are the host's file descriptors.
#include "platform/dos.h"
#include "platform/dos_error_codes.h"
#include "platform/host.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace {

std::string AsciizName(std::string_view name)
{
    std::size_t nul = name.find('\0');
    return std::string(name.substr(0, nul));
}

// The directory on the way to name is missing, so that a missing name is "path
// not found" (3) rather than "file not found" (2); no name at all counts as such.
bool DirectoryMissing(const std::string& name)
{
    if (name.empty()) return true;
    std::size_t slash = name.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return false;
    struct stat info {};
    std::string directory = name.substr(0, slash);
    return stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode);
}

std::uint16_t DosCodeOf(int error, const std::string& name, std::uint16_t ioFault)
{
    return DosCodeOfHostError(error, error == ENOENT && DirectoryMissing(name), ioFault);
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

// Opens path as DOS opens a file: only a regular file is one. A FIFO, socket,
// device or directory is refused with 5 before a byte is read from it (a FIFO
// would wait forever for a writer, a device never end); the open itself does
// not wait (O_NONBLOCK, cleared again for a regular file). The descriptor, or
// -1 with the DOS code in code. A refusal that no DOS code names (a lease another
// program holds on the file, an I/O fault) is 5: the file may well be there, and
// must never pass for a missing one, which a save would take for a new file.
int OpenRegularFile(const std::string& path, int flags, std::uint16_t& code)
{
    int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        code = DosCodeOf(errno, path, AccessDeniedError);
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
        close(fd);
        code = AccessDeniedError;
        return -1;
    }
    code = 0;
    return fd;
}

// Write-behind, as a disk cache does it: the blocks written to a handle are
// gathered and given to the host in page-aligned runs of WriteBehindBytes, so a
// file costs few host writes whatever size its blocks are. Every other file
// service sends the gathered bytes first, so nothing sees the file without them.
// A late write that fails is reported by the next write, commit or close of its
// handle.
constexpr std::size_t WriteBehindBytes = std::size_t(1) << 16;

struct WriteBehind {
    int handle = -1; // whose bytes are gathered
    std::size_t used = 0;
    std::array<char, WriteBehindBytes> bytes;
};

WriteBehind gathered;
std::unordered_map<int, std::uint16_t> lateErrors; // handle -> the DOS code of a failed late write

void SendGathered()
{
    std::size_t done = 0;
    while (done < gathered.used) {
        ssize_t n = write(gathered.handle, gathered.bytes.data() + done, gathered.used - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            lateErrors.emplace(gathered.handle, n < 0 ? DosCodeOf(errno, "", DiskWriteError) : DiskWriteError);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    gathered.used = 0;
}

// The failure of a late write to handle, forgotten once told; 0 for none.
std::uint16_t TakeLateError(int handle)
{
    if (lateErrors.empty()) return 0;
    auto found = lateErrors.find(handle);
    if (found == lateErrors.end()) return 0;
    std::uint16_t code = found->second;
    lateErrors.erase(found);
    return code;
}

// Sends what is gathered for handle, and the failure of that or an earlier late write.
std::uint16_t SendAndTakeError(int handle)
{
    if (gathered.handle == handle) SendGathered();
    return TakeLateError(handle);
}

// Gathers count bytes for handle; a handle that cannot be written at all (not
// open, or open for reading only) fails at once with the DOS code of that.
std::uint16_t Gather(int handle, const char* bytes, std::size_t count)
{
    if (gathered.handle != handle) {
        int flags = fcntl(handle, F_GETFL);
        if (flags < 0) return DosCodeOf(errno, "", DiskWriteError);
        if ((flags & O_ACCMODE) == O_RDONLY) return DosCodeOf(EBADF, "", DiskWriteError);
        SendGathered();
        gathered.handle = handle;
    }
    while (count > 0) {
        std::size_t part = std::min(count, WriteBehindBytes - gathered.used);
        std::memcpy(gathered.bytes.data() + gathered.used, bytes, part);
        gathered.used += part;
        bytes += part;
        count -= part;
        if (gathered.used == WriteBehindBytes) SendGathered();
    }
    return 0;
}

// Read-ahead, as DOS's buffers and disk caches did it: a read of a handle
// fetches up to ReadAheadBytes from the host at once and the blocks asked for
// are handed out from there, so a file costs few host reads whatever size its
// blocks are. The callers see the same calls and bytes as without it. Every
// other file service first gives the bytes not yet handed out back to the file
// (the handle's position moves back over them), so nothing sees the file, or a
// handle's position, other than as the reads so far left it.
constexpr std::size_t ReadAheadBytes = std::size_t(1) << 17;

struct ReadAhead {
    int handle = -1; // whose bytes are held
    std::size_t next = 0, end = 0;
    std::array<char, ReadAheadBytes> bytes;
};

ReadAhead fetched;

void GiveBackReadAhead()
{
    if (fetched.handle >= 0 && fetched.next < fetched.end)
        lseek(fetched.handle, -static_cast<off_t>(fetched.end - fetched.next), SEEK_CUR);
    fetched.handle = -1;
    fetched.next = fetched.end = 0;
}

// Fetches the next bytes of handle from the host; the host's errno when that
// fails, 0 otherwise (nothing fetched at the end of the file).
int FetchAhead(int handle)
{
    ssize_t n;
    do n = read(handle, fetched.bytes.data(), fetched.bytes.size());
    while (n < 0 && errno == EINTR);
    if (n < 0) return errno;
    fetched.handle = handle;
    fetched.next = 0;
    fetched.end = static_cast<std::size_t>(n);
    return 0;
}

std::unordered_set<int> overwritten;                 // handles of existing files opened for writing
std::unordered_set<int> writeProtected;              // handles opened to read and write on a read-only disk
std::unordered_map<int, std::string> openTemporaries; // 5Ah files not yet closed: handle -> name

// A termination request that comes while a file is read or written is acted on
// at once, as DOS acts on Ctrl+Break during its calls, so that a long load or
// save does not hold off the end: temporaries still filling up are removed and
// the face ends the session (its termination hook writes the emergency copies).
// A file being overwritten in place is written to the end first: stopped
// half-way it would hold neither the old text nor the new.
void EndAtRequestedTermination()
{
    if (!HostTerminationRequested()) return;
    for (const auto& [fd, name] : openTemporaries) unlink(name.c_str());
    openTemporaries.clear();
    HostEndSessionNow();
}

} // namespace

std::uint16_t DosOpenFile(std::string_view name, std::uint8_t access, std::uint16_t& handle)
{
    handle = 0;
    SendGathered();
    GiveBackReadAhead();
    if (std::uint16_t failure = HostInjectedDosFailure(DosCall::Open)) return failure;
    if ((access & 3) == 3) return InvalidAccessCodeError;
    std::string path = AsciizName(name);
    if (path.empty()) return FileNotFoundError;
    if ((access & 3) != DosAccessRead && IsReadOnlyFile(path)) return AccessDeniedError;
    std::uint16_t code = 0;
    int fd = OpenRegularFile(path, OpenFlags(access), code);
    // DOS opens a file on a write-protected disk for reading and writing, and
    // only a write to it fails: the host refuses such an open, so the file is
    // opened for reading and a write gets that failure (WriteProtectedError)
    // instead.
    if (fd < 0 && code == WriteProtectedError && (access & 3) == DosAccessReadWrite) {
        fd = OpenRegularFile(path, O_RDONLY, code);
        if (fd >= 0) writeProtected.insert(fd);
    }
    if (fd < 0) return code;
    if ((access & 3) != DosAccessRead && !writeProtected.contains(fd)) overwritten.insert(fd);
    handle = static_cast<std::uint16_t>(fd);
    return 0;
}

std::uint16_t DosCreateFile(std::string_view name, std::uint16_t& handle)
{
    handle = 0;
    SendGathered();
    GiveBackReadAhead();
    if (std::uint16_t failure = HostInjectedDosFailure(DosCall::Create)) return failure;
    std::string path = AsciizName(name);
    if (path.empty()) return PathNotFoundError;
    if (IsReadOnlyFile(path)) return AccessDeniedError;
    std::uint16_t code = 0;
    int fd = OpenRegularFile(path, O_RDWR | O_CREAT | O_TRUNC, code);
    if (fd < 0) return code;
    handle = static_cast<std::uint16_t>(fd);
    return 0;
}

std::uint16_t DosReadFile(std::uint16_t handle, void* buffer, std::uint16_t count, std::uint16_t& bytesRead)
{
    bytesRead = 0;
    SendGathered();
    if (std::uint16_t failure = HostInjectedDosFailure(DosCall::Read)) return failure;
    EndAtRequestedTermination();
    if (fetched.handle != handle) GiveBackReadAhead();
    // Like a host read of a regular file, the read is short only at the end of
    // the file; a failure after some bytes is met again by the next read.
    auto* to = static_cast<char*>(buffer);
    while (bytesRead < count) {
        if (fetched.next == fetched.end) {
            if (int error = FetchAhead(handle)) return bytesRead ? 0 : DosCodeOf(error, "", DiskReadError);
            if (fetched.end == 0) break;
        }
        const std::size_t part = std::min<std::size_t>(count - bytesRead, fetched.end - fetched.next);
        std::memcpy(to + bytesRead, fetched.bytes.data() + fetched.next, part);
        fetched.next += part;
        bytesRead = static_cast<std::uint16_t>(bytesRead + part);
    }
    return 0;
}

std::uint16_t DosWriteFile(std::uint16_t handle, const void* buffer, std::uint16_t count,
                           std::uint16_t& bytesWritten)
{
    bytesWritten = 0;
    GiveBackReadAhead();
    if (std::uint16_t failure = HostInjectedDosFailure(DosCall::Write)) return failure;
    if (writeProtected.contains(handle)) return WriteProtectedError;
    if (!overwritten.contains(handle)) EndAtRequestedTermination();
    if (count == 0) {
        if (std::uint16_t late = SendAndTakeError(handle)) return late;
        off_t at = lseek(handle, 0, SEEK_CUR);
        if (at < 0 || ftruncate(handle, at) != 0) return DosCodeOf(errno, "", DiskWriteError);
        return 0;
    }
    if (std::uint16_t late = TakeLateError(handle)) return late;
    if (std::uint16_t refused = Gather(handle, static_cast<const char*>(buffer), count)) return refused;
    if (std::uint16_t late = TakeLateError(handle)) return late;
    bytesWritten = count;
    return 0;
}

std::uint16_t DosCloseFile(std::uint16_t handle)
{
    GiveBackReadAhead();
    std::uint16_t late = SendAndTakeError(handle);
    if (gathered.handle == handle) gathered.handle = -1;
    overwritten.erase(handle);
    writeProtected.erase(handle);
    openTemporaries.erase(handle);
    if (std::uint16_t failure = HostInjectedDosFailure(DosCall::Close)) {
        close(handle);
        return failure;
    }
    if (close(handle) != 0) return DosCodeOf(errno, "", DiskWriteError);
    return late;
}

namespace {

// Names a 5Ah file gets: eight hexadecimal digits, as DOS makes them.
std::string TempFileName(std::uint32_t serial)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string name(8, '0');
    for (int i = 7; i >= 0; --i, serial >>= 4) name[static_cast<std::size_t>(i)] = digits[serial & 15];
    return name + ".$$$";
}

std::uint32_t NextTempSerial()
{
    static std::uint32_t serial = static_cast<std::uint32_t>(getpid()) * 2654435761u ^ static_cast<std::uint32_t>(time(nullptr));
    return serial = serial * 1664525u + 1013904223u;
}

// Makes a rename durable: the directory entry reaches the disk as well.
void CommitDirectoryOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Makes sure the disk has room for a file of size bytes behind fd; 101 when it
// has not, and the file is left as it was. A file grows to size at most.
std::uint16_t ReserveRoom(int fd, std::uint64_t size)
{
    struct stat info {};
    if (fstat(fd, &info) != 0) return DiskWriteError;
    if (size <= static_cast<std::uint64_t>(info.st_size)) return 0;
    int reserved = posix_fallocate(fd, 0, static_cast<off_t>(size));
    if (reserved == ENOSPC || reserved == EDQUOT || reserved == EFBIG) {
        if (ftruncate(fd, info.st_size) != 0) {} // undo a partial reservation
        return DiskWriteError;
    }
    return 0;
}

// The permission bits a new file gets: those of the file modeOf, owner-only
// when that does not exist, and for no modeOf those a created file gets.
mode_t NewFileMode(const std::string& modeOf)
{
    if (modeOf.empty()) {
        mode_t mask = umask(0);
        umask(mask);
        return 0666 & ~mask;
    }
    struct stat info {};
    return stat(modeOf.c_str(), &info) == 0 ? info.st_mode & 07777 : 0600;
}

// The name a write to path reaches: a symbolic link followed, link by link, to
// the file it names, which need not exist (a dangling link); path itself when
// it is no link or the links go round in circles.
std::string BehindLinks(std::string path)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        char target[4096];
        ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0) return path;
        std::string next(target, static_cast<std::size_t>(n));
        std::size_t slash = path.find_last_of('/');
        if (next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
        path = next;
    }
    return path;
}

// Renames from to a name no file has: AccessDeniedError when to exists.
std::uint16_t RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) return AccessDeniedError;
        if (errno == EXDEV) return RenameAcrossDrivesError;
        return DosCodeOf(errno, access(from.c_str(), F_OK) == 0 ? to : from, AccessDeniedError);
    }
    CommitDirectoryOf(to);
    return 0;
}

// Gives the committed temporary the name path that no file has, with mode.
std::uint16_t PlaceNewFile(const std::string& temporary, const std::string& path, mode_t mode)
{
    if (chmod(temporary.c_str(), mode) != 0) return DosCodeOf(errno, temporary, AccessDeniedError);
    return RenameWithoutReplacing(temporary, path);
}

// Writes the contents of from over those of the file to, which stays the same
// file (every name of it sees the new contents), then removes from.
std::uint16_t OverwriteInPlace(const std::string& from, const std::string& to)
{
    int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return DosCodeOf(errno, from, AccessDeniedError);
    int target = open(to.c_str(), O_WRONLY | O_CLOEXEC);
    if (target < 0) {
        std::uint16_t code = DosCodeOf(errno, to, AccessDeniedError);
        close(source);
        return code;
    }
    struct stat sourceInfo {}, targetInfo {};
    std::uint16_t code = 0;
    if (fstat(source, &sourceInfo) != 0 || fstat(target, &targetInfo) != 0) code = DiskWriteError;
    // Reserve the room first: a full disk then fails before a byte is overwritten.
    if (!code) code = ReserveRoom(target, static_cast<std::uint64_t>(sourceInfo.st_size));
    char buffer[1 << 16];
    while (!code) {
        ssize_t n = read(source, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) code = DiskReadError;
        if (n <= 0) break;
        for (ssize_t done = 0; !code && done < n;) {
            ssize_t written = write(target, buffer + done, static_cast<std::size_t>(n - done));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) code = DiskWriteError;
            else done += written;
        }
    }
    if (!code && (ftruncate(target, sourceInfo.st_size) != 0 || fsync(target) != 0)) code = DiskWriteError;
    close(source);
    if (close(target) != 0 && !code) code = DiskWriteError;
    if (!code) unlink(from.c_str());
    return code;
}

} // namespace

std::uint16_t DosCreateTempFile(std::string_view directory, DosNameBuffer& name, std::uint16_t& handle)
{
    handle = 0;
    name[0] = '\0';
    SendGathered();
    GiveBackReadAhead();
    if (std::uint16_t failure = HostInjectedDosFailure(DosCall::Create)) return failure;
    std::string folder = AsciizName(directory);
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') return PathNotFoundError;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = folder + TempFileName(NextTempSerial());
        if (path.size() > MaxNameLength) return PathNotFoundError;
        // Private to its owner while it fills up: it may hold the text of a file
        // that others may not read. It gets its final bits when it takes a name.
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return DosCodeOf(errno, path, AccessDeniedError);
        openTemporaries[fd] = path;
        std::memcpy(name, path.c_str(), path.size() + 1);
        handle = static_cast<std::uint16_t>(fd);
        return 0;
    }
    return AccessDeniedError;
}

std::uint16_t DosCommitFile(std::uint16_t handle)
{
    GiveBackReadAhead();
    if (std::uint16_t failure = HostInjectedDosFailure(DosCall::Commit)) return failure;
    if (std::uint16_t late = SendAndTakeError(handle)) return late;
    if (fsync(handle) != 0 && errno != EINVAL) return DosCodeOf(errno, "", DiskWriteError);
    return 0;
}

std::uint16_t DosDeleteFile(std::string_view name)
{
    SendGathered();
    GiveBackReadAhead();
    if (std::uint16_t failure = HostInjectedDosFailure(DosCall::Delete)) return failure;
    std::string path = AsciizName(name);
    if (path.empty()) return FileNotFoundError;
    if (unlink(path.c_str()) != 0) return DosCodeOf(errno, path, AccessDeniedError);
    return 0;
}

std::uint16_t DosRenameFile(std::string_view oldName, std::string_view newName)
{
    SendGathered();
    GiveBackReadAhead();
    if (std::uint16_t failure = HostInjectedDosFailure(DosCall::Rename)) return failure;
    std::string from = AsciizName(oldName);
    std::string to = AsciizName(newName);
    if (from.empty()) return FileNotFoundError;
    if (to.empty()) return PathNotFoundError;
    return RenameWithoutReplacing(from, to);
}

std::uint16_t DosReplaceFile(std::string_view temporary, std::string_view target, std::string_view modeOf)
{
    SendGathered();
    GiveBackReadAhead();
    if (std::uint16_t failure = HostInjectedDosFailure(DosCall::Rename)) return failure;
    std::string temp = AsciizName(temporary);
    std::string path = AsciizName(target);
    if (path.empty()) return PathNotFoundError;
    // A link stays a link: the file it names is the one replaced or made.
    path = BehindLinks(path);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return PlaceNewFile(temp, path, NewFileMode(AsciizName(modeOf)));
        return DosCodeOf(errno, path, AccessDeniedError);
    }
    if (!S_ISREG(info.st_mode) || IsReadOnlyFile(path)) return AccessDeniedError;
    if (info.st_nlink > 1) return OverwriteInPlace(temp, path);

    int fd = open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return DosCodeOf(errno, temp, AccessDeniedError);
    struct stat tempInfo {};
    bool ownerKept = fstat(fd, &tempInfo) == 0 &&
                     ((tempInfo.st_uid == info.st_uid && tempInfo.st_gid == info.st_gid) ||
                      fchown(fd, info.st_uid, info.st_gid) == 0);
    bool modeKept = fchmod(fd, info.st_mode & 07777) == 0;
    close(fd);
    if (!ownerKept || !modeKept) return OverwriteInPlace(temp, path);
    if (rename(temp.c_str(), path.c_str()) != 0) {
        // A file mounted over (EBUSY), one on another disk than its link
        // (EXDEV), or one the directory will not let be replaced (EPERM, EACCES:
        // a sticky or append-only directory) is still the user's to write.
        if (errno == EBUSY || errno == EXDEV || errno == EPERM || errno == EACCES) return OverwriteInPlace(temp, path);
        return DosCodeOf(errno, path, AccessDeniedError);
    }
    CommitDirectoryOf(path);
    return 0;
}

std::uint16_t DosReserveFileSpace(std::uint16_t handle, std::uint64_t bytes)
{
    GiveBackReadAhead();
    if (std::uint16_t late = SendAndTakeError(handle)) return late;
    return ReserveRoom(handle, bytes);
}

bool DosResolveLinks(std::string_view name, DosNameBuffer& result)
{
    std::string path = BehindLinks(AsciizName(name));
    if (path.empty() || path.size() > MaxNameLength) return false;
    std::memcpy(result, path.c_str(), path.size() + 1);
    return true;
}

bool DosSameFile(std::string_view a, std::string_view b)
{
    const std::string first = AsciizName(a), second = AsciizName(b);
    struct stat one {}, two {};
    bool oneExists = stat(first.c_str(), &one) == 0, twoExists = stat(second.c_str(), &two) == 0;
    if (oneExists || twoExists) return oneExists && twoExists && one.st_dev == two.st_dev && one.st_ino == two.st_ino;
    return first == second;
}
