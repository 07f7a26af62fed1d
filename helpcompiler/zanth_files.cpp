/*
 * Carries out the file and console services with POSIX calls and reports failures of the file
 * calls as DOS error codes, 0 meaning success. Opening or creating stores a descriptor in a
 * HelpFile, reads and writes use it, and CloseFile or the destructor gives it back. DosCodeFor
 * translates errno, with a fallback code chosen by each caller.
 */
#include "helpcompiler/zanth_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zanth {
namespace {

// An errno without a case gives otherwise: EIO becomes 100 after a read but 101 after a write.
std::uint16_t DosCodeFor(int error, std::uint16_t otherwise)
{
    switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EISDIR: case ETXTBSY: return 5;
    case EROFS: return 150;
    case ENOSPC: case EDQUOT: case EFBIG: return 101;
    default: return otherwise;
    }
}

bool IsDirectory(int descriptor)
{
    struct stat info {};
    return fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

HelpFile::~HelpFile()
{
    if (descriptor >= 0) close(descriptor);
}

std::uint16_t OpenForReading(const char* name, HelpFile& file)
{
    int descriptor = open(name, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return DosCodeFor(errno, 2);
    // DOS cannot open a directory as a file.
    if (IsDirectory(descriptor)) {
        close(descriptor);
        return 5;
    }
    file.descriptor = descriptor;
    return 0;
}

std::uint16_t CreateForWriting(const char* name, HelpFile& file)
{
    // O_TRUNC empties an existing file at once, so CompileHelp has to ask SameFile before it gets
    // here.
    int descriptor = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        // Creating a file that does not exist fails only for want of its directory.
        return errno == ENOENT ? 3 : DosCodeFor(errno, 5);
    }
    file.descriptor = descriptor;
    return 0;
}

std::uint16_t ReadBytes(HelpFile& file, std::uint8_t* buffer, std::size_t count, std::size_t& got)
{
    got = 0;
    ssize_t n;
    do n = read(file.descriptor, buffer, count);
    while (n < 0 && errno == EINTR);
    if (n < 0) return DosCodeFor(errno, 100);
    // At the end of the file n is 0, so the caller sees success with got 0.
    got = static_cast<std::size_t>(n);
    return 0;
}

std::uint16_t WriteBytes(HelpFile& file, const std::uint8_t* buffer, std::size_t count)
{
    // One write may take only part of the bytes: if 5000 of 8192 go out, the next turn sends the
    // other 3192.
    while (count > 0) {
        ssize_t n = write(file.descriptor, buffer, count);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return DosCodeFor(errno, 101);
        if (n == 0) return 101;
        buffer += n;
        count -= static_cast<std::size_t>(n);
    }
    return 0;
}

std::uint16_t CloseFile(HelpFile& file)
{
    int descriptor = file.descriptor;
    // Cleared before close, so the destructor cannot close the same number again, even after an
    // error.
    file.descriptor = -1;
    if (descriptor >= 0 && close(descriptor) != 0 && errno != EINTR) return DosCodeFor(errno, 101);
    return 0;
}

bool SameFile(const char* first, const char* second)
{
    struct stat a {}, b {};
    // Device and inode together identify a file, so links and other spellings of a path match. An
    // output that does not exist yet makes stat fail, which gives false.
    return stat(first, &a) == 0 && stat(second, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

namespace {

void WriteAll(int descriptor, std::string_view text)
{
    while (!text.empty()) {
        ssize_t n = write(descriptor, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return; // nowhere left to report a console that cannot be written
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace

void WriteStandardOutput(std::string_view text) { WriteAll(STDOUT_FILENO, text); }
void WriteStandardError(std::string_view text) { WriteAll(STDERR_FILENO, text); }

} // namespace zanth
