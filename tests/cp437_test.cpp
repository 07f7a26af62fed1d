/*
 * Holds the code page 437 conversions against each other, from a byte to its glyph and back. One
 * loop compares the glyph of each byte with the UTF-8 written for it, another reads that UTF-8
 * back into the byte, so a wrong entry on one side shows up as a mismatch. Fixed pairs pin a few
 * well-known glyphs, which a round trip alone would not prove right. The last test feeds the UTF-8
 * decoder bad bytes.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

TEST(Cp437, EveryCodeHasAPrintableGlyph)
{
    for (int code = 0; code < 256; ++code) {
        char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(code));
        // A0h is allowed because the glyph of code FFh is the no-break space.
        EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << "code " << code;
        std::string_view utf8 = Cp437Utf8(static_cast<std::uint8_t>(code));
        std::size_t at = 0;
        char32_t decoded = 0;
        ASSERT_TRUE(DecodeUtf8(utf8, at, decoded)) << "code " << code;
        // DecodeUtf8 moves at past what it read, so this proves the string holds one character and
        // nothing more.
        EXPECT_EQ(at, utf8.size());
        EXPECT_EQ(decoded, glyph);
    }
}

TEST(Cp437, GlyphsAndTheirCodes)
{
    struct Pair { std::uint8_t code; char32_t glyph; };
    for (Pair p : {Pair{0x00, U' '}, Pair{0x01, U'☺'}, Pair{0x1B, U'←'}, Pair{0x7F, U'⌂'}, Pair{0x82, U'é'},
                   Pair{0x9B, U'¢'}, Pair{0x9D, U'¥'}, Pair{0xB3, U'│'}, Pair{0xC9, U'╔'}, Pair{0xDB, U'█'},
                   Pair{0xE1, U'ß'}, Pair{0xFE, U'■'}, Pair{0xFF, U'\u00A0'}}) {
        EXPECT_EQ(Cp437ToUnicode(p.code), p.glyph) << int(p.code);
        // Code 0 shows as a space, which is also the glyph of 20h, so its way back cannot give 0.
        if (p.code != 0) {
            EXPECT_EQ(UnicodeToCp437(p.glyph), p.code) << int(p.code);
        }
    }
    EXPECT_EQ(UnicodeToCp437(U'€'), -1);
    EXPECT_EQ(UnicodeToCp437(U'β'), 0xE1); // typed for the ß-shaped beta
    EXPECT_EQ(UnicodeToCp437(U'\r'), '\r');
}

// Drawing UTF-8 text takes a character for a byte of 80h and above only when
// that byte's glyph is exactly it.
TEST(Cp437, HighCodesOfGlyphs)
{
    for (int code = 0x80; code < 256; ++code)
        EXPECT_EQ(HighCodeOfGlyph(Cp437ToUnicode(static_cast<std::uint8_t>(code))), code) << code;
    for (char32_t other : {U'a', U'☺', U'⌂', U'β', U'€', U'\u0100', U'\u0300'}) // ASCII, pictures, look-alike, none
        EXPECT_EQ(HighCodeOfGlyph(other), -1) << static_cast<std::uint32_t>(other);
}

TEST(Cp437, EveryGlyphReadsBackAsItsCode)
{
    for (int code = 1; code < 256; ++code) {
        std::string text(Cp437Utf8(static_cast<std::uint8_t>(code)));
        EXPECT_EQ(Utf8ToCp437(text, '?'), std::string(1, static_cast<char>(code))) << code;
    }
}

// Each byte that starts no valid character costs one '?' and decoding goes on at the next byte: C0
// AF gives two, and the six bytes after the z give six.
TEST(Cp437, MalformedUtf8)
{
    // Overlong, surrogate, cut off, stray continuation.
    EXPECT_EQ(Utf8ToCp437("a\xc0\xafz\xed\xa0\x80\x80\xe2\x94", '?'), "a??z??????");
    std::string out;
    AppendUtf8(out, U'😀');
    std::size_t at = 0;
    char32_t c;
    ASSERT_TRUE(DecodeUtf8(out, at, c));
    EXPECT_EQ(c, U'😀');
}
