// UTF-8 text in a line of bytes: decoding one character, encoding a code point
// and stepping the cursor over whole characters. A byte that does not start a
// valid sequence is a character of its own, one byte long, so every line of
// bytes can be walked, shown and edited whatever it holds.
#pragma once

#include <cstdint>
#include <string_view>

// One character of a line. Invalid: the byte at the offset starts no valid
// sequence (a stray continuation byte, an overlong form, a surrogate, a code
// point above 10FFFFh, a sequence cut short by the end of the line); codePoint
// is then that byte and length 1.
struct Utf8Character {
    std::uint32_t codePoint = 0;
    std::uint8_t length = 0; // bytes; 0 only at or past the end of the line
    bool valid = false;
};

inline constexpr std::uint32_t ZeroWidthJoiner = 0x200D;
inline constexpr std::uint32_t MaxCodePoint = 0x10FFFF;

// The character that starts at byte offset at (0-based) of line.
Utf8Character DecodeUtf8(std::string_view line, std::size_t at);
// The UTF-8 bytes of a code point into out (room for 4); how many, 0 for a
// surrogate or a value above 10FFFFh.
std::size_t EncodeUtf8(std::uint32_t codePoint, char* out);
// The cells a decoded character takes: an invalid byte one (it is shown as its
// code page 437 glyph), a valid character its Unicode width (0, 1 or 2).
int Utf8CellWidth(const Utf8Character& character);
// The cursor step at offset at: where the next one starts (as
// NextCharacterStart), the cells its characters take together and the first
// of them (what is drawn for the step, with the marks that follow it).
struct Utf8Step {
    std::size_t next;
    int cells;
    Utf8Character first{};
};
Utf8Step StepAtAnyCharacter(std::string_view line, std::size_t at);
// The code point of a character of two bytes below U+0300 (one cell, never a
// mark) at offset at; 0 for anything else there.
inline std::uint32_t TwoByteCharacterBelowMarksAt(std::string_view line, std::size_t at)
{
    const unsigned char lead = static_cast<unsigned char>(line[at]);
    if (lead < 0xC2 || lead > 0xCB || at + 1 >= line.size()) return 0;
    const unsigned char second = static_cast<unsigned char>(line[at + 1]);
    return (second & 0xC0) == 0x80 ? (lead & 0x1Fu) << 6 | (second & 0x3Fu) : 0;
}
// False when the byte at offset at starts no mark: the end of the line, or a
// byte below CCh (ASCII, a character below U+0300 or an invalid byte).
inline bool MarkMayStartAt(std::string_view line, std::size_t at)
{
    return at < line.size() && static_cast<unsigned char>(line[at]) >= 0xCC;
}
// StepAtAnyCharacter, with the commonest steps taken inline: ASCII or a
// character below U+0300 (one cell, never a mark) that a byte below CCh
// follows (ASCII, a character below U+0300 or an invalid byte: never a mark)
// is a step of its own. Most steps of Latin text are.
inline Utf8Step StepAt(std::string_view line, std::size_t at)
{
    if (at < line.size()) {
        const unsigned char lead = static_cast<unsigned char>(line[at]);
        const std::uint32_t below = lead < 0x80 ? lead : TwoByteCharacterBelowMarksAt(line, at);
        const std::size_t next = at + (lead < 0x80 ? 1 : 2);
        if ((lead < 0x80 || below != 0) && !MarkMayStartAt(line, next))
            return {next, 1, {below, static_cast<std::uint8_t>(next - at), true}};
    }
    return StepAtAnyCharacter(line, at);
}
// The offset after the character at offset at and the marks that belong to it:
// the characters of width 0 that follow it, and the character after a zero
// width joiner (emoji sequences). The line's length at or past its end.
inline std::size_t NextCharacterStart(std::string_view line, std::size_t at) { return StepAt(line, at).next; }
// The offset of the character before offset at, skipping back over the marks
// and joined characters that belong to it as NextCharacterStart does; 0 at or
// before the start of the line.
std::size_t PreviousCharacterStart(std::string_view line, std::size_t at);
// The offset of the first byte of 80h and above from at on, or the length of
// the text: where the ASCII that starts at at ends.
std::size_t AsciiEnd(std::string_view text, std::size_t at);
