#include "display/syntax_colouring.h"

#include "console/utf8_text.h"
#include "display/syntax_languages.h"

namespace {

constexpr std::uint8_t& CharAt(std::uint8_t* row, int cell) { return row[2 * cell]; }
constexpr std::uint8_t& AttributeAt(std::uint8_t* row, int cell) { return row[2 * cell + 1]; }

// How the cells of a row read. A code page 437 row is bytes alone. A UTF-8 row
// has every character beyond ASCII as a byte of 80h and above or (a character
// with combining marks, or one code page 437 lacks) as a plane value, and such
// characters belong to words. A UTF-8 row that holds no plane value reads as
// bytes alone, which saves looking at the plane for every cell.
enum class RowKind { Cp437, Utf8Bytes, Utf8WithPlane };

// The character a cell shows to the colouring: its byte, or for a plane value
// BeyondCp437Byte, so that no ASCII byte stands for a character that is not
// that ASCII character.
template <RowKind Kind>
unsigned char CharacterOf(std::uint8_t* row, const std::uint32_t* plane, int cell)
{
    if constexpr (Kind == RowKind::Utf8WithPlane)
        if (plane[cell] != 0) return BeyondCp437Byte;
    return CharAt(row, cell);
}

// Whether any of the count plane values is not 0, looked at 16 at a time (the
// last 16 end at the last value) as a fixed-length loop is a few vector
// instructions.
bool HoldsPlaneValues(const std::uint32_t* plane, int count)
{
    constexpr int Block = 16;
    std::uint32_t any = 0;
    if (count < Block) {
        for (int i = 0; i < count; ++i) any |= plane[i];
        return any != 0;
    }
    auto orBlock = [&](int at) {
        for (int i = 0; i < Block; ++i) any |= plane[at + i];
    };
    for (int at = 0; at < count - Block; at += Block) orBlock(at);
    orBlock(count - Block);
    return any != 0;
}

// A space or a 0 byte: neither word nor delimiter, it only ends the word
// before it.
template <RowKind Kind>
bool IsBlankCell(std::uint8_t* row, const std::uint32_t* plane, int cell)
{
    const unsigned char c = CharacterOf<Kind>(row, plane, cell);
    return c == ' ' || c == 0;
}

// A word of 2 to 16 characters may be a keyword; no other can be.
constexpr bool MayBeKeyword(int length) { return length >= 2 && length <= static_cast<int>(KeywordCapacity); }

// The cells start .. end - 1 hold a word that may be a keyword and that a
// text-coloured non-word cell ended: a keyword of the language gets the
// syntax colour.
template <RowKind Kind>
void ColourKeyword(const SyntaxLanguage& language, std::uint8_t* row, const std::uint32_t* plane, int start, int end,
                   std::uint8_t syntaxColour)
{
    char text[KeywordCapacity];
    for (int i = 0; i < end - start; ++i) text[i] = static_cast<char>(CharacterOf<Kind>(row, plane, start + i));
    if (!IsKeyword(language, {text, static_cast<std::size_t>(end - start)})) return;
    for (int cell = start; cell < end; ++cell) AttributeAt(row, cell) = syntaxColour;
}

template <RowKind Kind>
void ColourWords(const SyntaxLanguage& language, const std::uint32_t* plane, std::int16_t count,
                 std::uint8_t syntaxColour, std::uint8_t textColour, std::uint8_t* row)
{
    // Trailing blanks change nothing but end the word before them: the row is
    // coloured up to the first of them, and they are most of a row of code.
    int end = count;
    while (end > 0 && IsBlankCell<Kind>(row, plane, end - 1)) --end;
    if (end < count) ++end;
    // In a UTF-8 row a character beyond ASCII belongs to words (so an
    // identifier next to "é" is no keyword), unless it is one of the
    // language's delimiters (box drawing in plain text).
    constexpr std::uint8_t inWord = Kind == RowKind::Cp437 ? CellInWord : CellInUtf8Word;
    constexpr int noWord = -1;
    int wordStart = noWord; // the first cell of the open word
    for (int cell = 0; cell < end; ++cell) {
        const std::uint8_t classes = language.cellClasses[CharacterOf<Kind>(row, plane, cell)];
        if (AttributeAt(row, cell) != textColour) {
            wordStart = noWord; // another colour drops the open word
            continue;
        }
        if (classes & inWord) {
            wordStart = wordStart == noWord ? cell : wordStart;
            continue;
        }
        if (wordStart != noWord && MayBeKeyword(cell - wordStart))
            ColourKeyword<Kind>(language, row, plane, wordStart, cell, syntaxColour);
        wordStart = noWord;
        if (classes & CellIsDelimiter) AttributeAt(row, cell) = syntaxColour;
    }
}

template <RowKind Kind>
void MarkPartner(std::int16_t count, std::int16_t cursorCell, std::uint8_t mark, std::uint8_t* row,
                 const std::uint32_t* plane)
{
    std::uint8_t bracket = CharacterOf<Kind>(row, plane, cursorCell);
    std::uint8_t partner;
    int step;
    switch (bracket) {
    case '(': partner = ')'; step = 1; break;
    case '[': partner = ']'; step = 1; break;
    case '{': partner = '}'; step = 1; break;
    case ')': partner = '('; step = -1; break;
    case ']': partner = '['; step = -1; break;
    case '}': partner = '{'; step = -1; break;
    default: return;
    }
    // The cursor's own bracket counts first, so the partner that brings the
    // nesting back to 0 is the matching one.
    int nesting = 0;
    for (int cell = cursorCell; cell >= 0 && cell < count; cell += step) {
        std::uint8_t c = CharacterOf<Kind>(row, plane, cell);
        if (c == bracket) {
            ++nesting;
        } else if (c == partner && --nesting == 0) {
            CharAt(row, cell) = mark;
            return;
        }
    }
}

} // namespace

void HighlightRow(std::uint8_t languageId, std::int16_t count, std::uint8_t syntaxColour, std::uint8_t textColour,
                  std::uint8_t* row, const std::uint32_t* plane)
{
    if (const SyntaxLanguage* language = FindLanguage(languageId))
        HighlightRow(*language, count, syntaxColour, textColour, row, plane);
}

void HighlightRow(const SyntaxLanguage& language, std::int16_t count, std::uint8_t syntaxColour,
                  std::uint8_t textColour, std::uint8_t* row, const std::uint32_t* plane)
{
    if (!plane) ColourWords<RowKind::Cp437>(language, plane, count, syntaxColour, textColour, row);
    else if (HoldsPlaneValues(plane, count))
        ColourWords<RowKind::Utf8WithPlane>(language, plane, count, syntaxColour, textColour, row);
    else ColourWords<RowKind::Utf8Bytes>(language, plane, count, syntaxColour, textColour, row);
}

void MarkMatchingBracket(std::int16_t count, std::int16_t cursorCell, std::uint8_t mark, std::uint8_t* row,
                         const std::uint32_t* plane)
{
    if (cursorCell < 0 || cursorCell >= count) return;
    if (plane) MarkPartner<RowKind::Utf8WithPlane>(count, cursorCell, mark, row, plane);
    else MarkPartner<RowKind::Cp437>(count, cursorCell, mark, row, plane);
}
