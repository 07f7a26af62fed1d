/*
 * Runs InputLine, the one-line text field of the dialogs, on a scripted screen and keyboard. A
 * test sets up the screen, queues keys, characters or a paste, and only then calls InputLine,
 * which edits the text in place and returns the key that ended the input. To look at the field
 * while it waits, a test queues no ending key: the script runs out, ScriptEnded leaves the call,
 * and the screen and cursor stay as they were during the wait.
 */
#include "dialogs/input_line.h"

#include "console/text_screen.h"
#include "console/utf8_text.h"
#include "platform/bios.h"
#include "platform/scripted/scripted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The low byte is 8, the same character as Backspace, so only the scan code in the high byte tells
// the two keys apart.
constexpr std::uint16_t KeyCtrlH = 0x2308;
// The low byte 7Fh counts as a character, so this key types one and deletes nothing.
constexpr std::uint16_t KeyCtrlBackspace = 0x0E7F;
constexpr std::uint16_t KeyDel = 0x5300, KeyCtrlA = 0x1E01;

// All characters share the scan code 1Eh, since the field goes by the low byte here. The cast to
// uint8_t keeps a char of 80h and above from spreading its sign into the high byte.
std::uint16_t Letter(char c) { return static_cast<std::uint16_t>(0x1E00 | static_cast<std::uint8_t>(c)); }

void StartScreen()
{
    ScriptStart(80, 25);
    InitScreen();
}

struct InputCase {
    const char* name;
    std::string initial;
    int maxLength;
    // The last key must end the input, or InputLine throws ScriptEnded and never returns.
    std::vector<std::uint16_t> keys;
    std::string expected;
    std::uint16_t ended;
};

} // namespace

// In the maxLength case d fills the field to 4, e and f are dropped, Backspace takes the d away
// and x fits again. Esc does not undo the typing; only the returned key tells the caller of it.
TEST(InputLine, EditsAtTheEndOnly)
{
    const InputCase cases[] = {
        {"typing appends", "ab", 255, {Letter('c'), Letter('d'), KeyEnter}, "abcd", KeyEnter},
        {"backspace on empty", "", 255, {KeyBackspace, KeyBackspace, KeyEnter}, "", KeyEnter},
        {"backspace removes the last", "abc", 255, {KeyBackspace, Letter('x'), KeyEnter}, "abx", KeyEnter},
        {"ctrl+h is not backspace", "abc", 255, {KeyCtrlH, KeyEnter}, "abc", KeyEnter},
        {"127 and high characters", "", 255, {KeyCtrlBackspace, 0x0080, 0x00FF, 0x00E9, KeyEnter}, "\x7F\x80\xFF\xE9",
         KeyEnter},
        {"keys without character", "ab", 255, {KeyLeft, KeyDel, KeyF1, KeyCtrlA, KeyEnter}, "ab", KeyEnter},
        {"maxLength stops typing", "abc", 4, {Letter('d'), Letter('e'), Letter('f'), KeyBackspace, Letter('x'), KeyEsc},
         "abcx", KeyEsc},
        {"esc keeps what was typed", "a", 255, {Letter('b'), KeyEsc}, "ab", KeyEsc},
        {"tab ends the input", "a", 255, {KeyTab}, "a", KeyTab},
        {"shift+tab ends the input", "a", 255, {KeyShiftTab}, "a", KeyShiftTab},
    };
    for (const InputCase& c : cases) {
        StartScreen();
        for (std::uint16_t key : c.keys) ScriptType(key);
        String255 text(c.initial);
        EXPECT_EQ(InputLine(5, 0, 0x70, text, 32, c.maxLength), c.ended) << c.name;
        EXPECT_EQ(std::string(text.View()), c.expected) << c.name;
        // No key left over shows that the input ended at the last key and not before.
        EXPECT_EQ(ScriptKeysLeft(), 0u) << c.name;
    }
}

TEST(InputLine, ShowsTheEndOfALongTextWithTheCursorAfterIt)
{
    StartScreen();
    FillCells(0, 0, 0x07, '#', 80);
    FlushScreen();
    // Hidden first, so that the normal shape found below can only come from InputLine.
    HideCursor();
    String255 text("abcdefghijklmno"); // 15 characters in a 12-wide field
    EXPECT_THROW(InputLine(10, 0, 0x70, text, 12, 255), ScriptEnded);
    std::string row = ScriptRowText(0);
    // The field drops the first 15 - 12 = 3 characters. The cursor goes to column 10 + 12 = 22,
    // one past the field, without changing the cell there.
    EXPECT_EQ(row.substr(10, 12), "defghijklmno");
    EXPECT_EQ(row[9], '#');
    EXPECT_EQ(row[22], '#') << "nothing is drawn past the field";
    EXPECT_EQ(ScriptAttributeAt(10, 0), 0x70);
    BiosCursor cursor = BiosReadCursor(0);
    EXPECT_EQ(cursor.column, 22) << "just right of the field";
    EXPECT_EQ(cursor.row, 0);
    EXPECT_EQ(cursor.start, startupCursorStart) << "the normal cursor shows while waiting";
    EXPECT_EQ(cursor.end, startupCursorEnd);
}

TEST(InputLine, PadsAShortTextAndRestoresTheCursorShape)
{
    StartScreen();
    FillCells(0, 0, 0x07, '#', 80);
    SetCursorShape(0x20, 0x00);
    ScriptType(Letter('q'));
    ScriptType(KeyEnter);
    String255 text("ab");
    InputLine(3, 0, 0x1F, text, 6, 255);
    // The field covers columns 3 to 8: three characters, then three blanks in the field's
    // attribute. The # on either side must survive.
    EXPECT_EQ(ScriptRowText(0).substr(2, 8), "#abq   #");
    EXPECT_EQ(ScriptAttributeAt(8, 0), 0x1F);
    EXPECT_EQ(BiosReadCursor(0).column, 6);
    EXPECT_EQ(CursorStartLine(), 0x20);
    EXPECT_EQ(CursorEndLine(), 0x00);
}

// Keys pressed before the field opened must not answer it. If they were kept, the early Enter
// would end the input with "z".
TEST(InputLine, TypeAheadIsDiscarded)
{
    StartScreen();
    ScriptTypeAhead(Letter('z'));
    ScriptTypeAhead(KeyEnter);
    ScriptType(Letter('k'));
    ScriptType(KeyEnter);
    String255 text;
    EXPECT_EQ(InputLine(0, 0, 0x70, text, 12, 12), KeyEnter);
    EXPECT_EQ(text.View(), "k");
}

// The line end in the paste does not end the input. With "~/" already there, 10 more characters
// fit: "dir/", "name" and ".t".
TEST(InputLine, TerminalPasteIsTypedIntoTheField)
{
    StartScreen();
    ScriptPaste("dir/\r\nname\t.txt");
    ScriptType(KeyEnter);
    String255 text{"~/"};
    EXPECT_EQ(InputLine(1, 0, 0x70, text, 32, 12), KeyEnter);
    EXPECT_EQ(text.View(), "~/dir/name.t") << "control characters left out, cut at maxLength";
}

// Keys that come in one wait must be taken one after another, with none lost after the first.
TEST(InputLine, KeysArrivingTogetherWhileItWaitsAllReachTheField)
{
    struct BurstCase {
        const char* name;
        std::vector<std::uint16_t> burst; // arrive in one wait, then Enter
        std::string expected;
    };
    const BurstCase cases[] = {
        {"a whole word", {Letter('n'), Letter('e'), Letter('w'), Letter('.'), Letter('c')}, "new.c"},
        {"with corrections", {Letter('a'), Letter('x'), KeyBackspace, Letter('b')}, "ab"},
        {"ending the input too", {Letter('o'), Letter('k'), KeyEnter}, "ok"},
    };
    for (const BurstCase& c : cases) {
        StartScreen();
        ScriptTypeTogether(c.burst);
        // When the burst has its own Enter, the input is over before this one, which then stays
        // unread.
        ScriptType(KeyEnter);
        String255 text;
        EXPECT_EQ(InputLine(0, 0, 0x70, text, 32, 255), KeyEnter) << c.name;
        EXPECT_EQ(std::string(text.View()), c.expected) << c.name;
    }
}

namespace {

// A step of typing into a UTF-8 field: a character, or Backspace for '\b'.
void TypeSteps(std::u32string_view steps)
{
    for (char32_t step : steps) {
        if (step == U'\b') ScriptType(KeyBackspace);
        else ScriptTypeCharacter(step);
    }
}

} // namespace

// The limit counts bytes. With "abc" and a limit of 5, the three bytes of € would make 6 and are
// refused, but the input goes on and the two bytes of é still fit.
TEST(InputLine, AUtf8FieldTakesWholeCharactersUpToItsLimitInBytes)
{
    struct Utf8Case {
        const char* name;
        TextMode mode;
        std::string initial;
        int maxLength;
        std::u32string typed;
        std::string expected;
    };
    constexpr TextMode Utf8 = TextMode::Utf8;
    const Utf8Case cases[] = {
        {"each character its UTF-8", Utf8, "", 255, U"é€中😀", "\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {"backspace takes a whole character", Utf8, "a\xE4\xB8\xAD", 255, U"\b", "a"},
        {"backspace takes a combining mark with its letter", Utf8, "xe\xCC\x81", 255, U"\b", "x"},
        {"backspace takes an invalid byte alone", Utf8, "\xC3\xA9\xFF", 255, U"\b", "\xC3\xA9"},
        {"a character that does not fit is refused", Utf8, "abc", 5, U"€é", "abc\xC3\xA9"},
        {"code page 437: nothing for a character it lacks", TextMode::Cp437, "", 255, U"é€x", "\x82x"},
    };
    for (const Utf8Case& c : cases) {
        StartScreen();
        TypeSteps(c.typed);
        ScriptType(KeyEnter);
        String255 text(c.initial);
        EXPECT_EQ(InputLine(5, 0, 0x70, text, 32, c.maxLength, c.mode), KeyEnter) << c.name;
        EXPECT_EQ(std::string(text.View()), c.expected) << c.name;
    }
}

// The bytes add up as d 1, é 3, FFh 4, € 7; the next character would make 10, so the text stops at
// 7 bytes. The invalid byte is kept as it is.
TEST(InputLine, AUtf8FieldTakesAPasteAsTheTerminalSentIt)
{
    StartScreen();
    ScriptPasteUtf8("d\xC3\xA9\r\n\xFF\xE2\x82\xAC\xE4\xB8\xAD");
    ScriptType(KeyEnter);
    String255 text;
    EXPECT_EQ(InputLine(0, 0, 0x70, text, 32, 9, TextMode::Utf8), KeyEnter);
    EXPECT_EQ(text.View(), "d\xC3\xA9\xFF\xE2\x82\xAC") << "line end left out, cut before the character over 9 bytes";
}

// The field shows the last cells of its text as characters, a wide one cut by
// the field's left edge as one placeholder cell, the cursor after the text.
TEST(InputLine, AUtf8FieldShowsCharacters)
{
    StartScreen();
    String255 text("\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97x"); // 中文字x: 7 cells
    EXPECT_THROW(InputLine(10, 0, 0x70, text, 4, 255, TextMode::Utf8), ScriptEnded);
    // The last 4 of the 7 cells start in the middle of the second character. Its right half
    // becomes the placeholder, the third character takes columns 11 and 12, and x column 13.
    EXPECT_EQ(ScriptCharAt(10, 0), PartialWideCell);
    EXPECT_EQ(ScriptCodePointAt(11, 0), 0x5B57u);
    EXPECT_EQ(ScriptCodePointAt(12, 0), VideoWideTail);
    EXPECT_EQ(ScriptCharAt(13, 0), 'x');
    EXPECT_EQ(BiosReadCursor(0).column, 14);
    // This text is drawn over the one before, so the old wide character's tail in column 12 must
    // go, its code point as well as its cell.
    String255 shortText("\xC3\xA9\xFF");
    EXPECT_THROW(InputLine(10, 0, 0x70, shortText, 4, 255, TextMode::Utf8), ScriptEnded);
    EXPECT_EQ(ScriptCharAt(10, 0), 0x82) << "é has its code page 437 cell";
    EXPECT_EQ(ScriptCharAt(11, 0), 0xFF);
    EXPECT_NE(ScriptAttributeAt(11, 0), 0x70) << "an invalid byte is marked";
    EXPECT_EQ(ScriptRowText(0).substr(12, 2), "  ");
    EXPECT_EQ(ScriptCodePointAt(12, 0), 0u) << "the rest of the field blank";
    EXPECT_EQ(BiosReadCursor(0).column, 12);
}
