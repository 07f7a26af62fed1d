// UTF-8 text on the text screen: bytes in video memory, characters beyond code
// page 437 in the code point plane, and the plane kept right by every writer.
#include "console/text_screen.h"
#include "console/utf8_text.h"
#include "platform/bios.h"
#include "platform/cp437.h"
#include "platform/scripted/scripted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint8_t Text = 0x1E, Invalid = 0x4F;

// Cell x of row 0 after a flush: byte, colour and the code points shown.
struct ShownCell {
    std::uint8_t byte, colour;
    std::u32string shown; // empty: the byte's glyph
};

ShownCell CellAt(int x)
{
    const std::uint32_t value = ScriptCodePointAt(x, 0);
    std::u32string shown = value >= VideoClusterBase ? std::u32string(VideoClusterOf(value))
                           : value                   ? std::u32string(1, static_cast<char32_t>(value))
                                                     : std::u32string();
    return {ScriptCharAt(x, 0), ScriptAttributeAt(x, 0), shown};
}

class Utf8Text : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptStart(20, 5);
        InitScreen();
    }
    int Write(std::string_view text, int firstCell = 0, int cells = 20)
    {
        ClearToRowEnd(0, 0, 0x07);
        int written = WriteUtf8Text(0, 0, Text, Invalid, text, firstCell, cells);
        FlushScreen();
        return written;
    }
};

TEST_F(Utf8Text, CharactersTakeTheirCells)
{
    struct Case {
        const char* name;
        std::string text;
        int firstCell, cells, written;
        std::vector<ShownCell> expected;
    };
    const std::u32string han(1, U'\u4E2D'), tail(1, static_cast<char32_t>(VideoWideTail));
    const Case cases[] = {
        {"ASCII stays bytes", "ab", 0, 20, 2, {{'a', Text, U""}, {'b', Text, U""}}},
        {"a letter code page 437 has is its byte", "\xC3\xA9", 0, 20, 1, {{0x82, Text, U""}}},
        {"a letter it lacks goes to the plane", "\xD0\x96", 0, 20, 1, {{BeyondCp437Byte, Text, U"\u0416"}}},
        {"a wide character takes two cells",
         "\xE4\xB8\xAD"
         "a",
         0,
         20,
         3,
         {{BeyondCp437Byte, Text, han}, {BeyondCp437Byte, Text, tail}, {'a', Text, U""}}},
        {"a combining mark goes with its base", "e\xCC\x81x", 0, 20, 2, {{'e', Text, U"e\u0301"}, {'x', Text, U""}}},
        {"an invalid byte is its glyph in the marking colour",
         "\xC0\x80",
         0,
         20,
         2,
         {{0xC0, Invalid, U""}, {0x80, Invalid, U""}}},
        {"a C1 control is one marked cell", "\xC2\x9B", 0, 20, 1, {{C1ControlCell, Invalid, U""}}},
        {"a control character is its glyph", "\x01", 0, 20, 1, {{0x01, Text, U""}}},
        {"a wide character cut at the right edge",
         "a\xE4\xB8\xAD",
         0,
         2,
         2,
         {{'a', Text, U""}, {PartialWideCell, Text, U""}}},
        {"a wide character cut at the left edge",
         "\xE4\xB8\xAD"
         "b",
         1,
         20,
         2,
         {{PartialWideCell, Text, U""}, {'b', Text, U""}}},
        {"scrolled past characters", "abc", 2, 20, 1, {{'c', Text, U""}}},
        {"Latin letters in a row, one the code page lacks",
         "\xC3\xA9\xC4\x81\xC3\xA8",
         0,
         20,
         3,
         {{0x82, Text, U""}, {BeyondCp437Byte, Text, U"\u0101"}, {0x8A, Text, U""}}},
        {"a mark after Latin letters goes with the last",
         "\xC3\xA9\xC3\xA9\xCC\x81",
         0,
         20,
         2,
         {{0x82, Text, U""}, {BeyondCp437Byte, Text, U"\u00E9\u0301"}}},
        {"a C1 control after a Latin letter",
         "\xC3\xA9\xC2\x9B",
         0,
         20,
         2,
         {{0x82, Text, U""}, {C1ControlCell, Invalid, U""}}},
        {"Latin letters scrolled past and cut at the right edge",
         "\xC3\xA9\xC3\xA8\xC3\xA0\xC3\xA2",
         1,
         2,
         2,
         {{0x8A, Text, U""}, {0x85, Text, U""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Write(c.text, c.firstCell, c.cells), c.written);
        for (std::size_t x = 0; x < c.expected.size(); ++x) {
            const ShownCell cell = CellAt(static_cast<int>(x));
            EXPECT_EQ(cell.byte, c.expected[x].byte) << x;
            EXPECT_EQ(cell.colour, c.expected[x].colour) << x;
            EXPECT_EQ(cell.shown, c.expected[x].shown) << x;
        }
    }
}

// Every glyph of the upper half of code page 437 is drawn as its byte (the
// lowest, should two bytes show it), with no code point in the plane.
TEST_F(Utf8Text, EveryUpperHalfGlyphIsItsByte)
{
    for (int code = 0x80; code <= 0xFF; ++code) {
        const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(code));
        int lowest = 0x80;
        while (Cp437ToUnicode(static_cast<std::uint8_t>(lowest)) != glyph) ++lowest;
        std::string text;
        AppendUtf8(text, glyph);
        Write(text);
        SCOPED_TRACE(code);
        EXPECT_EQ(ScriptCharAt(0, 0), lowest);
        EXPECT_EQ(ScriptCodePointAt(0, 0), 0u);
    }
}

TEST_F(Utf8Text, ByteWritersClearThePlaneTheyOverwrite)
{
    Write("\xD0\x96\xD0\x96\xD0\x96\xD0\x96");
    WriteText(0, 0, Text, "x");
    FillCells(1, 0, Text, 'y', 1);
    FlushScreen();
    EXPECT_EQ(ScriptCodePointAt(0, 0), 0u);
    EXPECT_EQ(ScriptCodePointAt(1, 0), 0u);
    EXPECT_EQ(ScriptCodePointAt(2, 0), 0x416u);
    SetCellColours(2, 0, 0x70, 1); // a new colour keeps the character
    FlushScreen();
    EXPECT_EQ(ScriptCodePointAt(2, 0), 0x416u);
    ClearToRowEnd(0, 0, Text);
    FlushScreen();
    EXPECT_FALSE(VideoCodePointsInUse());
}

TEST_F(Utf8Text, APopUpGivesThePlaneBack)
{
    Write("\xD0\x96");
    PushShadow();
    WriteText(0, 0, Text, "box");
    FlushScreen();
    EXPECT_EQ(ScriptCodePointAt(0, 0), 0u);
    PopShadow();
    FlushScreen();
    EXPECT_EQ(ScriptCodePointAt(0, 0), 0x416u);
}

// A flush looks only at the rows whose code points changed since the last
// one, unless the video plane itself was set up again in between.
TEST_F(Utf8Text, AFlushKeepsEveryRowOfTheVideoPlane)
{
    WriteUtf8Text(0, 1, Text, Invalid, "\xD0\x96", 0, 20); // Ж
    WriteUtf8Text(0, 3, Text, Invalid, "\xD0\x96", 0, 20);
    FlushScreen();
    WriteUtf8Text(0, 3, Text, Invalid, "\xD0\x98", 0, 20); // И
    FlushScreen();
    EXPECT_EQ(ScriptCodePointAt(0, 1), 0x416u);
    EXPECT_EQ(ScriptCodePointAt(0, 3), 0x418u);
    BiosClearCodePoints(); // as setting up the screen again does
    FlushScreen();
    EXPECT_EQ(ScriptCodePointAt(0, 1), 0x416u);
    EXPECT_EQ(ScriptCodePointAt(0, 3), 0x418u);
}

TEST_F(Utf8Text, TheDosScreenShowsNoCodePointOfTheEditor)
{
    SaveUserScreen(); // the DOS screen, without code points
    Write("\xD0\x96");
    RestoreUserScreen();
    EXPECT_FALSE(VideoCodePointsInUse());
}

} // namespace
