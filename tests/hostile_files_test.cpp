// Files no text editor expects are harmless: every byte value, terminal escape
// sequences, a 10 MB line, five million empty lines and NUL bytes open, show each
// byte as its code page 437 glyph (the byte itself in video memory; the terminal
// face draws its glyph), take edits and save back by the text file rules.
#include "tests/editor_session.h"
#include "tests/temp_dir.h"

#include <chrono>

using namespace keys;

namespace {

constexpr ScriptKey AnyKey = keys::Char(' '); // answers a notice

class HostileFile : public ::testing::Test {
protected:
    void SetUp() override { ScriptStart(80, 25); }
    std::string Row(int y, int from, int count)
    {
        std::string cells;
        for (int x = from; x < from + count; ++x) cells += static_cast<char>(ScriptCharAt(x, y));
        return cells;
    }
    TempDir dir;
};

// The bytes 0..255 but LF, CR and TAB, 64 to a line.
std::vector<std::string> EveryByteLines()
{
    std::vector<std::string> lines(1);
    for (int b = 0; b < 256; ++b) {
        if (b == '\n' || b == '\r' || b == '\t') continue;
        if (lines.back().size() == 64) lines.emplace_back();
        lines.back() += static_cast<char>(b);
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines, std::string_view lineEnd)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i + 1 < lines.size() ? std::string(lineEnd) : "");
    return text;
}

} // namespace

TEST_F(HostileFile, EveryByteShowsAsItselfAndSavesBack)
{
    const std::vector<std::string> lines = EveryByteLines();
    dir.Write("bytes.bin", Joined(lines, "\n"));
    Type({AnyKey}); // the NUL byte is told about
    RunEditor({dir.Path("bytes.bin")});
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(Row(1 + static_cast<int>(i), 0, static_cast<int>(lines[i].size())), lines[i]) << "row " << i + 1;

    ScriptStart(80, 25);
    Type({AnyKey, Char('Z'), F2});
    RunEditor({dir.Path("bytes.bin")});
    std::vector<std::string> saved = lines;
    saved[0] = "Z" + saved[0];
    EXPECT_EQ(dir.Read("bytes.bin"), Joined(saved, "\r\n"));
}

TEST_F(HostileFile, EscapeSequencesAreTextNotCommands)
{
    const std::string text = "\x1b[2J\x1b[H\x1b]0;owned\x07\x1b[?1049l\x9b" "31m\x1bP+q\x1b\\";
    dir.Write("escapes.txt", text);
    Type({End, Char('!'), F2});
    RunEditor({dir.Path("escapes.txt")});
    EXPECT_EQ(Row(1, 0, static_cast<int>(text.size())), text);
    EXPECT_EQ(dir.Read("escapes.txt"), text + "!");
}

TEST_F(HostileFile, ATenMegabyteLineOpensAsItsFirst255Characters)
{
    std::string line(10'000'000, 'q');
    for (std::size_t i = 0; i < line.size(); i += 97) line[i] = 'w';
    dir.Write("long.txt", line + "\r\nnext");
    // A full line takes a character in overwrite mode only; the save asks, as the load cut the line.
    Type({AnyKey, Ins, Char('A'), F2, {0x1579}});
    RunEditor({dir.Path("long.txt")});
    EXPECT_EQ(Window().lineCount, 2);
    EXPECT_EQ(dir.Read("long.txt"), "A" + line.substr(1, 254) + "\r\nnext");
}

TEST_F(HostileFile, FiveMillionEmptyLinesOpenEditAndSave)
{
    constexpr std::int32_t Lines = 5'000'000;
    dir.Write("empty.txt", std::string(Lines - 1, '\n'));
    Type({CtrlEnd, Char('e'), CtrlHome, Char('s'), F2});
    RunEditor({dir.Path("empty.txt")});
    EXPECT_EQ(Window().lineCount, Lines);
    EXPECT_NE(ScriptRowText(0).find("1/5000000"), std::string::npos) << ScriptRowText(0);
    std::string expected = "s";
    for (std::int32_t i = 1; i < Lines; ++i) expected += "\r\n";
    EXPECT_EQ(dir.Read("empty.txt"), expected + "e");
}

TEST_F(HostileFile, NulBytesStayInTheTextAndOnDisk)
{
    const std::string text("a\0b\0\0c", 6);
    dir.Write("nul.txt", text);
    Type({AnyKey, End, Char('d'), F2});
    RunEditor({dir.Path("nul.txt")});
    EXPECT_EQ(Row(1, 0, 7), text + "d");
    EXPECT_EQ(dir.Read("nul.txt"), text + "d");
}
