// The words ZANTH.EXE takes from its PSP command tail.
#include "helpcompiler/dos/command_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The PSP's bytes from offset 80h for a command line's tail: length, characters, CR.
std::array<std::uint8_t, CommandTailBytes> Tail(const std::string& text)
{
    std::array<std::uint8_t, CommandTailBytes> tail{};
    tail[0] = static_cast<std::uint8_t>(text.size());
    for (std::size_t i = 0; i < text.size() && i < CommandTailBytes - 2; ++i) tail[i + 1] = static_cast<std::uint8_t>(text[i]);
    tail[std::min(text.size(), CommandTailBytes - 2) + 1] = '\r';
    return tail;
}

std::vector<std::string> Words(const CommandWords& words)
{
    std::vector<std::string> result;
    for (int i = 0; i < words.count; ++i) result.emplace_back(words.words[static_cast<std::size_t>(i)]);
    EXPECT_EQ(words.words[static_cast<std::size_t>(words.count)], nullptr);
    return result;
}

TEST(CommandTail, SplitsAtBlanks)
{
    const std::string longest = " A.HLP" + std::string(111, ' ') + "B.DAT"; // 122 characters: not cut
    struct Case {
        std::string tail;
        std::vector<std::string> words;
    } cases[] = {
        {"", {"ZANTH"}},
        {"   ", {"ZANTH"}},
        {" IN.HLP OUT.DAT", {"ZANTH", "IN.HLP", "OUT.DAT"}},
        {"\tIN.HLP \t  OUT.DAT  ", {"ZANTH", "IN.HLP", "OUT.DAT"}},
        {" C:\\HELP\\IN.HLP ..\\OUT.DAT X", {"ZANTH", "C:\\HELP\\IN.HLP", "..\\OUT.DAT", "X"}},
        {" \xe9t\xe9.HLP", {"ZANTH", "\xe9t\xe9.HLP"}},
        {longest, {"ZANTH", "A.HLP", "B.DAT"}},
        // 126 characters is all DOS keeps of a longer line: the last word may be
        // cut, so the program gets no parameters and shows its usage.
        {" A.HLP" + std::string(115, ' ') + "B.DAT", {"ZANTH"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        auto tail = Tail(c.tail);
        CommandWords words;
        SplitCommandTail(tail.data(), words);
        EXPECT_EQ(Words(words), c.words);
    }
}

TEST(CommandTail, EndsAtTheCarriageReturn)
{
    auto tail = Tail(" A.HLP B.DAT");
    tail[7] = '\r'; // DOS ends the tail at its CR, whatever the length byte says
    CommandWords words;
    SplitCommandTail(tail.data(), words);
    EXPECT_EQ(Words(words), (std::vector<std::string>{"ZANTH", "A.HLP"}));
}

} // namespace
