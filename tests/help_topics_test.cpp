/*
 * Checks the help parser, the built-in help block and the topic list made from it. A block begins
 * with an index of 16-byte entries, each a 12-character name, a position and a level, and the
 * texts follow. ParseHelp turns it into a linked list of topics, closed by a node without text
 * when the index has an end mark. Some tests parse built-in or hand-made bytes directly; those on
 * the topic list and the viewer's space first run the editor's start-up, because they read the
 * global list and its name width.
 */
#include "help/help_block.h"
#include "help/help_topics.h"
#include "platform/scripted/scripted.h"
#include "tests/editor_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct ExpectedTopic {
    const char* name;
    int level;
};
// The order counts: it is compared with the index, with the parsed list and with the rows of the
// topic list.
constexpr ExpectedTopic BuiltInTopics[] = {
    {"ABOUT", 1},    {"INTERNALS", 1}, {"NAVIGATION", 2}, {"CLIPBOARD", 2},   {"SEARCH", 2},      {"FILE", 2},
    {"WINDOW", 2},   {"SYNTAXHL", 1},  {"CMDLINE", 1},    {"EXTMEM", 1},      {"ADDONS", 1},      {"CALCULATOR", 2},
    {"ASCII-TABLE", 2}, {"TETRIS", 2}, {"KEYRATE.COM", 2}, {"LICENSE", 1},
};
constexpr int TopicCount = 16;

// The length of a topic includes the closing NUL, so the string is one shorter. The end mark has
// no text and gives an empty string.
std::string TextOf(const HelpTopic& topic)
{
    if (!topic.text) return {};
    EXPECT_EQ(topic.text[topic.textLength - 1], 0) << "texts end with a NUL";
    return std::string(reinterpret_cast<const char*>(topic.text), static_cast<std::size_t>(topic.textLength - 1));
}

std::vector<const HelpTopic*> Nodes(const HelpTopic* first)
{
    std::vector<const HelpTopic*> nodes;
    for (; first; first = first->next) nodes.push_back(first);
    return nodes;
}

// Parses a copy of exactly these bytes, so that a read past them is caught by
// the sanitizer build.
std::vector<const HelpTopic*> ParseCopy(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint8_t> copy(bytes);
    // The copy is destroyed on return while the callers go on to read the texts, so the topics
    // must not point into the bytes they were parsed from.
    return Nodes(ParseHelp(copy.data(), copy.size()));
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The compiled form of the source "///1ONE", "a", "///2two", "bc", each ended by CR LF.
std::vector<std::uint8_t> WorkedExample()
{
    // The four bytes after a name are the record number, low byte first, the offset in that
    // 128-byte record, and the level. Record 1, offset 7 is byte 135: the text area starts at byte
    // 128 and "///1ONE" takes seven bytes. Offset 0x13 is 19, just behind "///2two".
    std::string block = "ONE         " + std::string("\x01\x00\x07\x01", 4) + "TWO         " +
                        std::string("\x01\x00\x13\x02", 4);
    // Two topics and six fillers make eight entries, which fill the first record exactly.
    for (int i = 0; i < 6; ++i) block += "$           " + std::string(4, '\0');
    block += "///1ONE\r\na\r\n///2two\r\nbc\r\n";
    // The source text is 25 bytes long, so 103 bytes of padding complete the second record.
    block += std::string(103, '\x1A');
    return Bytes(block);
}

class HelpTopics_ : public ::testing::Test {
protected:
    void SetUp() override { ScriptStart(80, 25); }
};

} // namespace

TEST_F(HelpTopics_, BuiltInBlockHasTwentyFourIndexEntries)
{
    // The block consists of whole 128-byte records, and therefore its size has no remainder.
    ASSERT_EQ(BuiltInHelpSize % 128, 0u);
    ASSERT_GT(BuiltInHelpSize, 24u * 16);
    std::string_view block(reinterpret_cast<const char*>(BuiltInHelp), BuiltInHelpSize);
    for (int i = 0; i < TopicCount; ++i) {
        std::string name = std::string(BuiltInTopics[i].name) + std::string(12 - std::strlen(BuiltInTopics[i].name), ' ');
        EXPECT_EQ(block.substr(16 * i, 12), name) << "entry " << i;
    }
    for (int i = TopicCount; i < 24; ++i) {
        EXPECT_EQ(block.substr(16 * i, 16), "$           " + std::string(4, '\0')) << "filler " << i;
    }
    EXPECT_NE(block.substr(24 * 16, 3), "$  ") << "the text follows the 24th entry";
    EXPECT_EQ(block.back(), '\x1A');
}

TEST_F(HelpTopics_, BuiltInTopicsInOrderWithTheirTexts)
{
    std::vector<const HelpTopic*> nodes = Nodes(ParseHelp(BuiltInHelp, BuiltInHelpSize));
    // The index has eight fillers after the topics, but the parser stops at the first, so just one
    // end node appears.
    ASSERT_EQ(nodes.size(), TopicCount + 1u) << "16 topics and the end mark";
    for (int i = 0; i < TopicCount; ++i) {
        const HelpTopic& topic = *nodes[i];
        EXPECT_EQ(TrimmedName(topic).View(), BuiltInTopics[i].name);
        EXPECT_EQ(topic.level, BuiltInTopics[i].level) << BuiltInTopics[i].name;
        std::string text = TextOf(topic);
        EXPECT_EQ(topic.textLength, static_cast<std::int16_t>(text.size() + 1));
        EXPECT_EQ(text.substr(0, 2), "\r\n") << BuiltInTopics[i].name << " starts at its header's line end";
        if (i + 1 < TopicCount) {
            // A text runs up to the position of the next entry, which lies behind that topic's
            // header. The header is thus the tail of the text before it: ABOUT ends with
            // "///1INTERNALS".
            std::string next = "///" + std::to_string(BuiltInTopics[i + 1].level) + BuiltInTopics[i + 1].name;
            ASSERT_GE(text.size(), next.size());
            EXPECT_EQ(text.substr(text.size() - next.size()), next) << BuiltInTopics[i].name;
        } else {
            EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last topic ends with the source's last line end";
        }
    }
    const HelpTopic& end = *nodes.back();
    EXPECT_EQ(TrimmedName(end).View(), "$");
    EXPECT_EQ(end.text, nullptr);
    EXPECT_EQ(end.textLength, 0);
}

// The viewer neither wraps nor scrolls, so every topic must fit the space right
// of the outline on an 80 x 25 screen: rows 4 to 24 from column topicNameWidth + 5.
TEST_F(HelpTopics_, BuiltInTopicsFitTheViewer)
{
    RunEditor({}); // start-up, then the main loop until it waits for a key
    // Read only after start-up has set the width; with 15 it leaves 60 columns.
    const int columns = 80 - (topicNameWidth + 5);
    for (const HelpTopic* topic = HelpTopics; topic && topic->text; topic = topic->next) {
        std::string text = TextOf(*topic);
        std::vector<std::string> lines;
        for (std::size_t start = 0;;) {
            std::size_t end = text.find('\n', start);
            // For the last piece end is npos, and substr then simply takes what is left. The loop
            // must break before start is computed from it.
            std::string line = text.substr(start, end - start);
            std::erase(line, '\r');
            lines.push_back(line);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        if (topic->next && topic->next->text) lines.pop_back(); // the next header, never drawn
        // Rows 4 to 24 make 21 lines. The empty rest of the header line at the start of each text
        // counts as one of them.
        EXPECT_LE(lines.size(), 21u) << TrimmedName(*topic).View();
        for (const std::string& line : lines) {
            // A tilde switches the highlight and takes no column, so it is left out of the width.
            EXPECT_LE(static_cast<int>(line.size() - std::count(line.begin(), line.end(), '~')), columns) << line;
            EXPECT_EQ(std::count(line.begin(), line.end(), '~') % 2, 0) << "unpaired highlight: " << line;
        }
    }
}

TEST_F(HelpTopics_, TopicListIndentsByLevel)
{
    RunEditor({}); // start-up, then the main loop until it waits for a key
    std::string list(reinterpret_cast<const char*>(HelpTopicList));
    std::string expected;
    for (const ExpectedTopic& topic : BuiltInTopics) {
        // Line ends stand between the rows, with none after the last.
        if (!expected.empty()) expected += '\n';
        expected += std::string(2 * topic.level, ' ') + topic.name;
    }
    EXPECT_EQ(list, expected) << "no row for the end mark";
    // Level 2 indents by four blanks, and both names have 11 characters, which gives 15.
    EXPECT_EQ(topicNameWidth, 15) << "\"    ASCII-TABLE\" and \"    KEYRATE.COM\"";
}

TEST_F(HelpTopics_, WorkedExample)
{
    std::vector<const HelpTopic*> nodes = ParseCopy(WorkedExample());
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->record, 1);
    EXPECT_EQ(nodes[0]->offset, 7);
    EXPECT_EQ(TextOf(*nodes[0]), "\r\na\r\n///2two");
    // Twelve characters and the NUL: two for the line end, one for the a, two for its line end and
    // seven for the next header.
    EXPECT_EQ(nodes[0]->textLength, 13);
    EXPECT_EQ(TextOf(*nodes[1]), "\r\nbc\r\n");
    EXPECT_EQ(nodes[1]->level, 2);
    EXPECT_EQ(nodes[2]->text, nullptr);
}

// Blocks that no build makes: the parser stays inside the bytes it is given.
TEST_F(HelpTopics_, DamagedBlocksAreReadWithinTheirSize)
{
    std::vector<std::uint8_t> example = WorkedExample();
    // Every length from nothing to the whole block is tried, so the cut falls inside names,
    // positions and texts in turn.
    for (std::size_t size = 0; size <= example.size(); ++size) {
        std::vector<std::uint8_t> prefix(example.begin(), example.begin() + static_cast<std::ptrdiff_t>(size));
        for (const HelpTopic* node : ParseCopy(prefix)) {
            if (!node->text) continue;
            // The one extra byte is the NUL that the parser adds.
            EXPECT_LE(static_cast<std::size_t>(node->textLength), size + 1) << "prefix " << size;
        }
    }

    // No end mark: every entry is a topic, and the last one's text runs to the end.
    std::vector<std::uint8_t> unended = Bytes("ABC         " + std::string("\x01\x00\x10\x01", 4));
    std::vector<const HelpTopic*> nodes = ParseCopy(unended);
    ASSERT_EQ(nodes.size(), 1u);
    // Record 1, offset 16 is byte 144, far behind the 16 bytes given, so the topic has an empty
    // text.
    EXPECT_EQ(TextOf(*nodes[0]), "");

    // Positions beyond the block and out of order give short texts, not reads past it.
    std::string block = "FAR         " + std::string("\xff\xff\x7f\x01", 4) + "BACK        " +
                        std::string("\x00\x00\x01\x01", 4) + "$           " + std::string(4, '\0') + "text";
    nodes = ParseCopy(Bytes(block));
    ASSERT_EQ(nodes.size(), 3u);
    // FAR starts beyond the 52-byte block, and the next entry's position, byte 1, lies before it,
    // so nothing is left between the two.
    EXPECT_EQ(TextOf(*nodes[0]), "");
    // BACK starts at record 0, offset 1, inside the index itself, so its text includes index
    // bytes.
    EXPECT_EQ(TextOf(*nodes[1]), block.substr(1)) << "the last topic runs to the end of a block without 0x1A";
}
