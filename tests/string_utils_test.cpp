/*
 * Runs tables of inputs through the text helpers: file name parts, case folding, hashing,
 * stripping, padding, number conversion and the editing of ShortString. Most tests need no set-up.
 * The hash test alone fills the global language table, to use its keywords as a sample of real
 * words. Results are compared through View().
 */
#include "text/string_utils.h"

#include "display/syntax_languages.h"
#include "platform/scripted/scripted.h"
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

TEST(StringUtils, FileNameParts)
{
    struct Case { const char* name; const char* extension; const char* base; };
    // The extension is what follows the last dot, even across a slash: "dir.d/x" gives "d/x". The
    // base name follows the last slash, backslash or colon, so "a/" has an empty one.
    for (const Case& c : {Case{"MAIN.PAS", "PAS", "MAIN.PAS"}, Case{"a.b.c", "c", "a.b.c"},
                          Case{"README", "", "README"}, Case{"x.", "", "x."}, Case{".profile", "profile", ".profile"},
                          Case{"C:\\SRC\\MAIN.PAS", "PAS", "MAIN.PAS"}, Case{"C:MAIN.PAS", "PAS", "MAIN.PAS"},
                          Case{"dir/x.c", "c", "x.c"}, Case{"dir.d/x", "d/x", "x"}, Case{"a/", "", ""}}) {
        EXPECT_EQ(ExtensionOf(c.name).View(), c.extension) << c.name;
        EXPECT_EQ(BaseNameOf(c.name).View(), c.base) << c.name;
    }
}

TEST(StringUtils, UpperCasedFoldsOnlyAsciiLetters)
{
    // '{' comes right after 'z' and '`' right before 'a', so these two inputs test both ends of
    // the folded range.
    EXPECT_EQ(UpperCased("abcXYZ{").View(), "ABCXYZ{");
    EXPECT_EQ(UpperCased("\x82\xa0`z").View(), "\x82\xa0`Z");
}

TEST(StringUtils, ZTextLength)
{
    const std::uint8_t text[] = {'a', 'b', 0, 'c', 0};
    // Counting stops at the first NUL, so the 'c' behind it is not reached. Starting on a NUL
    // gives 0.
    EXPECT_EQ(ZTextLength(text), 2);
    EXPECT_EQ(ZTextLength(text + 2), 0);
}

// The hash tells keywords apart before their texts are compared: equal words
// hash equally, and over a list of real words (every keyword of the built-in
// languages, in both cases) a 16-bit hash gives few equal pairs.
TEST(StringUtils, EqualWordsHashEquallyAndDifferentWordsRarelyCollide)
{
    ScriptStart(80, 25);
    ClearGlobalState();
    RegisterBuiltInLanguages();
    std::set<std::string> words;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the
    // loop.
    for (int id = 0; id < 256; ++id)
        if (const SyntaxLanguage* language = FindLanguage(static_cast<std::uint8_t>(id)))
            for (const SyntaxKeyword* k = language->keywords; k; k = k->next) {
                // The set keeps each text once. A keyword shared by two languages would otherwise
                // count as a collision with itself.
                words.emplace(k->text.View());
                words.emplace(UpperCased(k->text.View()).View());
            }
    // With too few words the limit on collisions below would prove little.
    ASSERT_GT(words.size(), 200u);
    std::map<std::uint16_t, int> wordsByHash;
    for (const std::string& word : words) {
        // The copy has its own storage, so equal hashes must come from the characters and not from
        // the address.
        const std::string copy = word;
        EXPECT_EQ(HashText(copy), HashText(word));
        ++wordsByHash[HashText(word)];
    }
    std::size_t equalPairs = 0;
    // A hash shared by count words gives count * (count - 1) / 2 pairs: 1 word gives 0, 3 words
    // give 3.
    for (const auto& [hash, count] : wordsByHash) equalPairs += static_cast<std::size_t>(count * (count - 1) / 2);
    // A uniform 16-bit hash gives about n*n/2/65536 equal pairs; allow a few times that.
    const std::size_t expected = words.size() * words.size() / 2 / 65536;
    // For 400 words expected is 80000 / 65536 = 1 and the limit 8. For 300 words the division
    // gives 0, and the added 4 still leaves room for chance pairs.
    EXPECT_LE(equalPairs, 4 * expected + 4) << words.size() << " words";
    EXPECT_NE(HashText("ab"), HashText("ba")) << "the order of the characters counts";
}

TEST(StringUtils, Stripping)
{
    struct Case { const char* text; const char* leading; const char* trailing; const char* both; };
    // Control codes are stripped like blanks. StripLeading keeps the last character even if it is
    // blank, so "   " becomes " ", while the other two return an empty text.
    for (const Case& c : {Case{"   ", " ", "", ""}, Case{"  a ", "a ", "  a", "a"}, Case{"", "", "", ""},
                          Case{"\t\x01x\x1f", "x\x1f", "\t\x01x", "x"}, Case{"x", "x", "x", "x"}}) {
        EXPECT_EQ(StripLeading(c.text).View(), c.leading) << c.text;
        EXPECT_EQ(StripTrailing(c.text).View(), c.trailing) << c.text;
        EXPECT_EQ(StripBlanks(c.text).View(), c.both) << c.text;
    }
}

TEST(StringUtils, Padding)
{
    // Both functions cut a text that is too long at its right end, so PadLeftTo also keeps "abcd".
    // A width of zero or less gives an empty text.
    EXPECT_EQ(PadRightTo("ab", 4).View(), "ab  ");
    EXPECT_EQ(PadRightTo("abcdef", 4).View(), "abcd");
    EXPECT_EQ(PadLeftTo("ab", 4).View(), "  ab");
    EXPECT_EQ(PadLeftTo("abcdef", 4).View(), "abcd");
    EXPECT_EQ(PadLeftTo("ab", 0).View(), "");
    EXPECT_EQ(PadRightTo("ab", -3).View(), "");
    EXPECT_EQ(PadRightTo("", 255).Length(), 255);
}

TEST(StringUtils, NumberTexts)
{
    EXPECT_EQ(IntText(-5).View(), "-5");
    EXPECT_EQ(IntText(0).View(), "0");
    EXPECT_EQ(IntText(-32768).View(), "-32768");
    EXPECT_EQ(LongText(100000).View(), "100000");
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that
    // literal would not give an int.
    EXPECT_EQ(LongText(-2147483647 - 1).View(), "-2147483648");
}

TEST(StringUtils, ParseLongOr)
{
    struct Case { const char* text; std::int32_t expected; };
    // Leading spaces are skipped, but a tab or a trailing space makes the text invalid.
    // Hexadecimal digits after '$' fill a 32-bit pattern, so $80000000 is the lowest number.
    // Leading zeros do not count towards overflow: $000000001F is 31. Decimal values outside the
    // 32-bit range give the fallback.
    for (const Case& c : {Case{"12", 12}, Case{"  12", 12}, Case{"12 ", -1}, Case{"-7", -7}, Case{"+7", 7},
                          Case{"$1F", 31}, Case{"$1f", 31}, Case{"-$10", -16}, Case{"$FFFFFFFF", -1},
                          Case{"$80000000", -2147483647 - 1}, Case{"$100000000", -1}, Case{"$000000001F", 31},
                          Case{"", -1}, Case{"x", -1}, Case{"-", -1}, Case{"$", -1}, Case{"\t5", -1},
                          Case{"2147483647", 2147483647}, Case{"2147483648", -1},
                          Case{"-2147483648", -2147483647 - 1}, Case{"-2147483649", -1},
                          Case{"99999999999999999999", -1}, Case{"0", 0}, Case{"1 2", -1}}) {
        EXPECT_EQ(ParseLongOr(c.text, -1), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(ParseLongOr("bad", 42), 42);
}

TEST(ShortString, EditingKeepsTheCapacity)
{
    ShortString<5> s{"abcdefg"};
    EXPECT_EQ(s.View(), "abcde");
    // A full string refuses the character and stays "abcde".
    EXPECT_FALSE(s.Append('x'));
    // Positions count from 1: two characters from position 2 are "bc".
    s.Delete(2, 2);
    EXPECT_EQ(s.View(), "ade");
    // The insertion would give "aXYZde", and the capacity of 5 cuts off the 'e'.
    s.Insert(2, "XYZ");
    EXPECT_EQ(s.View(), "aXYZd");
    s.Insert(99, "q");
    EXPECT_EQ(s.View(), "aXYZd");
    // A count beyond the end is limited to what is there, here the one 'd'.
    s.Delete(5, 10);
    EXPECT_EQ(s.View(), "aXYZ");
    // Positions 0 and 5 both lie outside the four characters left, so neither call changes
    // anything.
    s.Delete(0, 1);
    s.Delete(5, 1);
    EXPECT_EQ(s.View(), "aXYZ");
}
