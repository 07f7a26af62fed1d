// Files of any bytes, UTF-8 or not, load and save back byte for byte whichever
// mode their window reads them in, with and without an edit elsewhere.
#include "tests/editor_session.h"
#include "tests/temp_dir.h"
#include "text/text_mode.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr ScriptKey ModeKey{0x1600, keys::Alt}; // Alt+U

// Lines of valid and invalid UTF-8, CR, CR LF, and characters cut at a
// line's end; no line passes 255 bytes and no TAB is expanded.
std::string RandomUtf8Bytes(std::mt19937& random)
{
    static const std::string pieces[] = {
        "a",
        "caf\xC3\xA9",
        "\xD0\x96\xD0\xB8",
        "\xE4\xB8\xAD\xE6\x96\x87",
        "\xF0\x9F\x98\x80",
        "e\xCC\x81",
        "\r",
        "\x80",
        "\xC0\x80",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\xC3",
        "\xE4\xB8",
        " ",
        "\xEF\xBB\xBF",
    };
    std::string bytes;
    for (int lines = 1 + static_cast<int>(random() % 12); lines > 0; --lines) {
        std::string line;
        for (int n = static_cast<int>(random() % 30); n > 0; --n) line += pieces[random() % std::size(pieces)];
        bytes += line.substr(0, 200) + (random() % 3 ? "\r\n" : "\n");
    }
    return bytes;
}

// What the file holds after a save: LF and CR LF both end a line with CR LF,
// other CRs go.
std::string Saved(const std::string& bytes)
{
    std::string out;
    for (char c : bytes)
        if (c == '\n') out += "\r\n";
        else if (c != '\r') out += c;
    return out;
}

class Utf8RoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptStart(80, 25);
        current = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path(""));
    }
    void TearDown() override { std::filesystem::current_path(current); }
    TempDir dir;
    std::filesystem::path current;
};

TEST_F(Utf8RoundTrip, EveryByteStaysInBothModes)
{
    std::mt19937 random(2026);
    for (int round = 0; round < 40; ++round) {
        const std::string bytes = RandomUtf8Bytes(random) + "END";
        const bool switchMode = round % 2, edit = round % 4 >= 2;
        SCOPED_TRACE("round " + std::to_string(round));
        dir.Write("a.txt", bytes);
        ScriptStart(80, 25);
        if (switchMode) Type({ModeKey});
        Type({keys::CtrlEnd, keys::End});
        if (edit) TypeText("!");
        else Type({keys::Char('!'), keys::Backspace});
        Type({keys::F2});
        RunEditor({"a.txt"});
        const TextMode loaded = TextModeForLoad(Window().loadNotice);
        EXPECT_EQ(Window().textMode == loaded, !switchMode);
        EXPECT_EQ(dir.Read("a.txt"), Saved(bytes) + (edit ? "!" : ""));
    }
}

} // namespace
