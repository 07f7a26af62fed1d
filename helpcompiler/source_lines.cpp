#include "helpcompiler/source_lines.h"

namespace zanth {
namespace {

constexpr std::uint8_t CarriageReturn = 13;
constexpr std::uint8_t LineFeed = 10;

// Makes the next byte available at reader.at; false at the end of the file or
// on an error.
bool HaveByte(SourceReader& reader, std::uint16_t& error)
{
    if (reader.at < reader.filled) return true;
    reader.at = 0;
    error = ReadBytes(reader.file, reader.buffer.data(), reader.buffer.size(), reader.filled);
    return error == 0 && reader.filled > 0;
}

// The end of the source: 0x1A, the end of the file, or a read error.
bool AtEnd(SourceReader& reader, std::uint16_t& error)
{
    if (!reader.ended && (!HaveByte(reader, error) || reader.buffer[reader.at] == EndOfText)) reader.ended = true;
    return reader.ended;
}

} // namespace

std::uint16_t OpenSource(const char* name, SourceReader& reader)
{
    reader.filled = reader.at = 0;
    reader.ended = false;
    reader.sawCarriageReturn = reader.sawLineFeed = false;
    return OpenForReading(name, reader.file);
}

bool ReadSourceLine(SourceReader& reader, SourceLine& line, std::uint16_t& error)
{
    error = 0;
    line.length = 0;
    if (AtEnd(reader, error)) return false;
    while (!AtEnd(reader, error)) {
        std::uint8_t c = reader.buffer[reader.at++];
        if (c == LineFeed) reader.sawLineFeed = true;
        if (c == CarriageReturn) {
            reader.sawCarriageReturn = true;
            if (HaveByte(reader, error) && reader.buffer[reader.at] == LineFeed) ++reader.at;
            break;
        }
        if (line.length < LineLimit) line.chars[line.length++] = static_cast<char>(c);
    }
    return error == 0;
}

} // namespace zanth
