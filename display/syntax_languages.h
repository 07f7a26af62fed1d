// The syntax language table: for each language the file extensions that select
// it, the characters drawn as delimiters, its letter-case rule and its keywords.
// Start-up fills the table once (RegisterBuiltInLanguages); it is only read
// afterwards. Records live on the emulated heap and are never freed.
#pragma once

#include "text/short_string.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

// Keywords are held cut to this length; a longer word is never a keyword.
inline constexpr std::size_t KeywordCapacity = 16;

struct SyntaxKeyword {
    std::uint16_t hash;                  // HashText of the whole (upper-cased) word, taken before the cut
    ShortString<KeywordCapacity> text;   // the word cut to 16 characters
    SyntaxKeyword* next;                 // next keyword of the same language
};

enum CellClass : std::uint8_t { CellIsDelimiter = 1, CellInWord = 2, CellInUtf8Word = 4 };

struct SyntaxLanguage {
    std::uint8_t id;                     // the value kept in EditWindow.language
    ShortString<128> delimiters;         // the delimiter characters, then one NUL
    bool caseSensitive;                  // false: keywords stored and words looked up upper-cased
    String64 extensions;                 // "|C|H|CPP|": each extension between bars, upper-cased
    SyntaxKeyword* keywords;             // newest first; null when none
    ShortString<24> title;               // descriptive label, read by nothing else
    SyntaxLanguage* next;                // next (earlier registered) language
    // Derived from delimiters at registration, so the colouring classes a cell
    // with one lookup: CellIsDelimiter for every character before the NUL
    // whose code is above 32, and whether it belongs to words (CellInWord, and
    // CellInUtf8Word in a UTF-8 row, where a character beyond ASCII that is no
    // delimiter belongs to words too).
    std::array<std::uint8_t, 256> cellClasses;
    // Bit (hash & 255) of every keyword's hash: most words of a text are no
    // keyword, and this tells most of them so without walking the keywords.
    std::bitset<256> keywordHashes;
};

// The head of the table: the language registered last; null until registration.
extern SyntaxLanguage* languageTable;

// The language id for files without an extension or with one that no list holds.
inline constexpr std::uint8_t DefaultTextLanguage = 9;

// Creates a language and puts it at the front of the table. The extension list
// is upper-cased and cut to 64 characters, the title cut to 24, and the
// delimiters get their closing NUL (the whole cut to 128 characters). When the
// heap is exhausted the language is not registered.
void RegisterLanguage(std::uint8_t id, std::string_view extensions, bool caseSensitive,
                      std::string_view delimiters, std::string_view title);
// Empties the table (the records stay on the heap, as every heap block until
// the heap is reset).
void ClearLanguages();
// Adds a word at the front of the keywords of the first language with that id
// (upper-cased when the language is not case-sensitive). Without such a
// language, or when the heap is exhausted, the word is dropped silently.
void AddKeyword(std::uint8_t id, std::string_view word);
// The id of the first language whose extension list holds the extension (given
// without its dot, any case; empty for a name without one), else 9.
std::uint8_t LanguageForExtension(std::string_view extension);
// The first language of the table with that id, or null.
const SyntaxLanguage* FindLanguage(std::uint8_t id);
// Whether the word is one of the language's keywords under its case rule.
bool IsKeyword(const SyntaxLanguage& language, std::string_view word);

// Registers the ten built-in languages (ids 0 to 9) with their keywords.
void RegisterBuiltInLanguages();
