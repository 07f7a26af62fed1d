// The scan for a pair of bytes, inline for short texts and by blocks of 64
// places for long ones, each width against a plain loop over the places.
#include "platform/byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::size_t PlainFind(const char* bytes, std::size_t places, const BytePair& pair)
{
    const auto is = [](char byte, char one, char twin) { return byte == one || byte == twin; };
    for (std::size_t i = 0; i < places; ++i)
        if (is(bytes[i], pair.first, pair.firstTwin) &&
            is(bytes[static_cast<std::ptrdiff_t>(i) + pair.distance], pair.second, pair.secondTwin))
            return i;
    return places;
}

// clang-format off
const BytePair Pairs[] = {
    {'#', '#', '@', '@', 2},     // no twins
    {'A', 'a', 'B', 'b', -3},    // letters in either case, the second before the first
    {'_', '_', '_', '_', 0},     // one byte
    {'\xC5', '\xE2', 'x', 'x', 1}, // twins more than one bit apart
    {'\x84', '\x84', 'A', 'a', 5}, // a byte of 80h and above with a letter
};
// clang-format on

} // namespace

TEST(FindBytePair, EveryWidthFindsTheFirstPairAsAPlainLoopDoes)
{
    std::mt19937 random(7);
    const std::string alphabet = "#@AaBb_x\xC5\xE2\x84\xC1\xE1!";
    for (const BytePair& pair : Pairs) {
        const std::size_t margin = static_cast<std::size_t>(pair.distance < 0 ? -pair.distance : pair.distance);
        for (int round = 0; round < 300; ++round) {
            // Mostly bytes that are no part of the pair, so that hits are rare
            // and fall anywhere: in the first block, at block ends, in the tail.
            std::string text(random() % 400 + margin + 1, '.');
            for (std::size_t hits = random() % 4; hits > 0; --hits)
                text[random() % text.size()] = alphabet[random() % alphabet.size()];
            const std::size_t before = pair.distance < 0 ? margin : 0;
            const std::size_t places = text.size() - margin;
            // A pair planted where blocks begin and end, at the last place, or anywhere.
            const std::size_t spots[] = {0, 15, 16, 63, 64, 127, places - 1, random() % places};
            if (const std::size_t at = spots[random() % 8]; round % 2 && at < places) {
                text[before + at] = random() % 2 ? pair.first : pair.firstTwin;
                text[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(before + at) + pair.distance)] =
                    random() % 2 ? pair.second : pair.secondTwin;
            }
            const char* bytes = text.data() + before;
            const std::size_t expected = PlainFind(bytes, places, pair);
            EXPECT_EQ(FindBytePair(bytes, places, pair), expected) << round;
            EXPECT_EQ(FindBytePairInLongText(bytes, places, pair), expected) << round;
            EXPECT_EQ(FindBytePairInLongText(bytes, places, pair, true), expected) << round;
        }
    }
}
