#include "display/syntax_colouring.h"

#include "console/utf8_text.h"
#include "display/syntax_languages.h"

#include <string_view>

namespace {

constexpr std::uint8_t& CharAt(std::uint8_t* row, int cell) { return row[2 * cell]; }
constexpr std::uint8_t& AttributeAt(std::uint8_t* row, int cell) { return row[2 * cell + 1]; }

// The word being gathered while a row is scanned. Only the first 16 characters
// are kept: a longer word is never a keyword, so it needs no text.
struct OpenWord {
    bool open = false;
    int start = 0;  // its first cell
    int length = 0; // characters so far, also past the 16 kept
    char text[KeywordCapacity];

    void Add(int cell, unsigned char c)
    {
        if (!open) {
            open = true;
            start = cell;
            length = 0;
        }
        if (length < static_cast<int>(KeywordCapacity)) text[length] = static_cast<char>(c);
        ++length;
    }
    bool MayBeKeyword() const { return open && length >= 2 && length <= static_cast<int>(KeywordCapacity); }
    std::string_view Text() const { return {text, static_cast<std::size_t>(length)}; }
};

// The character a cell shows to the colouring. In a code page 437 row that is
// its byte. A UTF-8 row has every character beyond ASCII as a byte of 80h and
// above or (a character with combining marks, or one code page 437 lacks) as
// a plane value, which reads as BeyondCp437Byte: so no ASCII byte stands for a
// character that is not that ASCII character.
template <bool Utf8>
unsigned char CharacterOf(std::uint8_t* row, const std::uint32_t* plane, int cell)
{
    if constexpr (Utf8)
        if (plane[cell] != 0) return BeyondCp437Byte;
    return CharAt(row, cell);
}

// A space or a 0 byte: neither word nor delimiter, it only ends the word
// before it.
template <bool Utf8>
bool IsBlankCell(std::uint8_t* row, const std::uint32_t* plane, int cell)
{
    const unsigned char c = CharacterOf<Utf8>(row, plane, cell);
    return c == ' ' || c == 0;
}

template <bool Utf8>
void ColourWords(const SyntaxLanguage& language, const std::uint32_t* plane, std::int16_t count,
                 std::uint8_t syntaxColour, std::uint8_t textColour, std::uint8_t* row)
{
    // Trailing blanks change nothing but end the word before them: the row is
    // coloured up to the first of them, and they are most of a row of code.
    int end = count;
    while (end > 0 && IsBlankCell<Utf8>(row, plane, end - 1)) --end;
    if (end < count) ++end;
    OpenWord word;
    for (int cell = 0; cell < end; ++cell) {
        if (AttributeAt(row, cell) != textColour) {
            word.open = false;
            continue;
        }
        unsigned char c = CharacterOf<Utf8>(row, plane, cell);
        // In a UTF-8 row a character beyond ASCII belongs to words (so an
        // identifier next to "é" is no keyword), unless it is one of the
        // language's delimiters (box drawing in plain text).
        const std::uint8_t classes = language.cellClasses[c];
        if (classes & (Utf8 ? CellInUtf8Word : CellInWord)) {
            word.Add(cell, c);
            continue;
        }
        if (word.MayBeKeyword() && IsKeyword(language, word.Text()))
            for (int wordCell = word.start; wordCell < cell; ++wordCell) AttributeAt(row, wordCell) = syntaxColour;
        word.open = false;
        if (classes & CellIsDelimiter) AttributeAt(row, cell) = syntaxColour;
    }
}

template <bool Utf8>
void MarkPartner(std::int16_t count, std::int16_t cursorCell, std::uint8_t mark, std::uint8_t* row,
                 const std::uint32_t* plane)
{
    std::uint8_t bracket = CharacterOf<Utf8>(row, plane, cursorCell);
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
        std::uint8_t c = CharacterOf<Utf8>(row, plane, cell);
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
    const SyntaxLanguage* language = FindLanguage(languageId);
    if (!language) return;
    if (plane) ColourWords<true>(*language, plane, count, syntaxColour, textColour, row);
    else ColourWords<false>(*language, plane, count, syntaxColour, textColour, row);
}

void MarkMatchingBracket(std::int16_t count, std::int16_t cursorCell, std::uint8_t mark, std::uint8_t* row,
                         const std::uint32_t* plane)
{
    if (cursorCell < 0 || cursorCell >= count) return;
    if (plane) MarkPartner<true>(count, cursorCell, mark, row, plane);
    else MarkPartner<false>(count, cursorCell, mark, row, plane);
}
