// Strict UTF-8 (RFC 3629): the shortest form only, no surrogates, nothing
// above 10FFFFh.
#include "text/utf8.h"

#include "platform/cp437.h"
#include "text/unicode_tables.h"

#include <cstring>

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// True when the character joins the one before it into one cursor step.
bool JoinsPrevious(const Utf8Character& character) { return character.valid && Utf8CellWidth(character) == 0; }

bool IsJoiner(const Utf8Character& character) { return character.valid && character.codePoint == ZeroWidthJoiner; }

// The start of the character that ends at offset at (> 0): a valid sequence
// of up to four bytes ending there, else the one byte before it.
std::size_t CharacterStartBefore(std::string_view line, std::size_t at)
{
    for (std::size_t back = 1; back <= 4 && back <= at; ++back) {
        const unsigned char byte = static_cast<unsigned char>(line[at - back]);
        if (IsContinuation(byte)) continue;
        const Utf8Character character = DecodeUtf8(line, at - back);
        return character.valid && character.length == back ? at - back : at - 1;
    }
    return at - 1;
}

// The cells of a valid character from a block of code points that all take
// the same one or two cells, so that it is no mark and no joiner; 0 for any
// other character. Most characters of a line are of this kind.
int CellsOfOneWidthBlock(const Utf8Character& character)
{
    if (!character.valid) return 0;
    if (character.codePoint < 0x300) return 1; // below the first mark
    const std::uint8_t width = WidthBlockTable()[character.codePoint >> WidthBlockBits];
    return width == 1 || width == 2 ? width : 0;
}

} // namespace

Utf8Character DecodeUtf8(std::string_view line, std::size_t at)
{
    if (at >= line.size()) return {};
    // ASCII and the two-byte characters (Latin, Greek, Cyrillic...) are most
    // of what is decoded, each several times as a line is drawn: they are
    // taken here. C2h-DFh and one continuation byte are always the shortest
    // form of a code point.
    const unsigned char lead = static_cast<unsigned char>(line[at]);
    if (lead < 0x80) return {lead, 1, true};
    if (lead >= 0xC2 && lead <= 0xDF && at + 1 < line.size() &&
        IsContinuation(static_cast<unsigned char>(line[at + 1])))
        return {static_cast<std::uint32_t>((lead & 0x1F) << 6 | (static_cast<unsigned char>(line[at + 1]) & 0x3F)), 2,
                true};
    // The terminal input's decoder is the same strict one.
    std::size_t next = at;
    char32_t codePoint = 0;
    if (!::DecodeUtf8(line, next, codePoint)) return {static_cast<unsigned char>(line[at]), 1, false};
    return {codePoint, static_cast<std::uint8_t>(next - at), true};
}

std::size_t EncodeUtf8(std::uint32_t codePoint, char* out)
{
    if (codePoint > MaxCodePoint || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return WriteUtf8(codePoint, out);
}

int Utf8CellWidth(const Utf8Character& character) { return character.valid ? CharacterWidth(character.codePoint) : 1; }

Utf8Step StepAtAnyCharacter(std::string_view line, std::size_t at)
{
    if (at >= line.size()) return {line.size(), 0};
    const Utf8Character first = DecodeUtf8(line, at);
    // Nothing joins a character of a one-width block when another such
    // character, or no mark at all, follows it.
    if (const int cells = CellsOfOneWidthBlock(first); cells != 0) {
        const std::size_t next = at + first.length;
        if (!MarkMayStartAt(line, next) || CellsOfOneWidthBlock(DecodeUtf8(line, next)) != 0)
            return {next, cells, first};
    }
    Utf8Character character = first;
    std::size_t next = at + character.length;
    int cells = Utf8CellWidth(character);
    for (;;) {
        // What follows starts the next step unless it may be a mark or a
        // joiner came just before it.
        if (next < line.size() && !MarkMayStartAt(line, next) && !IsJoiner(character)) return {next, cells, first};
        const Utf8Character following = DecodeUtf8(line, next);
        if (following.length == 0) return {next, cells, first};
        if (!JoinsPrevious(following) && !(IsJoiner(character) && following.valid)) return {next, cells, first};
        next += following.length;
        cells += Utf8CellWidth(following);
        character = following;
    }
}

std::size_t PreviousCharacterStart(std::string_view line, std::size_t at)
{
    if (at > line.size()) at = line.size();
    if (at == 0) return 0;
    std::size_t start = CharacterStartBefore(line, at);
    while (start > 0) {
        const Utf8Character character = DecodeUtf8(line, start);
        const std::size_t before = CharacterStartBefore(line, start);
        const bool joined = JoinsPrevious(character) || (character.valid && IsJoiner(DecodeUtf8(line, before)));
        if (!joined) break;
        start = before;
    }
    return start;
}

std::size_t AsciiEnd(std::string_view text, std::size_t at)
{
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    for (std::uint64_t word; at + sizeof word <= text.size(); at += sizeof word) { // eight bytes at a time
        std::memcpy(&word, text.data() + at, sizeof word);
        if (word & HighBits) break; // the bytes below find which
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
    return at;
}
