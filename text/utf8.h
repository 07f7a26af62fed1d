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
// StepAtAnyCharacter, with the commonest steps taken inline: ASCII or a
// character below U+0300 (one cell, never a mark) that a byte below CCh
// follows (ASCII, a character below U+0300 or an invalid byte: never a mark)
// is a step of its own. Most steps of Latin text are.
inline Utf8Step StepAt(std::string_view line, std::size_t at)
{
    if (at < line.size()) {
        const auto byte = [line](std::size_t i) { return static_cast<unsigned char>(line[i]); };
        const unsigned char lead = byte(at);
        std::size_t next = at + 1;
        std::uint32_t codePoint = lead;
        const bool twoBytes = lead >= 0xC2 && lead <= 0xCB && next < line.size() && (byte(next) & 0xC0) == 0x80;
        if (twoBytes) codePoint = (lead & 0x1Fu) << 6 | (byte(next++) & 0x3Fu);
        if ((lead < 0x80 || twoBytes) && (next == line.size() || byte(next) < 0xCC))
            return {next, 1, {codePoint, static_cast<std::uint8_t>(next - at), true}};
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
