// Text files on disk: what a file loads as, and the bytes a list saves as.
#include "platform/heap.h"
#include "platform/scripted/scripted.h"
#include "tests/line_list_helpers.h"
#include "tests/temp_dir.h"
#include "text/text_file.h"

#include <gtest/gtest.h>

namespace {

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Each test gets its own scripted platform and directory. Load goes from bytes on disk to line
// texts and Save from line texts to bytes, so a test can compare plain values or chain the two.
class TextFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptStart(80, 25);
        SetMemoryKind(0);
    }
    // Fails a test that left a line store error behind even if its texts matched.
    void TearDown() override { EXPECT_EQ(LineStoreTakeError(), 0); }

    Lines Load(const std::string& bytes, std::int16_t tabSize = 8)
    {
        dir.Write("in.txt", bytes);
        // A value other than 0, so the check below also proves that the call sets the error
        // itself.
        std::uint16_t error = 99;
        LineHandle first = LoadTextFile(dir.Path("in.txt"), tabSize, error);
        EXPECT_EQ(error, 0);
        ExpectWellFormed(first);
        return TextsOf(first);
    }
    std::string Save(const Lines& lines)
    {
        std::uint16_t error = 99;
        SaveTextFile(dir.Path("out.txt"), MakeList(lines), error);
        EXPECT_EQ(error, 0);
        return dir.Read("out.txt");
    }

    // Load writes in.txt and Save writes out.txt, so neither disturbs the other's file within a
    // test.
    TempDir dir;
};

} // namespace

TEST_F(TextFile, LoadsLinesAsTheFormatSays)
{
    // A line end at the end of the file opens one more, empty line, and even an empty file has one
    // line. A TAB adds a fixed number of blanks instead of filling up to a tab stop. Whatever
    // passes 255 is dropped up to the next LF: 250 characters and a TAB keep five of the eight
    // blanks and lose "zz". Strings holding a NUL are given with their length, as they would
    // otherwise end there.
    const struct { const char* what; std::string bytes; std::int16_t tabSize; Lines lines; } cases[] = {
        {"empty file", "", 8, {""}},
        {"CR LF", "a\r\nb\r\n", 8, {"a", "b", ""}},
        {"LF", "a\nb", 8, {"a", "b"}},
        {"lone CR vanishes", "a\rb\r\rc\n\r", 8, {"abc", ""}},
        {"TAB is tabSize spaces wherever it is", "ab\tc\t", 8, {"ab" + Repeat(' ', 8) + "c" + Repeat(' ', 8)}},
        {"TAB with tabSize 0", "a\tb", 0, {"ab"}},
        {"TAB with tabSize below 0", "a\t\tb", -3, {"ab"}},
        {"TAB with tabSize 3", "\tx", 3, {"   x"}},
        {"only LFs", "\n\n", 8, {"", "", ""}},
        {"NUL, 0x1A and high bytes are characters", std::string("a\0\x1A\xFF\n", 5), 8,
         {std::string("a\0\x1A\xFF", 4), ""}},
        {"300 characters keep 255", Repeat('x', 300) + "\nnext", 8, {Repeat('x', 255), "next"}},
        {"250 characters and a TAB", Repeat('y', 250) + "\tzz\n", 8, {Repeat('y', 250) + Repeat(' ', 5), ""}},
        {"CR counts nothing toward 255", Repeat('\r', 300) + Repeat('w', 255) + "\r\n", 8, {Repeat('w', 255), ""}},
        {"a long line across blocks", Repeat('q', 5000) + "\r\n" + Repeat('r', 4095) + "\n" + Repeat('s', 10), 8,
         {Repeat('q', 255), Repeat('r', 255), Repeat('s', 10)}},
    };
    for (const auto& c : cases) EXPECT_EQ(Load(c.bytes, c.tabSize), c.lines) << c.what;
}

// A cut at byte 255 that would split a valid UTF-8 character keeps the bytes
// before that character; invalid bytes are cut at 255 as any others.
TEST_F(TextFile, TheCutOfALongLineKeepsWholeUtf8Characters)
{
    // Characters of 2, 3 and 4 bytes. After 253 bytes the 3-byte one would fill bytes 254 to 256
    // and is dropped whole; after 252 it ends at 255 and stays. A TAB counts as its blanks, 246 +
    // 8 = 254, and a CR as nothing, 250 + 4 = 254, so in both cases the 2-byte character no longer
    // fits.
    const std::string e = "\xC3\xA9", han = "\xE4\xB8\xAD", face = "\xF0\x9F\x98\x80";
    const struct {
        const char* what;
        std::string bytes;
        std::string kept;
    } cases[] = {
        {"2 bytes across the cut", Repeat('x', 254) + e + "yz", Repeat('x', 254)},
        {"2 bytes ending at 255", Repeat('x', 253) + e + "yz", Repeat('x', 253) + e},
        {"3 bytes across the cut", Repeat('x', 253) + han + "yz", Repeat('x', 253)},
        {"3 bytes ending at 255", Repeat('x', 252) + han + "yz", Repeat('x', 252) + han},
        {"4 bytes across the cut", Repeat('x', 254) + face, Repeat('x', 254)},
        {"4 bytes from byte 253", Repeat('x', 252) + face, Repeat('x', 252)},
        {"no valid sequence", Repeat('x', 254) + "\xC3\x28z", Repeat('x', 254) + "\xC3"},
        {"a sequence cut by the line end", Repeat('x', 254) + "\xE4\xB8", Repeat('x', 254) + "\xE4"},
        {"a stray continuation byte", Repeat('x', 254) + "\xA9\xA9", Repeat('x', 254) + "\xA9"},
        {"after a TAB", Repeat('y', 246) + "\t" + e + "z", Repeat('y', 246) + Repeat(' ', 8)},
        {"after a CR", Repeat('y', 250) + "\r" + "abcd" + e, Repeat('y', 250) + "abcd"},
    };
    for (const auto& c : cases) {
        // The added line shows that the dropped rest is skipped up to the LF and does not run into
        // the next line.
        EXPECT_EQ(Load(c.bytes + "\nnext"), (Lines{c.kept, "next"})) << c.what;
        // Expected to be 1 in every round, so the count starts anew with each load, and it counts
        // lines, not bytes.
        EXPECT_EQ(LastTextLoadNotes().linesCut, 1) << c.what;
    }
    // The character split between two blocks: its first byte ends the first.
    const std::string acrossBlocks = Repeat('a', 3840) + "\n" + Repeat('x', 254) + e + "\n";
    // The bytes before the character are 3840 + 1 + 254 = 4095, which puts \xC3 at the last offset
    // of a 4096-byte block and \xA9 in the next one.
    EXPECT_EQ(Load(acrossBlocks), (Lines{Repeat('a', 255), Repeat('x', 254), ""}));
    // What was kept saves and loads back unchanged.
    const Lines kept = Load(Repeat('x', 253) + han + "\n" + Repeat('x', 252) + face + "z");
    // The kept lines have 253 and 252 bytes, both within the limit, so the second load cuts
    // nothing.
    EXPECT_EQ(Load(Save(kept)), kept);
}

TEST_F(TextFile, ALineEndSplitAcrossBlocksStillEndsOneLine)
{
    // CR at the last byte of a block and LF at the first of the next.
    std::string bytes = Repeat('a', 4095) + "\r\nb" + "\t" + Repeat('c', 4094) + "\r" + "\ntail";
    // With tabSize 2 the second line starts with b and two blanks, which leaves 252 of the 255
    // places for c.
    EXPECT_EQ(Load(bytes, 2), (Lines{Repeat('a', 255), "b  " + Repeat('c', 252), "tail"}));
}

TEST_F(TextFile, LinesOfManyBlocksArriveInOrder)
{
    std::string bytes;
    Lines lines;
    for (int i = 0; i < 3000; ++i) {
        lines.push_back("line " + std::to_string(i) + Repeat('.', i % 70));
        // Every third line ends in CR LF and the others in LF, so both kinds are mixed within a
        // block.
        bytes += lines.back() + (i % 3 ? "\n" : "\r\n");
    }
    // The last LF above opens this empty line.
    lines.push_back("");
    EXPECT_EQ(Load(bytes), lines);
}

TEST_F(TextFile, SavesLinesWithCrLfBetweenThem)
{
    // CR LF stands between lines and not after the last, so a single empty line is a file of no
    // bytes and two empty lines are one CR LF.
    const struct { Lines lines; std::string bytes; } cases[] = {
        {{""}, ""},
        {{"a", "b", ""}, "a\r\nb\r\n"},
        {{"a", "b"}, "a\r\nb"},
        {{"", ""}, "\r\n"},
        {{std::string("\0\x1A", 2)}, std::string("\0\x1A", 2)},
    };
    for (const auto& c : cases) EXPECT_EQ(Save(c.lines), c.bytes);
}

TEST_F(TextFile, ACrLfFileWithoutTabsOrLongLinesComesBackByteForByte)
{
    // The line of m has exactly 255 characters, the longest that loads uncut, and the last line
    // has no line end, which must not be added.
    std::string bytes = "first\r\n\r\n  indented\r\n" + Repeat('m', 255) + "\r\nlast";
    Lines lines = Load(bytes);
    EXPECT_EQ(Save(lines), bytes);
}

TEST_F(TextFile, ManyBlocksGiveTheSameBytesAsOne)
{
    // Line lengths chosen so block ends fall inside lines, on CR LF pairs and
    // exactly where a line would fill the block.
    for (int length : {0, 1, 253, 254, 255}) {
        Lines lines;
        std::string expected;
        for (int i = 0; i < 100; ++i) {
            // The step of 37 spreads the lengths over 0 to 255: with length 255, the first line
            // has 255 characters and the second (255 + 37) % 256 = 36.
            lines.push_back(Repeat(static_cast<char>('a' + i % 26), (length + i * 37) % 256));
            expected += lines.back() + "\r\n";
        }
        lines.push_back(Repeat('z', length));
        expected += lines.back();
        // Makes sure the text really spans more than two blocks of 4096 bytes; otherwise the
        // comparison would not test the block ends.
        ASSERT_GT(expected.size(), 4096u * 2);
        EXPECT_EQ(Save(lines), expected) << "length " << length;
    }
}

TEST_F(TextFile, SaveReplacesTheWholeOldContents)
{
    // Far longer than the new text, so old bytes left behind would show up after "short".
    dir.Write("out.txt", Repeat('o', 10000));
    EXPECT_EQ(Save({"short"}), "short");
}

TEST_F(TextFile, NamesEndAtTheirFirstNul)
{
    dir.Write("in.txt", "x\ny");
    std::uint16_t error = 99;
    // The explicit length keeps the NUL and "junk" in the name. The file is found only if the name
    // is cut at the NUL.
    std::string name = dir.Path("in.txt") + std::string("\0junk", 5);
    EXPECT_EQ(TextsOf(LoadTextFile(name, 8, error)), (Lines{"x", "y"}));
    EXPECT_EQ(error, 0);
}
