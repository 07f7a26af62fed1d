// Code page 437, the character set of the PC text screen, and its mapping to
// Unicode. Every one of the 256 codes has a printable glyph (0x00 shows as a
// blank, 0x01..0x1F and 0x7F as the PC's pictures), so no cell of video memory can
// reach a terminal as a control character.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The glyph of a code: never a C0 or C1 control, never DEL.
char32_t Cp437ToUnicode(std::uint8_t code);
// The glyph as UTF-8 (one to three bytes).
std::string_view Cp437Utf8(std::uint8_t code);
// The code whose glyph is the character, or -1. ASCII 0x00..0x7F maps to itself,
// so typed and pasted ASCII (control characters included) stays as it is; the
// PC's pictures map to their low codes (☺ gives 0x01, ⌂ gives 0x7F).
int UnicodeToCp437(char32_t character);
// The code of 80h and above whose glyph is exactly the character (the lowest
// where two are), or -1: no control picture, no look-alike.
int HighCodeOfGlyph(char32_t glyph);
// The same for a character below 100h (Latin-1), by a look-up that can be
// inlined: drawing Latin text asks for each letter.
extern const std::array<std::uint8_t, 0x100> HighCodesOfLatin1; // 0: none
inline int HighCodeOfLatin1Glyph(std::uint8_t glyph)
{
    return HighCodesOfLatin1[glyph] != 0 ? HighCodesOfLatin1[glyph] : -1;
}

// Length of the UTF-8 sequence that starts with this byte, 0 for a byte that
// cannot start one.
int Utf8SequenceLength(std::uint8_t lead);
// Decodes the sequence at text[at...]; on success stores the character and
// advances at. False (at unchanged) for a malformed or overlong sequence, or one
// cut off by the end of text.
bool DecodeUtf8(std::string_view text, std::size_t& at, char32_t& character);
void AppendUtf8(std::string& out, char32_t character);
// Writes the UTF-8 bytes of c (up to four) to out; their count. No check of
// the value: callers that refuse surrogates or values past 10FFFFh do so first.
// In the header and constexpr, so that tables of glyphs can be made with it.
constexpr std::size_t WriteUtf8(char32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    const std::size_t length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    constexpr unsigned char LeadMarks[] = {0, 0, 0xC0, 0xE0, 0xF0};
    for (std::size_t i = length - 1; i > 0; --i, c >>= 6) out[i] = static_cast<char>(0x80 | (c & 0x3F));
    out[0] = static_cast<char>(LeadMarks[length] | c);
    return length;
}

// UTF-8 text as code page 437: each character CP437 lacks, and each malformed
// byte, becomes `unmappable`.
std::string Utf8ToCp437(std::string_view utf8, char unmappable);
