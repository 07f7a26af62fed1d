/*
 * Checks how a drawn screen row is recoloured for keywords and delimiters, and how the partner of
 * a bracket is marked. Draw writes text into row 1 of the shadow screen, HighlightRow or
 * MarkMatchingBracket changes that row in place, and Colours and Characters turn its cells back
 * into strings to compare. Tables of fixed rows cover the single rules. A second, plain
 * implementation of the colouring rule then predicts random rows, which HighlightRow must match
 * byte for byte, with and without a plane of code points.
 */
#include "console/text_screen.h"
#include "console/utf8_text.h"
#include "display/syntax_colouring.h"
#include "display/syntax_languages.h"
#include "platform/scripted/scripted.h"
#include "shell/startup.h"
#include "text/string_utils.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace {

// The three attributes must differ from one another, since Colours tells by the attribute alone
// what happened to a cell.
constexpr std::uint8_t Text = 0x87;
constexpr std::uint8_t Syntax = 0x83;
constexpr std::uint8_t Selection = 0x17;
constexpr int Width = 80;

// A drawn text row on screen row 1: the text, then text-coloured blanks to the
// row's end, as the renderer leaves it. colours, when given, holds one letter per
// character of the text: 't' text colour, 's' selection colour.
class SyntaxColouring : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptStart(Width, 25);
        // State is cleared before the screen and the languages are set up, so the clear cannot
        // undo what those two steps build.
        ClearGlobalState();
        InitScreen();
        RegisterBuiltInLanguages();
    }

    // A cell is two bytes, the character and then its attribute, so cell i has its character at 2
    // * i and its attribute at 2 * i + 1.
    std::uint8_t* Row() { return ShadowScreen() + RowBytes(); }

    void Draw(const std::string& text, const std::string& colours = "")
    {
        ClearToRowEnd(0, 1, Text);
        WriteText(0, 1, Text, text);
        // Only 's' has an effect; any other letter leaves the text colour in place. The row must
        // be drawn first, because WriteText sets the attributes too.
        for (std::size_t i = 0; i < colours.size(); ++i)
            if (colours[i] == 's') Row()[2 * i + 1] = Selection;
    }

    // One letter per cell: 'S' syntax colour, '.' text colour, 's' selection colour.
    std::string Colours(std::size_t cells)
    {
        std::string letters;
        for (std::size_t i = 0; i < cells; ++i) {
            std::uint8_t a = Row()[2 * i + 1];
            // An attribute that is none of the three shows as '?', so a stray colour fails the
            // comparison instead of passing for a known one.
            letters += a == Syntax ? 'S' : a == Text ? '.' : a == Selection ? 's' : '?';
        }
        return letters;
    }

    std::string Characters(std::size_t cells)
    {
        std::string text;
        for (std::size_t i = 0; i < cells; ++i) text += static_cast<char>(Row()[2 * i]);
        return text;
    }
};

} // namespace

TEST(SyntaxWordChars, OnlyDigitsAsciiLettersAndUnderscore)
{
    // The counter is an int because an unsigned char could never reach 256 to end the loop. Bytes
    // above 127 are covered as well: none of them is a word character here.
    for (int c = 0; c < 256; ++c) {
        bool expected = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        EXPECT_EQ(IsWordChar(static_cast<unsigned char>(c)), expected) << c;
    }
}

TEST_F(SyntaxColouring, KeywordsAndDelimitersOfTheRow)
{
    // An empty colours string draws the whole row in text colour; expected uses the letters of
    // Colours and covers just the cells of text. Languages 0 and 2 differ in case: "null" stays
    // plain in 0, while "Begin" is coloured in 2.
    struct Case { int language; std::string text; std::string colours; std::string expected; };
    // The word fills cells 75 to 79, so no cell is left to end it. One blank fewer puts it in
    // cells 74 to 78, and the blank in cell 79 ends it.
    const std::string lastCell = std::string(Width - 5, ' ') + "begin";
    const std::string beforeLastCell = std::string(Width - 6, ' ') + "begin";
    const Case cases[] = {
        {2, "begin end;", "", "SSSSS.SSSS"},
        {0, "NULL null", "", "SSSS....."},
        {2, "BEGIN Begin", "", "SSSSS.SSSSS"},
        {8, "p a <p> <a>", "", "....S.S.S.S"}, // one-letter words are never looked up
        {8, "<div>", "", "SSSSS"},
        {0, "if (x==1) return 0;", "", "SS.S.SS.S.SSSSSS..S"},
        {0, "a_b`c 12 1if", "", "............"}, // '`' is no C delimiter; digits are word characters
        {0, "x+=y_if;", "", ".SS....S"},
        {2, "gin end", "", "....SSS"},       // a row scrolled into the middle of "begin"
        {2, "begin;", "ttttts", ".....s"},   // a selected cell drops the open word unseen
        {2, "xbegin;", "sttttt", "sSSSSSS"}, // the part after the selection is a word of its own
        {2, "begin;", "ttsttt", "..sSSS"},   // ... here "in", a keyword
        {2, "begin;", "tttstt", "...s.S"},
        {2, "begin ", "ttttts", ".....s"},            // a selected blank after it drops it too
        {2, std::string("begin\0", 6), "", "SSSSS."}, // a 0 byte ends a word as a blank does
        {2, "begin;", "sttttt", "s....S"},            // "egin" is no keyword
        {2, "(;)", "sts", "sSs"},
        {9, "todo TODO Todo fixit fix_it", "", "SSSS.SSSS.SSSS.SSSSS......."},
        {9, "http://x", "", "SSSSSSS."},
        {6, "# *a* _b_", "", "S.S.S...."}, // '_' is a word character before it is a delimiter
        {42, "begin;", "", "......"},      // no such language: nothing changes
    };
    for (const Case& c : cases) {
        Draw(c.text, c.colours);
        HighlightRow(static_cast<std::uint8_t>(c.language), Width, Syntax, Text, Row());
        EXPECT_EQ(Colours(c.text.size()), c.expected) << c.language << " [" << c.text << "]";
        // The blanks after the text must keep their colour, which shows that colouring a word
        // stops at the cell that ended it.
        EXPECT_EQ(Colours(Width).substr(c.text.size()), std::string(Width - c.text.size(), '.')) << c.text;
        EXPECT_EQ(Characters(c.text.size()), c.text) << "characters never change";
    }

    Draw(lastCell);
    HighlightRow(2, Width, Syntax, Text, Row());
    EXPECT_EQ(Colours(Width), std::string(Width, '.')) << "a word open at the row's end is not looked up";
    Draw(beforeLastCell);
    HighlightRow(2, Width, Syntax, Text, Row());
    EXPECT_EQ(Colours(Width), std::string(Width - 6, '.') + "SSSSS.");
}

TEST_F(SyntaxColouring, DefaultTextColoursBoxDrawing)
{
    std::string text;
    // Codes 176 to 220 make 45 cells: three shading characters, the 40 line-drawing ones from 179
    // to 218, and two block characters. The middle group alone is coloured.
    for (int code = 176; code <= 220; ++code) text += static_cast<char>(code);
    Draw(text);
    HighlightRow(9, Width, Syntax, Text, Row());
    std::string expected = "..." + std::string(218 - 179 + 1, 'S') + "..";
    EXPECT_EQ(Colours(text.size()), expected);

    Draw(text);
    HighlightRow(0, Width, Syntax, Text, Row());
    EXPECT_EQ(Colours(text.size()), std::string(text.size(), '.')) << "C has no box-drawing delimiters";
}

TEST_F(SyntaxColouring, BlanksAndControlCodesAreNeverDelimiters)
{
    // All four bytes are registered as delimiters, yet the ';' alone may be coloured: codes up to
    // 32 are ruled out whatever the language's list says.
    RegisterLanguage(30, "|zz|", true, std::string("\x01 ;\t", 4), "Blanks");
    Draw(std::string("\x01 ;\t", 4));
    HighlightRow(30, Width, Syntax, Text, Row());
    EXPECT_EQ(Colours(4), "..S.");
}

TEST_F(SyntaxColouring, CountLimitsTheRow)
{
    Draw("begin end;");
    // The nine cells hold "begin end". The blank in cell 5 ends "begin", but the ';' that would
    // end "end" is in cell 9, beyond the count, and stays plain itself.
    HighlightRow(2, 9, Syntax, Text, Row());
    EXPECT_EQ(Colours(10), "SSSSS....." ) << "\"end\" is still open at the ninth cell";
    Draw("begin");
    HighlightRow(2, 0, Syntax, Text, Row());
    EXPECT_EQ(Colours(5), ".....");
}

TEST_F(SyntaxColouring, MatchingBracket)
{
    // The cursor is a cell counted from 0, not a text column counted from 1.
    struct Case { std::string text; int cursor; std::string expected; };
    // '#' stands for the mark in the expected text.
    const Case cases[] = {
        {"f(a(b)c)", 1, "f(a(b)c#"},
        {"f(a(b)c)", 7, "f#a(b)c)"},
        {"f(a(b)c)", 3, "f(a(b#c)"},
        {"f(a(b)c)", 5, "f(a#b)c)"},
        {"f(a", 1, "f(a"},
        {"a)", 1, "a)"},
        {"f(a(b)c)", 0, "f(a(b)c)"},
        {"f (a)", 1, "f (a)"},
        {"f(a)", 30, "f(a)"},               // past the end of the line
        {"([)]", 0, "([#]"},                // other kinds are passed over
        {"{[}]", 3, "{#}]"},
        {"{{}", 0, "{{}"},
        {"x[[]]", 1, "x[[]#"},
    };
    for (const Case& c : cases) {
        Draw(c.text);
        HighlightRow(0, Width, Syntax, Text, Row());
        // Taken after the colouring and before the mark, so the comparison below sees what the
        // mark alone did.
        std::string coloursBefore = Colours(Width);
        MarkMatchingBracket(Width, static_cast<std::int16_t>(c.cursor), BracketMark, Row());
        std::string expected = c.expected;
        // This works as long as no input text contains a '#' of its own, which would be replaced
        // in the expected text too.
        for (char& ch : expected)
            if (ch == '#') ch = static_cast<char>(BracketMark);
        EXPECT_EQ(Characters(c.text.size()), expected) << c.text << " cursor " << c.cursor;
        EXPECT_EQ(Characters(Width).substr(c.text.size()), std::string(Width - c.text.size(), ' '));
        EXPECT_EQ(Colours(Width), coloursBefore) << "the mark keeps the attribute";
    }
}

TEST_F(SyntaxColouring, BracketSearchIgnoresColourButNotTheRowEnd)
{
    // The partner in cell 7 is in selection colour. A word lookup would be dropped there, but the
    // bracket search goes on and puts the mark under the selection's attribute.
    Draw("f(a(b)c)", "tttttttss");
    MarkMatchingBracket(Width, 1, BracketMark, Row());
    EXPECT_EQ(Row()[2 * 7], BracketMark);
    EXPECT_EQ(Row()[2 * 7 + 1], Selection);

    Draw("f(a(b)c)");
    // A count of 7 covers cells 0 to 6, one short of the partner in cell 7. The two calls after it
    // put the cursor just past the last counted cell and just before the first.
    MarkMatchingBracket(7, 1, BracketMark, Row());
    EXPECT_EQ(Characters(8), "f(a(b)c)") << "the partner lies outside the counted cells";
    MarkMatchingBracket(7, 7, BracketMark, Row());
    MarkMatchingBracket(7, -1, BracketMark, Row());
    EXPECT_EQ(Characters(8), "f(a(b)c)") << "a cursor cell outside the row changes nothing";
}

namespace {

// The colouring's rule written out plainly, cell by cell, as the reference for
// rows of random content: a word is looked up when a text-coloured non-word
// cell ends it, a cell of another colour drops it, one open at the end stays.
struct ReferenceColouring {
    // A reference, not a copy: the registered language must outlive this object, and keywords
    // added to it later would be seen.
    const SyntaxLanguage& language;
    bool utf8;

    unsigned char CharacterAt(const std::uint8_t* row, const std::uint32_t* plane, int cell) const
    {
        // In a UTF-8 row a nonzero code point overrides the cell's byte, and the fixed
        // BeyondCp437Byte is judged in its place. Without utf8 the plane is not read.
        return utf8 && plane[cell] != 0 ? BeyondCp437Byte : row[2 * cell];
    }
    bool IsDelimiter(unsigned char c) const
    {
        if (c <= 32) return false;
        for (char d : language.delimiters.View()) {
            // A 0 ends the delimiter list early, so bytes after it do not count.
            if (d == 0) return false;
            if (static_cast<unsigned char>(d) == c) return true;
        }
        return false;
    }
    // In UTF-8 rows bytes from 80h up also belong to words, unless the language lists them as
    // delimiters. So a keyword spelled with E9h can be found there, while in other rows E9h ends
    // the word.
    bool InWord(unsigned char c) const { return IsWordChar(c) || (utf8 && c >= 0x80 && !IsDelimiter(c)); }
    // The word comes by value because it is folded to capitals in place.
    bool Keyword(std::string word) const
    {
        if (word.size() < 2 || word.size() > KeywordCapacity) return false;
        // Folding touches a to z alone and leaves bytes above 127 as they are. The folded word is
        // compared with the stored text, so a match needs the keyword stored in capitals.
        if (!language.caseSensitive)
            for (char& c : word)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        for (const SyntaxKeyword* k = language.keywords; k; k = k->next)
            if (k->text.View() == word && k->hash == HashText(word)) return true;
        return false;
    }
    void Colour(int count, std::uint8_t* row, const std::uint32_t* plane) const
    {
        std::string word;
        int start = -1;
        for (int cell = 0; cell < count; ++cell) {
            const unsigned char c = CharacterAt(row, plane, cell);
            // Dropping the word does not stop the row: the next text-coloured word cell opens a
            // new one. With the "b" of "begin;" selected, the word looked up is "egin".
            if (row[2 * cell + 1] != Text) {
                start = -1;
                continue;
            }
            if (InWord(c)) {
                if (start < 0) word.clear(), start = cell;
                word += static_cast<char>(c);
                continue;
            }
            // The cells from start up to this one were all text-coloured, since any other colour
            // would have reset start, so none of them loses a selection colour here.
            if (start >= 0 && Keyword(word))
                for (int w = start; w < cell; ++w) row[2 * w + 1] = Syntax;
            start = -1;
            // The cell that ended the word is then judged by itself, so the ';' in "end;" both
            // ends the keyword and gets coloured.
            if (IsDelimiter(c)) row[2 * cell + 1] = Syntax;
        }
    }
};

// Rows built from keywords of every case, other words, digits, delimiters,
// blanks, 0 bytes, bytes above 127, a few cells in other colours and (in half
// the UTF-8 rows) cells with a code point.
struct RandomRow {
    std::vector<std::uint8_t> cells = std::vector<std::uint8_t>(2 * Width);
    std::vector<std::uint32_t> plane = std::vector<std::uint32_t>(Width);

    void Fill(std::mt19937& random, const SyntaxLanguage& language, bool utf8)
    {
        std::vector<std::string> keywords;
        for (const SyntaxKeyword* k = language.keywords; k; k = k->next) keywords.emplace_back(k->text.View());
        const std::string pieces[] = {"x",         "ab",   "_q9",      "0x1F", "longer_than_sixteen_chars",
                                      "\xE9t\xE9", "\x82", "\xB3\xC4", "\xFE", std::string(1, '\0')};
        const std::string delimiters = ",.()+*-:=<>#$@^%?;!~&|\\{}[]\"/'`";
        std::string text;
        // Leaves 0 to 80 blank cells at the end; at 80 the loop below does not run and the row is
        // all blanks.
        const int blankTail = std::uniform_int_distribution<int>(0, Width)(random);
        while (static_cast<int>(text.size()) < Width - blankTail) {
            switch (random() % 5) {
            case 0:
                if (!keywords.empty()) {
                    std::string word = keywords[random() % keywords.size()];
                    // About one character in four is lowered, which gives mixed-case keywords:
                    // still keywords where case is ignored, mostly ordinary words where it counts.
                    for (char& c : word)
                        if (random() % 4 == 0) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    text += word;
                }
                break;
            case 1: text += pieces[random() % std::size(pieces)]; break;
            case 2: text += delimiters[random() % delimiters.size()]; break;
            default: text += std::string(1 + random() % 3, ' ');
            }
        }
        // Pads a short row with blanks and also cuts one that ran past the width, so a keyword can
        // stand cut or unfinished at the right edge.
        text.resize(Width, ' ');
        const bool codePoints = utf8 && random() % 2 == 0; // a UTF-8 row may hold none
        for (int cell = 0; cell < Width; ++cell) {
            cells[2 * cell] = static_cast<std::uint8_t>(text[static_cast<std::size_t>(cell)]);
            // On average one cell in 40 gets the selection colour and one in 40 the invalid-byte
            // colour, enough to break some words while leaving most whole.
            const unsigned colour = random() % 40;
            cells[2 * cell + 1] = colour == 0 ? Selection : colour == 1 ? InvalidByteColour : Text;
            plane[static_cast<std::size_t>(cell)] = codePoints && random() % 25 == 0 ? 0x1F600 : 0;
        }
    }
};

} // namespace

TEST_F(SyntaxColouring, RandomRowsColourAsTheRuleSays)
{
    // The fixed seed makes a failure repeatable with the same standard library. The engine's
    // numbers are set by the C++ standard, but those of uniform_int_distribution are not, so rows
    // can differ between libraries.
    std::mt19937 random(1977);
    // Brings bytes above 127 into play on both sides: B3h is a delimiter and ends words even in
    // UTF-8 rows, while E9h is a letter of a keyword.
    RegisterLanguage(31, "|zz|", true, std::string("\xB3;", 2), "Case-sensitive, a delimiter above 127");
    AddKeyword(31, "Begin");
    AddKeyword(31, "\xE9t\xE9");
    for (int language : {0, 1, 2, 4, 6, 8, 9, 31}) {
        for (bool utf8 : {false, true}) {
            // The lookup result is dereferenced unchecked, so every number in the list above must
            // be a registered language.
            const ReferenceColouring reference{*FindLanguage(static_cast<std::uint8_t>(language)), utf8};
            for (int i = 0; i < 400; ++i) {
                RandomRow row;
                row.Fill(random, reference.language, utf8);
                // Every fourth row gets a count from 0 to 80, both included, so words are also cut
                // by the count and not just by the row's width.
                const int count = i % 4 == 0 ? static_cast<int>(random() % (Width + 1)) : Width;
                // Copied before either side colours, so both start from the same cells. Comparing
                // whole rows also catches a changed character or a cell touched past the count.
                std::vector<std::uint8_t> expected = row.cells;
                reference.Colour(count, expected.data(), row.plane.data());
                HighlightRow(static_cast<std::uint8_t>(language), static_cast<std::int16_t>(count), Syntax, Text,
                             row.cells.data(), utf8 ? row.plane.data() : nullptr);
                ASSERT_EQ(row.cells, expected) << "language " << language << (utf8 ? " UTF-8" : "") << " row " << i;
            }
        }
    }
}
