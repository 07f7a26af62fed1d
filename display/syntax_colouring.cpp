#include "display/syntax_colouring.h"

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

} // namespace

void HighlightRow(std::uint8_t languageId, std::int16_t count, std::uint8_t syntaxColour,
                  std::uint8_t textColour, std::uint8_t* row)
{
    const SyntaxLanguage* language = FindLanguage(languageId);
    if (!language) return;
    OpenWord word;
    for (int cell = 0; cell < count; ++cell) {
        if (AttributeAt(row, cell) != textColour) {
            word.open = false;
            continue;
        }
        unsigned char c = CharAt(row, cell);
        if (IsWordChar(c)) {
            word.Add(cell, c);
            continue;
        }
        if (word.MayBeKeyword() && IsKeyword(*language, word.Text()))
            for (int wordCell = word.start; wordCell < cell; ++wordCell) AttributeAt(row, wordCell) = syntaxColour;
        word.open = false;
        if (language->delimiterSet[c]) AttributeAt(row, cell) = syntaxColour;
    }
}

void MarkMatchingBracket(std::int16_t count, std::int16_t cursorCell, std::uint8_t mark, std::uint8_t* row)
{
    if (cursorCell < 0 || cursorCell >= count) return;
    std::uint8_t bracket = CharAt(row, cursorCell);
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
        std::uint8_t c = CharAt(row, cell);
        if (c == bracket) {
            ++nesting;
        } else if (c == partner && --nesting == 0) {
            CharAt(row, cell) = mark;
            return;
        }
    }
}
