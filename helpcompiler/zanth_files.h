// ZANTH's services: its files, reporting failures as DOS error codes
// (zanth_error_codes.h), so that the program's exit code is the number a DOS
// user would look up, and its console output. zanth_files.cpp implements them on the host, dos/ on DOS.
#pragma once

#include "helpcompiler/zanth_error_codes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zanth {

// An open file; closed when it goes out of scope (errors of that close are lost,
// so a file written to is closed with CloseFile).
struct HelpFile {
    int descriptor = -1;

    HelpFile() = default;
    HelpFile(const HelpFile&) = delete;
    HelpFile& operator=(const HelpFile&) = delete;
    ~HelpFile();
};

// Each returns 0 or a DOS error code.
std::uint16_t OpenForReading(const char* name, HelpFile& file);
// Creates the file, or cuts an existing one to 0 bytes.
std::uint16_t CreateForWriting(const char* name, HelpFile& file);
// got 0 means the end of the file.
std::uint16_t ReadBytes(HelpFile& file, std::uint8_t* buffer, std::size_t count, std::size_t& got);
// Writes all count bytes; a short write is a full disk (DiskWriteFault).
std::uint16_t WriteBytes(HelpFile& file, const std::uint8_t* buffer, std::size_t count);
std::uint16_t CloseFile(HelpFile& file);

// True when both names lead to one existing file.
bool SameFile(const char* first, const char* second);
// A short description of a DOS error code, for the one-line error report.
const char* ErrorMessage(std::uint16_t code);

// Standard output and standard error. Lines end in "\n"; on DOS each goes out as
// CR LF, as DOS text does.
void WriteStandardOutput(std::string_view text);
void WriteStandardError(std::string_view text);

} // namespace zanth
