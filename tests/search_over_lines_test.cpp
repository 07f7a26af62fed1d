// A search through many lines: the store scans lines lying one after the other
// on the heap as one stretch of memory, so these cases put matches where a
// stretch, a record or a text begins or ends, bytes of the pattern in the
// records between the texts, and lists whose order is not the heap's.
#include "editing/line_search.h"
#include "platform/heap.h"
#include "tests/line_list_helpers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

#define KELVIN "\xE2\x84\xAA" // U+212A, folds to k
#define LONG_S "\xC5\xBF"     // U+017F, folds to s
#define E_ACUTE "\xC3\xA9"    // é

constexpr TextMode Cp437 = TextMode::Cp437, Utf8 = TextMode::Utf8;
constexpr int ListLines = 300; // several stretches of lines

class SearchOverLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMemoryKind(0);
        HeapReset(0);
    }

    // ListLines lines of filler holding none of the bytes the cases look
    // for, with the given lines (0-based) put in; numbered, so that the
    // records' headers hold many different bytes.
    LineHandle ListWith(const std::vector<std::pair<int, std::string>>& placed)
    {
        Lines texts;
        for (int n = 0; n < ListLines; ++n) texts.push_back("filler line " + std::to_string(n) + " of words");
        for (const auto& [at, text] : placed) texts[static_cast<std::size_t>(at)] = text;
        first = MakeList(texts);
        LineRenumber(first);
        return first;
    }

    LineHandle LineAt(int index) const
    {
        LineHandle line = first;
        for (int n = 0; n < index; ++n) line = LineNext(line);
        return line;
    }

    // The 0-based index of a line of the list; -1 for none.
    int IndexOf(LineHandle wanted) const
    {
        int index = 0;
        for (LineHandle line = first; line != 0; line = LineNext(line), ++index)
            if (line == wanted) return index;
        return -1;
    }

    LineHandle first = 0;
};

struct ListCase {
    const char* what;
    TextMode mode;
    bool exact;
    std::vector<std::pair<int, std::string>> placed;
    int fromLine, fromColumn;
    const char* pattern;
    int foundLine; // 0-based; -1: not found
    int column, length;
};

// clang-format off
const ListCase ListCases[] = {
    {"a match opening a line", Cp437, true, {{100, "#@ rest"}}, 0, 1, "#@", 100, 1, 2},
    {"a match closing a line", Cp437, true, {{100, "rest #@"}}, 0, 1, "#@", 100, 6, 2},
    {"a line of just the match", Cp437, true, {{100, "#@"}}, 0, 1, "#@", 100, 1, 2},
    {"the last line of a stretch", Cp437, true, {{63, "x #@"}}, 0, 1, "#@", 63, 3, 2},
    {"the first line of the next", Cp437, true, {{64, "#@ x"}}, 0, 1, "#@", 64, 1, 2},
    {"the last line of the list", Cp437, true, {{ListLines - 1, "end #@"}}, 0, 1, "#@", ListLines - 1, 5, 2},
    {"a pattern cut over two lines is none", Cp437, true, {{10, "ends #"}, {11, "@ starts"}}, 0, 1, "#@", -1, 0, 0},
    {"nor over a stretch's end", Cp437, true, {{63, "ends #"}, {64, "@ starts"}}, 0, 1, "#@", -1, 0, 0},
    {"the first of two", Cp437, true, {{150, "#@"}, {120, "a #@"}}, 0, 1, "#@", 120, 3, 2},
    {"lines before the cursor are not searched", Cp437, true, {{5, "#@"}, {200, "#@"}}, 6, 1, "#@", 200, 1, 2},
    {"the cursor line from its column", Cp437, true, {{50, "#@ #@"}, {200, "#@"}}, 50, 2, "#@", 50, 4, 2},
    {"then the lines after it", Cp437, true, {{50, "#@ #@"}, {200, "#@"}}, 50, 5, "#@", 200, 1, 2},
    {"a rare byte repeated", Cp437, true, {{90, "_#_ _#_"}, {91, "_#__#_"}}, 0, 1, "_#__#_", 91, 1, 6},
    {"a rare byte repeated, apart", Cp437, true, {{90, "#_ _#"}, {91, "#__#"}}, 0, 1, "#__#", 91, 1, 4},
    {"one byte, which the headers hold too", Cp437, true, {{250, "a_b"}}, 0, 1, "_", 250, 2, 1},
    {"one byte, nowhere", Cp437, true, {}, 0, 1, "_", -1, 0, 0},
    {"one byte twice", Cp437, true, {{250, "a__b"}}, 0, 1, "__", 250, 2, 2},
    {"letters fold in a code page 437 window", Cp437, false, {{140, "say #Qz@ now"}}, 0, 1, "#qZ@", 140, 5, 4},
    {"and count when case counts", Cp437, true, {{140, "#QZ@"}, {141, "#qz@"}}, 0, 1, "#qz@", 141, 1, 4},
    {"bytes of 80h and above do not fold", Cp437, false, {{30, "\x8E#"}, {31, "\x84#"}}, 0, 1, "\x84#", 31, 1, 2},
    {"nor do bytes 20h apart above 80h", Cp437, false, {{30, "\xC1#"}, {31, "\xE1#"}, {32, "A#"}}, 0, 1, "a#", 32, 1, 2},
    {"a byte of a UTF-8 sequence in code page 437", Cp437, true, {{70, "caf" E_ACUTE}}, 0, 1, "\xA9", 70, 5, 1},
    {"not a character's end in UTF-8", Utf8, true, {{70, "caf" E_ACUTE}, {80, "\xA9 stray"}}, 0, 1, "\xA9", 80, 1, 1},
    {"UTF-8, case ignored", Utf8, false, {{70, "x #QZ@"}}, 0, 1, "#qz@", 70, 3, 4},
    {"the long s in a later line", Utf8, false, {{60, "Me" LONG_S LONG_S "e_"}}, 0, 1, "messe_", 60, 1, 8},
    {"the Kelvin sign in a later line", Utf8, false, {{60, "1 " KELVIN "m_"}}, 0, 1, "km_", 60, 3, 5},
    {"s or k apart from the rare bytes", Utf8, false, {{60, "a#" LONG_S "_@"}}, 0, 1, "a#s_@", 60, 1, 6},
    {"a character beyond ASCII, case ignored", Utf8, false, {{260, "caf\xC3\x89"}}, 0, 1, "caf" E_ACUTE, 260, 1, 5},
    {"beyond ASCII alone", Utf8, false, {{260, "x\xC3\x89"}}, 0, 1, E_ACUTE, 260, 2, 2},
};
// clang-format on

} // namespace

TEST_F(SearchOverLines, MatchesInListOrderWherever)
{
    for (const ListCase& c : ListCases) {
        HeapReset(0);
        ListWith(c.placed);
        const TextMatch match = FindForward(c.mode, LineAt(c.fromLine), c.fromColumn, c.pattern, c.exact);
        EXPECT_EQ(IndexOf(match.line), c.foundLine) << c.what;
        EXPECT_EQ(match.at.column, c.column) << c.what;
        EXPECT_EQ(match.at.length, c.length) << c.what;
    }
}

// Lines given a text of another size move to records at the heap's end, and
// new lines are made there: the list's order is no longer the heap's.
TEST_F(SearchOverLines, ListOrderWinsOverHeapOrder)
{
    ListWith({{250, "in place #@"}});
    LineHandle moved = LineSetText(LineAt(20), "moved to the heap's end, holding #@ now");
    ASSERT_EQ(IndexOf(moved), 20);
    TextMatch match = FindForward(Cp437, first, 1, "#@", true);
    EXPECT_EQ(IndexOf(match.line), 20);
    match = FindForward(Cp437, LineAt(21), 1, "#@", true);
    EXPECT_EQ(IndexOf(match.line), 250) << "the lines after a moved one are searched too";
    LineCreate(LineAt(101), LineAt(100), "made late, #@");
    match = FindForward(Cp437, LineAt(21), 1, "#@", true);
    EXPECT_EQ(IndexOf(match.line), 101);
}

// A line cut short in place keeps its old bytes in the room after its text.
TEST_F(SearchOverLines, BytesAfterATextAreNotPartOfIt)
{
    ListWith({{40, "abc#@"}});
    ASSERT_EQ(LineSetText(LineAt(40), "abc#"), LineAt(40)) << "rewritten in place";
    EXPECT_EQ(FindForward(Cp437, first, 1, "#@", true).line, 0u);
    EXPECT_EQ(FindForward(Cp437, first, 1, "c#", true).line, LineAt(40));
}

// The scan asks only lines that hold the pair, in list order, and goes on
// after a line that take refuses.
TEST_F(SearchOverLines, ScanAsksLinesHoldingThePairInOrder)
{
    ListWith({{3, "#x@ one"}, {64, "two #x@"}, {65, "#@ no"}, {299, "#x@ three"}});
    struct Seen {
        std::vector<std::string> texts;
        std::size_t accept = 0;
    } seen{{}, 3};
    const LineTaker take = [](void* context, std::string_view text) {
        Seen& s = *static_cast<Seen*>(context);
        s.texts.emplace_back(text);
        return s.texts.size() == s.accept;
    };
    const BytePair pair{'#', '#', '@', '@', 2};
    EXPECT_EQ(IndexOf(LineScanForPair(first, pair, take, &seen)), 299);
    EXPECT_EQ(seen.texts, (std::vector<std::string>{"#x@ one", "two #x@", "#x@ three"}));
    seen = {{}, 9};
    EXPECT_EQ(LineScanForPair(first, pair, take, &seen), 0u);
    EXPECT_EQ(seen.texts.size(), 3u);
}

// Random texts, edits and patterns: the search through the list finds what a
// search of each line in turn finds.
TEST_F(SearchOverLines, AgreesWithASearchOfEachLine)
{
    std::mt19937 random(19);
    const std::vector<std::string> pieces = {"a",    "b",    "A",     "_",        "#",    "S",    "s",    "k",
                                             LONG_S, KELVIN, E_ACUTE, "\xC3\x89", "\x84", "\x8E", "\xC3", " "};
    const auto randomText = [&](std::size_t most) {
        std::string text;
        const std::size_t length = random() % (most + 1);
        while (text.size() < length) text += pieces[random() % pieces.size()];
        return text.substr(0, 255);
    };
    for (int round = 0; round < 40; ++round) {
        HeapReset(0);
        Lines texts;
        for (int n = 0; n < 200; ++n) texts.push_back(randomText(n % 7 == 0 ? 250 : 40));
        first = MakeList(texts);
        for (int edit = 0; edit < 10; ++edit) {
            const int at = static_cast<int>(random() % 200);
            if (edit % 2) LineSetText(LineAt(at), randomText(60));
            else LineCreate(LineNext(LineAt(at)), LineAt(at), randomText(30));
        }
        LineRenumber(first);
        const std::string pattern = randomText(4);
        const TextMode mode = round % 2 ? Utf8 : Cp437;
        const bool exact = round % 4 < 2;
        const int fromLine = static_cast<int>(random() % 50);
        TextMatch expected;
        for (LineHandle line = LineAt(fromLine); line != 0 && expected.line == 0; line = LineNext(line)) {
            const int column = line == LineAt(fromLine) ? 3 : 1;
            const LineMatch match = FindInText(mode, LineTextView(line), column, pattern, exact);
            if (match.column != 0) expected = {line, match};
        }
        const TextMatch match = FindForward(mode, LineAt(fromLine), 3, pattern, exact);
        EXPECT_EQ(IndexOf(match.line), IndexOf(expected.line)) << "round " << round << " pattern " << pattern;
        EXPECT_EQ(match.at.column, expected.at.column) << "round " << round;
        EXPECT_EQ(match.at.length, expected.at.length) << "round " << round;
    }
}
