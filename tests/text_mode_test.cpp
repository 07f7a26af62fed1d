// Which text mode a loaded file gets: the UTF-8 check of the bytes read,
// block by block, the locale's code page and the rules that combine them.
#include "platform/dos_code_page.h"
#include "platform/utf8_block_check.h"
#include "tests/editor_session.h"
#include "tests/temp_dir.h"
#include "text/edit_windows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// One input for the UTF-8 check and the three flags it must end with. In the table a byte order
// mark counts as a multi-byte character too, and an invalid byte anywhere leaves multiByte false,
// even after valid characters.
struct CheckCase {
    const char* name;
    std::vector<std::string> blocks; // as the reader gets them
    bool byteOrderMark, multiByte, invalid;
};

std::string Ascii(std::size_t count) { return std::string(count, 'x'); }

// The ways the check can take: the widest vectors the host has, 32 and 16
// bytes at a time, and byte by byte.
struct CheckWay {
    const char* name;
    Utf8Check check;
};
const CheckWay CheckWays[] = {
    {"", {}},
    {", 32 bytes at a time", {.thirtyTwoAtATime = true}},
    {", 16 bytes at a time", {.sixteenAtATime = true}},
    {", byte by byte", {.scalar = true}},
};

TEST(Utf8BlockCheck, FindsWhetherTheBytesAreUtf8)
{
    const CheckCase cases[] = {
        {"empty", {}, false, false, false},
        {"ASCII", {"plain\r\ntext\n"}, false, false, false},
        {"Latin and Cyrillic", {"caf\xC3\xA9 \xD0\x96"}, false, true, false},
        {"CJK", {"\xE4\xB8\xAD\xE6\x96\x87"}, false, true, false},
        {"byte order mark",
         {"\xEF\xBB\xBF"
          "abc"},
         true,
         true,
         false},
        {"byte order mark, then an invalid byte", {"\xEF\xBB\xBF\xFF"}, true, false, true},
        {"Latin-1 byte", {"caf\xE9"}, false, false, true},
        {"overlong C0 80", {"\xC0\x80"}, false, false, true},
        {"surrogate ED A0 80", {"\xED\xA0\x80"}, false, false, true},
        {"above 10FFFFh", {"\xF4\x90\x80\x80"}, false, false, true},
        {"cut by the end of the file", {"a\xE2\x82"}, false, false, true},
        {"cut by a line end", {"\xE2\x82\n\xAC"}, false, false, true},
        {"split between two blocks", {Ascii(4095) + "\xE2", "\x82\xAC"}, false, true, false},
        {"a valid character, then an invalid byte", {"\xC3\xA9", Ascii(40) + "\xFF"}, false, false, true},
        {"cut at the end of a whole chunk", {Ascii(15) + "\xE4", "\xB8"}, false, false, true},
        {"every lead and continuation across chunks",
         {Ascii(14) + "\xF0\x9F", "\x98\x80" + Ascii(13) + "\xE4\xB8", "\xAD"},
         false,
         true,
         false},
        {"a lone lead before ASCII chunks", {Ascii(31) + "\xC3" + Ascii(32)}, false, false, true},
        {"an overlong four-byte form", {"\xF0\x80\x80\x80"}, false, false, true},
        {"F5 and above", {"\xF5\x80\x80\x80"}, false, false, true},
        {"an invalid byte after a long run of ASCII", {Ascii(100) + "\x80" + Ascii(20)}, false, false, true},
        {"a character deep in a block", {Ascii(33) + "\xC4\xBF" + Ascii(60)}, false, true, false},
        {"a mark after the first block is not a byte order mark", {"ab", "\xEF\xBB\xBF"}, false, true, false},
        {"a character across the middle of 32 bytes", {Ascii(15) + "\xE4\xB8\xAD" + Ascii(46)}, false, true, false},
        {"a character across 32-byte chunks", {Ascii(30) + "\xF0\x9F\x98\x80" + Ascii(30)}, false, true, false},
        {"a lone lead at the middle of 32 bytes", {Ascii(15) + "\xC3" + Ascii(48)}, false, false, true},
        {"cut at the end of 32 bytes", {Ascii(31) + "\xE4", "\xB8"}, false, false, true},
        {"a character across 64-byte words", {Ascii(62) + "\xF0\x9F\x98\x80" + Ascii(62)}, false, true, false},
        {"a lone lead ending a word, then a word of ASCII", {Ascii(63) + "\xC3" + Ascii(64)}, false, false, true},
        {"a lead ending a block, then a block of ASCII", {Ascii(63) + "\xE2", Ascii(128)}, false, false, true},
        {"a character across blocks of no whole words",
         {Ascii(100) + "\xE4", "\xB8\xAD" + Ascii(100)},
         false,
         true,
         false},
        {"a character across blocks of whole words",
         {Ascii(4094) + "\xF0\x9F", "\x98\x80" + Ascii(4094)},
         false,
         true,
         false},
        {"a sequence cut by a line end across blocks", {Ascii(4094) + "\xE2\x82", "\r\n\xAC"}, false, false, true},
        {"an invalid byte opening a block", {Ascii(64), "\x80" + Ascii(63)}, false, false, true},
        {"an invalid byte in the second word a block finishes",
         {Ascii(63), Ascii(10) + "\xFF" + Ascii(100)},
         false,
         false,
         true},
        {"a character after a block of one byte", {"a", "\xC3\xA9" + Ascii(70)}, false, true, false},
    };
    for (const CheckCase& c : cases) {
        for (const CheckWay& way : CheckWays) {
            SCOPED_TRACE(std::string(c.name) + way.name);
            Utf8Check check = way.check;
            for (const std::string& block : c.blocks) CheckUtf8Block(check, block.data(), block.size());
            FinishUtf8Check(check);
            EXPECT_EQ(check.byteOrderMark, c.byteOrderMark);
            EXPECT_EQ(check.multiByte, c.multiByte);
            EXPECT_EQ(check.invalid, c.invalid);
        }
    }
}

// Texts of ASCII runs, characters of every length and now and then a byte
// that breaks a sequence, given in blocks of random sizes: every way of the
// check gives the answer of the byte by byte one.
TEST(Utf8BlockCheck, EveryWayAgreesOnRandomTexts)
{
    const std::string pieces[] = {Ascii(1), Ascii(40), "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xED\x9F\xBF"};
    const std::string breakers[] = {"\x80", "\xC3", "\xE4\xB8", "\xED\xA0", "\xF4\x90", "\xC0"};
    std::mt19937 random(20);
    for (int text = 0; text < 400; ++text) {
        std::string bytes;
        while (bytes.size() < 300) bytes += pieces[random() % std::size(pieces)];
        if (text % 2) bytes.insert(random() % bytes.size(), breakers[random() % std::size(breakers)]);
        std::vector<std::size_t> cuts;
        for (std::size_t at = 0; at < bytes.size(); at += 1 + random() % 70) cuts.push_back(at);
        cuts.push_back(bytes.size());
        bool expected[2] = {};
        for (const CheckWay& way : {CheckWays[3], CheckWays[0], CheckWays[1], CheckWays[2]}) {
            Utf8Check check = way.check;
            for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
                CheckUtf8Block(check, bytes.data() + cuts[i], cuts[i + 1] - cuts[i]);
            FinishUtf8Check(check);
            if (way.check.scalar) {
                expected[0] = check.multiByte;
                expected[1] = check.invalid;
            }
            ASSERT_EQ(check.multiByte, expected[0]) << text << way.name;
            ASSERT_EQ(check.invalid, expected[1]) << text << way.name;
        }
    }
}

TEST(DosCodePage, TheLocaleNamesTheCodePage)
{
    // The character set in the name decides, written as "UTF-8" or "utf8", with or without a
    // language before it and a modifier such as "@euro" after it. Every other name here gives 437,
    // including those that state a different character set.
    const std::pair<const char*, std::uint16_t> cases[] = {
        {"en_GB.UTF-8", CodePageUtf8},
        {"C.utf8", CodePageUtf8},
        {"de_DE.UTF-8@euro", CodePageUtf8},
        {"UTF-8", CodePageUtf8},
        {"C", CodePage437},
        {"POSIX", CodePage437},
        {"en_US.ISO-8859-1", CodePage437},
        {"ru_RU.KOI8-R", CodePage437},
        {"", CodePage437},
    };
    for (const auto& [locale, codePage] : cases) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(CodePageForLocale(locale), codePage);
    }
}

// One file, the code page in force and the mode its window must get.
struct ModeCase {
    const char* name;
    const char* bytes; // nullptr: no such file
    std::uint16_t codePage;
    TextMode mode;
};

TEST(TextMode, ALoadedWindowTakesTheModeItsBytesAndTheLocaleGive)
{
    // The rows show the order of the rules. A byte order mark gives UTF-8 even when invalid bytes
    // follow; without one, an invalid byte gives 437 even in a UTF-8 locale. Valid multi-byte
    // characters give UTF-8 even in a C locale. Bytes that decide nothing, as in ASCII, empty and
    // missing files, leave the choice to the locale.
    const ModeCase cases[] = {
        {"UTF-8 text", "\xD0\x9F\xD1\x80\xD0\xB8\n", CodePage437, TextMode::Utf8},
        {"byte order mark", "\xEF\xBB\xBFhi", CodePage437, TextMode::Utf8},
        {"byte order mark before invalid bytes", "\xEF\xBB\xBF\xFF", CodePage437, TextMode::Utf8},
        {"code page 437 box drawing", "\xC9\xCD\xBB\n", CodePageUtf8, TextMode::Cp437},
        {"valid UTF-8 and an invalid byte", "\xC3\xA9\x80", CodePageUtf8, TextMode::Cp437},
        {"ASCII in a C locale", "plain\n", CodePage437, TextMode::Cp437},
        {"ASCII in a UTF-8 locale", "plain\n", CodePageUtf8, TextMode::Utf8},
        {"empty file in a UTF-8 locale", "", CodePageUtf8, TextMode::Utf8},
        {"missing file in a UTF-8 locale", nullptr, CodePageUtf8, TextMode::Utf8},
        {"missing file in a C locale", nullptr, CodePage437, TextMode::Cp437},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptStart(80, 25);
        // Has to be in place before the window is opened, since the locale's code page is one of
        // the two things that decide its mode.
        DosSetActiveCodePage(c.codePage);
        TempDir dir;
        // Without bytes no file is written, so the editor is asked to open a name that does not
        // exist and must still show a window with a mode.
        if (c.bytes) dir.Write("in.txt", c.bytes);
        RunEditor({});
        std::uint16_t error = 0;
        OpenFileWindow(editor, dir.Path("in.txt"), error);
        EXPECT_EQ(Window().textMode, c.mode);
    }
}

// The reader takes a file in blocks of 4096 bytes: a character across two of
// them is one character, a sequence a line end cuts there is none.
TEST(TextMode, ACharacterAcrossTheReadersBlocksIsOne)
{
    const std::pair<std::string, TextMode> cases[] = {
        {Ascii(4095) + "\xE2\x82\xAC\r\n", TextMode::Utf8},
        {Ascii(4094) + "\xE2\x82\r\n\xAC", TextMode::Cp437},
        {Ascii(4093) + "\r\n\xD0\x96" + Ascii(8190) + "\xF0\x9F\x98\x80", TextMode::Utf8},
    };
    for (const auto& [bytes, mode] : cases) {
        SCOPED_TRACE(bytes.size());
        ScriptStart(80, 25);
        DosSetActiveCodePage(CodePage437);
        TempDir dir;
        dir.Write("in.txt", bytes);
        RunEditor({});
        std::uint16_t error = 0;
        OpenFileWindow(editor, dir.Path("in.txt"), error);
        EXPECT_EQ(Window().textMode, mode);
    }
}

// A new window has no bytes to judge, so the code page alone decides.
TEST(TextMode, ANewWindowFollowsTheLocale)
{
    for (std::uint16_t codePage : {CodePage437, CodePageUtf8}) {
        ScriptStart(80, 25);
        DosSetActiveCodePage(codePage);
        RunEditor({});
        NewFileWindow(editor, "NONAME.TXT");
        EXPECT_EQ(Window().textMode, codePage == CodePageUtf8 ? TextMode::Utf8 : TextMode::Cp437);
    }
}

} // namespace
