// Round trips over generated texts: any byte file loads and saves back as its
// normal form, and a list saved and loaded again is the same list.
#include "platform/scripted/scripted.h"
#include "tests/line_list_helpers.h"
#include "tests/temp_dir.h"
#include "text/text_file.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The format written out plainly, byte by byte: lines end at LF, CR vanishes,
// TAB becomes tabSize spaces, a line keeps 255 characters, CR LF between lines.
std::string NormalForm(const std::string& bytes, int tabSize)
{
    std::string out;
    std::string line;
    auto endLine = [&] { out += line.substr(0, 255); line.clear(); };
    for (char c : bytes) {
        if (c == '\n') {
            endLine();
            out += "\r\n";
        } else if (c == '\t') {
            line.append(static_cast<std::size_t>(std::max(tabSize, 0)), ' ');
        } else if (c != '\r') {
            line += c;
        }
    }
    endLine();
    return out;
}

// Bytes weighted toward the ones the format treats specially, with long runs
// so that lines pass 255 characters and block boundaries fall anywhere.
std::string RandomBytes(std::mt19937& random, std::size_t size)
{
    static const char specials[] = {'\n', '\r', '\t', '\0', '\x1A', ' ', '\xFF'};
    std::string bytes;
    while (bytes.size() < size) {
        unsigned pick = random() % 16;
        if (pick < 7) bytes += specials[pick];
        else if (pick < 9) bytes.append(random() % 400, static_cast<char>('a' + random() % 26));
        else bytes += static_cast<char>(random() % 256);
    }
    return bytes;
}

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptStart(80, 25);
        SetMemoryKind(0);
    }
    LineHandle Load(const std::string& name, int tabSize)
    {
        std::uint16_t error = 99;
        LineHandle first = LoadTextFile(dir.Path(name), static_cast<std::int16_t>(tabSize), error);
        EXPECT_EQ(error, 0);
        return first;
    }
    void Save(const std::string& name, LineHandle first)
    {
        std::uint16_t error = 99;
        SaveTextFile(dir.Path(name), first, error);
        EXPECT_EQ(error, 0);
    }
    TempDir dir;
};

} // namespace

TEST_F(RoundTrip, AnyBytesSaveBackAsTheirNormalForm)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 60; ++round) {
        std::size_t size = round < 20 ? random() % 64 : random() % 20000;
        int tabSize = static_cast<int>(random() % 11) - 2;
        std::string bytes = RandomBytes(random, size);
        dir.Write("in.txt", bytes);
        LineHandle first = Load("in.txt", tabSize);
        ExpectWellFormed(first);
        Save("out.txt", first);
        ASSERT_EQ(dir.Read("out.txt"), NormalForm(bytes, tabSize)) << "round " << round << ", tabSize " << tabSize;

        LineHandle again = Load("out.txt", tabSize);
        ASSERT_EQ(TextsOf(again), TextsOf(first)) << "round " << round;
        ScriptStart(80, 25);
    }
}

TEST_F(RoundTrip, AListSavedAndLoadedIsTheSameList)
{
    std::mt19937 random(7);
    for (int round = 0; round < 30; ++round) {
        Lines lines;
        for (std::size_t n = 1 + random() % 300; n > 0; --n) {
            std::string text;
            for (std::size_t length = random() % 256; length > 0; --length) {
                char c = static_cast<char>(random() % 256);
                text += (c == '\n' || c == '\r' || c == '\t') ? '.' : c;
            }
            lines.push_back(text);
        }
        Save("list.txt", MakeList(lines));
        ASSERT_EQ(TextsOf(Load("list.txt", 8)), lines) << "round " << round;
        ScriptStart(80, 25);
    }
}
