#include "editing/line_search.h"
#include "text/unicode_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Characters of the cases, as their UTF-8 bytes.
#define E_ACUTE "\xC3\xA9"         // é
#define CAPITAL_E_ACUTE "\xC3\x89" // É
#define COMBINING_ACUTE "\xCC\x81" // U+0301
#define KELVIN "\xE2\x84\xAA"      // U+212A, folds to k
#define LONG_S "\xC5\xBF"          // U+017F, folds to s
#define CJK_MIDDLE "\xE4\xB8\xAD"  // 中
#define ZWJ "\xE2\x80\x8D"         // U+200D

struct Case {
    const char* what;
    TextMode mode;
    bool exact;
    const char* text;
    int column;
    const char* pattern;
    int found;  // 1-based column of the match, 0 for none
    int length; // bytes of the text it covers
};

constexpr TextMode Cp437 = TextMode::Cp437, Utf8 = TextMode::Utf8;

// clang-format off
const Case Cases[] = {
    // A code page 437 window compares bytes, folding only a..z.
    {"ASCII letters fold", Cp437, false, "xx aBc", 1, "ABC", 4, 3},
    {"case counts", Cp437, true, "ABC abc", 1, "abc", 5, 3},
    {"bytes 128 and above do not fold", Cp437, false, "\x84", 1, "\x8E", 0, 0},
    {"a byte of a UTF-8 sequence is a byte", Cp437, true, "caf" E_ACUTE, 1, "\xA9", 5, 1},
    {"the é of é + accent is found", Cp437, true, "e" COMBINING_ACUTE, 1, "e", 1, 1},
    {"no UTF-8 folding", Cp437, false, CAPITAL_E_ACUTE, 1, E_ACUTE, 0, 0},

    // A UTF-8 window: whole characters only.
    {"ASCII, case counts", Utf8, true, "ABC abc", 1, "abc", 5, 3},
    {"ASCII, case ignored", Utf8, false, E_ACUTE "xx aBc", 1, "ABC", 6, 3},
    {"the e of e + accent is not a match", Utf8, true, "e" COMBINING_ACUTE, 1, "e", 0, 0},
    {"nor when case is ignored", Utf8, false, "E" COMBINING_ACUTE, 1, "e", 0, 0},
    {"the plain e after it is", Utf8, false, "e" COMBINING_ACUTE "E", 1, "e", 4, 1},
    {"e + accent as a whole", Utf8, true, "xe" COMBINING_ACUTE, 1, "e" COMBINING_ACUTE, 2, 3},
    {"a lone accent starts inside a step", Utf8, true, "e" COMBINING_ACUTE, 1, COMBINING_ACUTE, 0, 0},
    {"the end of a sequence", Utf8, true, "caf" E_ACUTE, 1, "\xA9", 0, 0},
    {"the start of a sequence", Utf8, true, CJK_MIDDLE "x", 1, "\xE4\xB8", 0, 0},
    {"the start of a sequence, case ignored", Utf8, false, CJK_MIDDLE "x", 1, "\xE4\xB8", 0, 0},
    {"a character joined by ZWJ", Utf8, true, "a" ZWJ "b", 1, "b", 0, 0},
    {"from a column", Utf8, true, E_ACUTE "a" E_ACUTE, 3, E_ACUTE, 4, 2},
    {"from a column, case ignored", Utf8, false, E_ACUTE "a" E_ACUTE, 3, CAPITAL_E_ACUTE, 4, 2},

    // Folding per character: Latin-1, Latin Extended-A, Greek, Cyrillic.
    {"Latin-1", Utf8, false, "CAF" CAPITAL_E_ACUTE, 1, "caf" E_ACUTE, 1, 5},
    {"Latin-1, case counts", Utf8, true, "CAF" CAPITAL_E_ACUTE, 1, "caf" E_ACUTE, 0, 0},
    {"Latin Extended-A", Utf8, false, "\xC5\x81\xC3\x93\x44\xC5\xB9", 1, "\xC5\x82\xC3\xB3\x64\xC5\xBA", 1, 7},
    {"Greek, final sigma", Utf8, false, "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x9F\xCE\xA3", 1,
     "\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x82", 1, 10},
    {"Cyrillic", Utf8, false, "\xD0\xBC\xD0\xB8\xD1\x80 \xD0\x9F\xD0\xA0\xD0\x98", 1, "\xD0\xBF\xD1\x80\xD0\xB8", 8, 6},
    {"Cyrillic, case counts", Utf8, true, "\xD0\x9F\xD0\xA0\xD0\x98", 1, "\xD0\xBF\xD1\x80\xD0\xB8", 0, 0},
    {"no simple folding for U+0130", Utf8, false, "\xC4\xB0", 1, "i", 0, 0},

    // Folded forms of other lengths than the pattern's.
    {"Kelvin sign folds to k", Utf8, false, "1 " KELVIN "m", 1, "km", 3, 4},
    {"k folds as the Kelvin sign does", Utf8, false, "1 km", 1, KELVIN "M", 3, 2},
    {"k in a line of ASCII", Utf8, false, "1 KM", 1, "km", 3, 2},
    {"k in a line with U+2014", Utf8, false, "\xE2\x80\x94 KM", 1, "km", 5, 2},
    {"Kelvin sign, case counts", Utf8, true, "1 " KELVIN "m", 1, "km", 0, 0},
    {"long s folds to s", Utf8, false, "Me" LONG_S LONG_S "e", 1, "MESSE", 1, 7},

    // Invalid bytes are characters of their own.
    {"after an invalid byte", Utf8, true, "a\xFF" "b", 1, "b", 3, 1},
    {"after a sequence cut short", Utf8, false, "\xC3" "B", 1, "b", 2, 1},
    {"an invalid byte matches itself", Utf8, false, "x\xFFY", 1, "\xFFy", 2, 2},
    {"a stray continuation byte", Utf8, false, "\xA9" "a", 1, "\xA9", 1, 1},
    {"invalid bytes around ASCII", Utf8, false, "\xFF" "ABC\xC0", 1, "abc", 2, 3},
    {"an invalid byte is no letter", Utf8, false, "\xC9", 1, E_ACUTE, 0, 0},
};
// clang-format on

} // namespace

TEST(FindInText, Cases)
{
    for (const Case& c : Cases) {
        const LineMatch match = FindInText(c.mode, c.text, c.column, c.pattern, c.exact);
        EXPECT_EQ(match.column, c.found) << c.what;
        EXPECT_EQ(match.length, c.length) << c.what;
    }
}

// The search of a UTF-8 text takes its fast byte scan for ASCII patterns
// without s or k when case is ignored: it relies on no other characters than
// these folding to ASCII.
TEST(FindInText, OnlyLongSAndKelvinSignFoldToAscii)
{
    std::vector<std::uint32_t> foldingToAscii;
    for (std::uint32_t point = 0x80; point <= 0x10FFFF; ++point)
        if (SimpleCaseFold(point) < 0x80) foldingToAscii.push_back(point);
    EXPECT_EQ(foldingToAscii, (std::vector<std::uint32_t>{0x017F, 0x212A}));
}
