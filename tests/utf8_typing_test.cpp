// Typing and pasting characters into UTF-8 and code page 437 windows, the whole
// editor on the scripted face: characters arrive as the terminal face delivers
// them, and what counts is the bytes on disk after F2.
#include "tests/editor_session.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr ScriptKey CtrlZ{0x2C1A, keys::Ctrl}, ShiftF2{0x5500, keys::Shift};

struct TypingCase {
    const char* name;
    std::string file;              // a.txt as loaded
    std::vector<ScriptKey> before; // keys before the characters
    std::u32string typed;          // characters typed as text
    std::vector<ScriptKey> after;  // keys after them, before F2
    std::string saved;             // a.txt after F2
    int cursorColumn;              // after the last key
};

const std::string Latin251 = "\xC3\xA9" + std::string(251, 'a'); // 253 bytes
const std::string Latin253 = "\xC3\xA9" + std::string(253, 'a'); // 255 bytes

// clang-format off
const TypingCase TypingCases[] = {
    {"UTF-8 window: each character its UTF-8", "\xC3\xBC\r\n", {keys::End}, U"é€中😀", {},
     "\xC3\xBC\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD\xF0\x9F\x98\x80\r\n", 15},
    {"UTF-8 window: typed before a character", "\xE4\xB8\xAD\r\n", {}, U"é", {}, "\xC3\xA9\xE4\xB8\xAD\r\n", 3},
    {"code page 437 window: its byte, nothing for what it lacks", "abc\r\n", {keys::End}, U"é€", {},
     "abc\x82\r\n", 5},
    {"overwrite over a wide character", "\xE4\xB8\xAD" "x\r\n", {keys::Ins}, U"a", {}, "ax\r\n", 2},
    {"overwrite over e and its combining mark", "e\xCC\x81x\r\n", {keys::Ins}, U"ab", {}, "ab\r\n", 3},
    {"overwrite with a longer character", "a\xC3\xA9\r\n", {keys::Ins}, U"中", {}, "\xE4\xB8\xAD\xC3\xA9\r\n", 4},
    {"a 2-byte character fills the line to 255 bytes", Latin251 + "\r\n", {keys::End}, U"éb", {},
     Latin251 + "\xC3\xA9\r\n", 256},
    {"a 3-byte character over 255 bytes is refused", Latin251 + "\r\n", {keys::End}, U"€é", {},
     Latin251 + "\xC3\xA9\r\n", 256},
    {"overwrite refused when the longer character does not fit", Latin253 + "\r\n", {keys::Ins}, U"€x", {},
     "x" + std::string(253, 'a') + "\r\n", 2},
    {"undo takes back a typed word", "\xC3\xBC\r\n", {keys::End}, U"é€ 中x", {CtrlZ},
     "\xC3\xBC\xC3\xA9\xE2\x82\xAC\r\n", 8},
};
// clang-format on

std::string Typed(const TypingCase& c)
{
    TempDir dir;
    dir.Write("a.txt", c.file);
    ScriptStart(80, 25);
    for (ScriptKey key : c.before) ScriptType(key.word, key.modifiers);
    for (char32_t character : c.typed) ScriptTypeCharacter(character);
    for (ScriptKey key : c.after) ScriptType(key.word, key.modifiers);
    ScriptType(keys::F2.word);
    RunEditor({dir.Path("a.txt")});
    return dir.Read("a.txt");
}

TEST(Utf8Typing, TypedCharactersReachTheDiskAsTheWindowsModeSays)
{
    for (const TypingCase& c : TypingCases) {
        EXPECT_EQ(Typed(c), c.saved) << c.name;
        EXPECT_EQ(Window().cursorColumn, c.cursorColumn) << c.name;
    }
}

struct PasteCase {
    const char* name;
    std::string file;
    std::string saved;
};

// Valid and invalid UTF-8 and a line break, pasted at the end of the line.
const std::string Pasted = "caf\xC3\xA9 \xE2\x82\xAC\r\n\xFF\xC3(";

TEST(Utf8Typing, APasteIsInsertedAsTheTerminalSentItOnlyIntoAUtf8Window)
{
    const PasteCase cases[] = {
        {"UTF-8 window: the bytes as they came", "\xC3\xBC\r\n",
         "\xC3\xBC"
         "caf\xC3\xA9 \xE2\x82\xAC\r\n\xFF\xC3(\r\n"},
        {"code page 437 window: code page 437", "x\r\n",
         "xcaf\x82 ?\r\n?"
         "?(\r\n"},
    };
    for (const PasteCase& c : cases) {
        TempDir dir;
        dir.Write("a.txt", c.file);
        ScriptStart(80, 25);
        ScriptType(keys::End.word);
        ScriptPasteUtf8(Pasted);
        ScriptType(keys::F2.word);
        RunEditor({dir.Path("a.txt")});
        EXPECT_EQ(dir.Read("a.txt"), c.saved) << c.name;
    }
}

// A file name typed into a UTF-8 window's prompt is the UTF-8 bytes typed.
TEST(Utf8Typing, APromptOfAUtf8WindowTakesUtf8Text)
{
    TempDir dir;
    dir.Write("a.txt", "\xC3\xBC\r\n");
    InDirectory inside(dir.Path(""));
    ScriptStart(80, 25);
    ScriptType(ShiftF2.word, ShiftF2.modifiers);
    for (int n = 0; n < 5; ++n) ScriptType(keys::Backspace.word); // "a.txt" offered
    for (char32_t character : std::u32string(U"é€中x.txt")) ScriptTypeCharacter(character);
    ScriptType(keys::Backspace.word);
    ScriptTypeCharacter(U'x');
    ScriptType(keys::Enter.word);
    RunEditor({"a.txt"});
    EXPECT_EQ(dir.Read("\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD"
                       "x.txx"),
              "\xC3\xBC\r\n");
}

} // namespace
