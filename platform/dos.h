// The emulated DOS services (interrupt 21h) that the editor calls. Every routine
// returns a DOS error code, 0 meaning success:
//   2 file not found, 3 path not found, 4 too many open files, 5 access denied,
//   6 invalid handle, 100 read fault, 101 write fault or disk full,
//   123 a name longer than the 255 characters a name may have,
//   150 write-protected (read-only file system).
// Only a regular file is a file: a FIFO, socket, device or directory is refused
// with 5 by every open and create, before a byte is read from it.
// A termination request (see termination.h) that comes during a read or write
// ends the session there, after the termination hook has run; temporaries
// (5Ah) still open are removed. Writing to an existing file opened with 3Dh is
// not stopped that way: that is a file being overwritten in place.
// A file without any write permission behaves like a DOS read-only file: opening
// it for writing or creating over it fails with 5, whoever runs the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The longest file or path name the services take, in characters; a name
// buffer holds it and its terminating NUL.
inline constexpr std::size_t MaxNameLength = 255;
using DosNameBuffer = char[MaxNameLength + 1];

inline constexpr std::uint8_t DosAccessRead = 0;
inline constexpr std::uint8_t DosAccessWrite = 1;
inline constexpr std::uint8_t DosAccessReadWrite = 2;

// Function 3Dh: opens an existing file. Names end at their first NUL, as ASCIIZ names do.
// On a read-only disk an open for reading and writing succeeds and reads; only
// a write to the handle fails, with 150.
std::uint16_t DosOpenFile(std::string_view name, std::uint8_t access, std::uint16_t& handle);
// Function 3Ch: creates a file, or truncates an existing one to 0 bytes.
std::uint16_t DosCreateFile(std::string_view name, std::uint16_t& handle);
// Function 3Fh: reads up to count bytes; bytesRead 0 means the end of the file.
std::uint16_t DosReadFile(std::uint16_t handle, void* buffer, std::uint16_t count, std::uint16_t& bytesRead);
// Function 40h: writes count bytes; a count of 0 cuts the file at the current position.
// A short write (a full disk) is an error 101. The bytes are gathered and reach
// the host in larger runs, so a failure may come back from the handle's next
// write, commit (68h) or close instead; every other file service sends them first.
std::uint16_t DosWriteFile(std::uint16_t handle, const void* buffer, std::uint16_t count,
                           std::uint16_t& bytesWritten);
// Function 3Eh.
std::uint16_t DosCloseFile(std::uint16_t handle);
// Function 5Ah: creates a new file under a name no file has in directory (empty
// for the current one, else ending in a backslash or '/'), opened for reading and
// writing; name receives the whole path, NUL-terminated. Only its owner may read
// it until it takes a file's place (DosReplaceFile).
std::uint16_t DosCreateTempFile(std::string_view directory, DosNameBuffer& name, std::uint16_t& handle);
// Function 68h: commits the file's data to the disk.
std::uint16_t DosCommitFile(std::uint16_t handle);
// Function 41h.
std::uint16_t DosDeleteFile(std::string_view name);
// Function 56h: renames a file; fails with 5 when newName exists already.
std::uint16_t DosRenameFile(std::string_view oldName, std::string_view newName);
// No such call exists in DOS, whose files have no owners, links or permission
// bits: it stands for what a DOS program does with 41h and 56h (delete the old
// file, rename the temporary) and keeps the host's file properties as well.
// Puts the committed file temporary in the place of the file target, which
// keeps its permission bits, owner and group. A symbolic link stays a link and
// the file it names gets the new contents, or is made when it does not exist. A
// target that does not exist takes the permission bits of the file modeOf: an
// empty modeOf gives those of a newly created file, a modeOf that does not exist
// owner-only ones (0600). A file with several names (hard links), one whose
// owner cannot be kept, or one the host will not let be replaced by a rename (a
// file mounted there, a link to another disk, a directory that forbids it) is
// overwritten in place so that all its names share the new contents. On success
// temporary is gone. On failure temporary is left to the caller and target is as
// it was, except when overwriting in place fails after it has begun (an I/O
// fault after the disk space was reserved).
std::uint16_t DosReplaceFile(std::string_view temporary, std::string_view target, std::string_view modeOf = {});
// No such call in DOS either: makes sure the disk has room for the file of
// handle to hold bytes bytes, before it is overwritten in place; the contents
// stay, the file may grow to that size. 101 when the disk has no such room.
std::uint16_t DosReserveFileSpace(std::uint16_t handle, std::uint64_t bytes);
// The name a write to name reaches: a symbolic link is followed to the file it
// names, which need not exist yet; any other name comes back as it is. False
// when that name does not fit in 255 characters.
bool DosResolveLinks(std::string_view name, DosNameBuffer& result);
// True when both names reach the same existing file (one device, one inode), or
// when neither exists and the names are the same bytes: the host, not DOS,
// decides whether letter case matters.
bool DosSameFile(std::string_view a, std::string_view b);

// Function 7100h, the long-file-name probe: true when DOS returns with carry clear.
bool DosLongNamesProbe();
// Function 7160h, CX = 0001h: the short path of an existing file into a 256-byte
// buffer (NUL-terminated); false (carry set) for a name that does not exist.
bool DosShortPathName(std::string_view name, DosNameBuffer& result);

// The length of the directory part of name, up to and including its last
// separator; 0 when it has none. On the host only '/' separates directories: a
// ':' or '\' is a character of the name like any other.
std::size_t DosDirectoryPartLength(std::string_view name);

// The user's home directory as the host names it (HOME), without a separator
// added; empty when there is none. DOS has no such thing: it stands for the last
// place a program can write to when every other directory refuses.
std::string_view DosHomeDirectory();

// Function 40h on handle 1: standard output, which may be redirected.
void DosWriteStandardOutput(std::string_view text);

// The command tail as words (1-based). On the host the shell has split the line
// already: each process argument is one word, whole however long it is, and
// empty arguments are left out.
int DosParameterCount();
std::string_view DosParameter(int index);
