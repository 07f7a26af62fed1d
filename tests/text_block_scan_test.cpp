// The scan of a read block: which bytes the text file reader stops at, across
// the 64-byte words of the scan and at the end of the block.
#include "platform/text_block_scan.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

struct ScanCase {
    const char* name;
    std::string bytes;               // the block; a 0 follows it
    std::vector<std::size_t> marked; // offsets of the bytes marked
    std::uint32_t nuls;
};

std::string At(std::size_t offset, std::string bytes) { return std::string(offset, 'x') + bytes; }

TEST(TextBlockScan, MarksLfTabAndLoneCrAndCountsNuls)
{
    const ScanCase cases[] = {
        {"empty block", "", {}, 0},
        {"LF, TAB, lone CR", "a\nb\tc\rd", {1, 3, 5}, 0},
        {"the CR of a CR LF is left to the LF", "a\r\nb\r\r\n", {2, 4, 6}, 0},
        {"a CR at the end of the block is lone", "ab\r", {2}, 0},
        {"a CR LF across two words", At(63, "\r\n"), {64}, 0},
        {"a lone CR ending a word", At(63, "\rx"), {63}, 0},
        {"NULs are counted, not marked", std::string("a\0b\0\0\n", 6), {5}, 3},
        {"marks in the last word of a full block", At(4094, "\t\n"), {4094, 4095}, 0},
        {"NULs in a partial last word", At(130, std::string("\0\n\0", 3)), {131}, 2},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<char, 4096 + 1> buffer{};
        std::copy(c.bytes.begin(), c.bytes.end(), buffer.begin());
        std::array<std::uint64_t, 4096 / TextScanWordBytes> marks;
        marks.fill(~std::uint64_t(0));
        const std::uint32_t nuls = ScanTextBlock(buffer.data(), c.bytes.size(), marks.data());
        std::vector<std::size_t> marked;
        const std::size_t words = (c.bytes.size() + TextScanWordBytes - 1) / TextScanWordBytes;
        for (std::size_t word = 0; word < words; ++word)
            for (std::size_t bit = 0; bit < TextScanWordBytes; ++bit)
                if (marks[word] >> bit & 1) marked.push_back(word * TextScanWordBytes + bit);
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(nuls, c.nuls);
    }
}

} // namespace
