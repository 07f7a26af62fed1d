// Syntax colouring of one drawn text row: keywords and delimiter characters of
// the window's language get the syntax colour, and on the cursor row the bracket
// matching the one under the cursor is marked. Both work on the row's cells in
// the ShadowScreen (a character byte, then an attribute byte, per cell) as
// drawn, after scrolling, and never change the text itself.
#pragma once

#include <cstdint>

struct SyntaxLanguage;

// Dark-shade block of code page 437, drawn over the matching bracket.
inline constexpr std::uint8_t BracketMark = 178;

// Digits, ASCII letters and the underscore; nothing above code 127.
constexpr bool IsWordChar(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Recolours the count cells from row: only cells in the text colour take part.
// A word (run of word characters) of two or more characters that is a keyword
// of the language gets the syntax colour once a text-coloured non-word cell
// ends it; a cell of another colour drops an open word, and a word still open
// at the row's end is not looked up. A text-coloured character above 32 that is
// one of the language's delimiters gets the syntax colour. An unknown language
// leaves the row alone. A UTF-8 row passes its cells' code point plane values
// (console/utf8_text.h): there every character beyond ASCII belongs to words
// unless the language has it as a delimiter.
void HighlightRow(std::uint8_t languageId, std::int16_t count, std::uint8_t syntaxColour, std::uint8_t textColour,
                  std::uint8_t* row, const std::uint32_t* plane = nullptr);
// The same for a language already found (display/syntax_languages.h), as a
// redraw colours every row in the window's one language.
void HighlightRow(const SyntaxLanguage& language, std::int16_t count, std::uint8_t syntaxColour,
                  std::uint8_t textColour, std::uint8_t* row, const std::uint32_t* plane = nullptr);

// When the character in cell cursorCell (0-based) is one of ( ) [ ] { }, finds
// its partner within the count cells of the row, counting nesting of the same
// kind only (rightwards from an opening bracket, leftwards from a closing one),
// and writes mark into the partner's character byte; its attribute stays. No
// partner in the row, or a cursor cell outside the row, changes nothing. In a
// UTF-8 row (plane given) a cell with a plane value is no bracket.
void MarkMatchingBracket(std::int16_t count, std::int16_t cursorCell, std::uint8_t mark, std::uint8_t* row,
                         const std::uint32_t* plane = nullptr);
