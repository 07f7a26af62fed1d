// Text files on disk: LF or CR LF line ends in, CR LF between lines out, TAB
// expanded to tabSize blanks on load, lines of at most 255 characters.
#pragma once

#include "text/line_handle.h"

#include <cstdint>
#include <string_view>

// What a load changed in the text it read, so that the user can be told before
// a save writes the changes to the file: lines cut to 255 characters, TAB bytes
// turned into blanks, and NUL bytes (kept, but easily lost on the way through
// the clipboard).
struct TextLoadNotes {
    std::int32_t linesCut = 0;
    std::int32_t tabsExpanded = 0;
    std::int32_t nulBytes = 0;
    bool Any() const { return linesCut != 0 || tabsExpanded != 0 || nulBytes != 0; }
};

// The first line of a new, unnumbered list holding the file's text, and error 0;
// when the file cannot be read, a list of one empty line and the DOS error code.
LineHandle LoadTextFile(std::string_view name, std::int16_t tabSize, std::uint16_t& error);
// The notes of the last LoadTextFile; all 0 when it failed.
TextLoadNotes LastTextLoadNotes();
// Replaces the named file's contents with the list that starts at first. On an
// error the file on disk and the list stay as they were.
void SaveTextFile(std::string_view name, LineHandle first, std::uint16_t& error);
// As SaveTextFile, for a copy of the file original: when name is a new file it
// gets original's permission bits, or owner-only ones when original does not
// exist, so a copy is never more open than what it copies.
void SaveTextCopy(std::string_view name, std::string_view original, LineHandle first, std::uint16_t& error);
// Replaces the named file's contents with bytes the same way: through a new
// file beside it that takes the old one's place only once it is whole. A
// failure after that file was made is reported as 101 (disk write error).
void SaveBytesFile(std::string_view name, std::string_view bytes, std::uint16_t& error);
