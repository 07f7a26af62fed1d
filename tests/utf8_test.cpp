// UTF-8 in a line of bytes: strict decoding, encoding, cell widths from the
// generated tables, case folding, and cursor steps over whole characters.
#include "platform/cp437.h"
#include "text/unicode_tables.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the functions that read, write, measure and step through UTF-8 in a line of bytes, which
// may hold invalid sequences. Tables of hand-picked cases pin down the decoder, widths, case
// folding and cursor stops, with a trace naming the case that fails. Loops over whole ranges of
// input then compare the faster lookups with a plain reference: the terminal input's decoder, a
// walk over the width ranges, or a step written out from the strict decoder. The tests share no
// state, and the random one uses a fixed seed, so a failure comes back on the next run.
struct DecodeCase {
    const char* name;
    std::string line;
    std::size_t at;
    std::uint32_t codePoint;
    std::uint8_t length;
    bool valid;
};

TEST(Utf8, DecodesStrictly)
{
    // An invalid sequence yields its first byte as the code point with length 1, so a caller moves
    // on by one byte and decodes the rest afresh: in E2 82 x only E2 is taken. Length 0 is kept
    // for the end of the line. For a valid pair such as C4 BF the payload bits join as 4 * 64 + 63
    // = 13Fh.
    const DecodeCase cases[] = {
        {"ASCII", "a", 0, 'a', 1, true},
        {"two bytes", "\xC4\xBF", 0, 0x13F, 2, true},
        {"byte order mark", "\xEF\xBB\xBFx", 0, 0xFEFF, 3, true},
        {"four bytes, the last code point", "\xF4\x8F\xBF\xBF", 0, 0x10FFFF, 4, true},
        {"overlong C0 80", "\xC0\x80", 0, 0xC0, 1, false},
        {"overlong E0 80 80", "\xE0\x80\x80", 0, 0xE0, 1, false},
        {"surrogate ED A0 80", "\xED\xA0\x80", 0, 0xED, 1, false},
        {"above 10FFFFh", "\xF4\x90\x80\x80", 0, 0xF4, 1, false},
        {"stray continuation byte", "\x80", 0, 0x80, 1, false},
        {"sequence cut at the line end", "ab\xE2\x82", 2, 0xE2, 1, false},
        {"sequence cut by an ASCII byte", "\xE2\x82x", 0, 0xE2, 1, false},
        {"past the end", "a", 1, 0, 0, false},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Utf8Character character = DecodeUtf8(c.line, c.at);
        EXPECT_EQ(character.codePoint, c.codePoint);
        EXPECT_EQ(character.length, c.length);
        EXPECT_EQ(character.valid, c.valid);
    }
}

TEST(Utf8, EncodesWhatItDecodes)
{
    // The values sit at the edges of each encoded length: one byte up to 7Fh, two up to 7FFh,
    // three up to FFFFh, four up to 10FFFFh.
    for (std::uint32_t codePoint : {0x41u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
        SCOPED_TRACE(codePoint);
        char bytes[4];
        const std::size_t length = EncodeUtf8(codePoint, bytes);
        // The length must go along, since a four-byte character fills the buffer and leaves no
        // room for a terminating zero.
        const Utf8Character character = DecodeUtf8(std::string_view(bytes, length), 0);
        EXPECT_TRUE(character.valid);
        EXPECT_EQ(character.codePoint, codePoint);
        EXPECT_EQ(character.length, length);
    }
    char bytes[4];
    // A surrogate and a value above 10FFFFh have no UTF-8 form, which the encoder reports as
    // length 0.
    EXPECT_EQ(EncodeUtf8(0xD800, bytes), 0u);
    EXPECT_EQ(EncodeUtf8(0x110000, bytes), 0u);
}

// A line's decoder takes the short characters itself: for every one- and
// two-byte sequence, and every byte alone at the end of a line, it gives what
// the terminal input's strict decoder gives.
TEST(Utf8, ShortSequencesDecodeAsTheTerminalInputDoes)
{
    // Counts mismatches so that both loops stop after five, instead of flooding the log when one
    // mistake affects thousands of pairs.
    int wrong = 0;
    for (int first = 0; first < 256 && wrong < 5; ++first)
        for (int second = -1; second < 256 && wrong < 5; ++second) {
            std::string line(1, static_cast<char>(first));
            // A second of -1 stands for no second byte, which leaves the first alone at the line's
            // end.
            if (second >= 0) line += static_cast<char>(second);
            std::size_t next = 0;
            char32_t codePoint = 0;
            // The three-argument overload is the terminal input's decoder. It advances next from
            // 0, so after a success next is also the character's length: C3 A9 gives E9h and 2.
            const bool valid = ::DecodeUtf8(line, next, codePoint);
            const Utf8Character got = DecodeUtf8(line, 0);
            const Utf8Character expected = valid ? Utf8Character{codePoint, static_cast<std::uint8_t>(next), true}
                                                 : Utf8Character{static_cast<unsigned char>(line[0]), 1, false};
            if (got.codePoint == expected.codePoint && got.length == expected.length && got.valid == expected.valid)
                continue;
            // The length is cast to int because a stream would print a std::uint8_t as a
            // character. With hex output a missing second byte shows as ffffffff.
            ADD_FAILURE() << std::hex << "bytes " << first << ' ' << second << ": U+" << got.codePoint << " of "
                          << int(got.length) << (got.valid ? " valid" : " invalid");
            ++wrong;
        }
}

struct WidthCase {
    const char* name;
    std::string character;
    int cells;
};

TEST(Utf8, CellWidths)
{
    const WidthCase cases[] = {
        {"ASCII", "a", 1},
        {"Latin-1", "\xC3\xA9", 1},
        {"Cyrillic", "\xD0\x96", 1},
        {"combining acute accent", "\xCC\x81", 0},
        {"zero width joiner", "\xE2\x80\x8D", 0},
        {"variation selector 16", "\xEF\xB8\x8F", 0},
        {"soft hyphen stays visible", "\xC2\xAD", 1},
        {"CJK ideograph", "\xE4\xB8\xAD", 2},
        {"unassigned CJK ideograph", "\xE9\xBF\xBF", 2},
        {"fullwidth A", "\xEF\xBC\xA1", 2},
        {"Hangul syllable", "\xEA\xB0\x80", 2},
        {"emoji", "\xF0\x9F\x98\x80", 2},
        {"invalid byte", "\xFF", 1},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8CellWidth(DecodeUtf8(c.character, 0)), c.cells);
    }
}

// The width of a code point as the generated ranges give it, by walking them.
int WidthByWalkingRanges(std::uint32_t codePoint)
{
    // Zero width is looked up first, so it would win over wide for a code point in both tables.
    // Both ends of a range belong to it.
    for (std::size_t i = 0; i < ZeroWidthRangeCount; ++i)
        if (codePoint >= ZeroWidthRanges[i].first && codePoint <= ZeroWidthRanges[i].last) return 0;
    for (std::size_t i = 0; i < WideRangeCount; ++i)
        if (codePoint >= WideRanges[i].first && codePoint <= WideRanges[i].last) return 2;
    return 1;
}

// Widths are looked up by blocks of code points made from the ranges: every
// code point, at the edges of every block and range, takes what the ranges say.
TEST(Utf8, EveryCodePointTakesTheWidthOfItsRange)
{
    int wrong = 0;
    // The loop runs one past the last code point, so the lookup must also cope with a value beyond
    // its range. Surrogates are included as well.
    for (std::uint32_t codePoint = 0; codePoint <= MaxCodePoint + 1 && wrong < 5; ++codePoint) {
        const int expected = WidthByWalkingRanges(codePoint);
        if (CharacterWidth(codePoint) == expected) continue;
        ADD_FAILURE() << std::hex << "U+" << codePoint << " takes " << CharacterWidth(codePoint) << ", not "
                      << expected;
        ++wrong;
    }
}

// Stepping looks at the byte after a character to see whether a mark joins
// it: every two-byte character after a letter joins it exactly when it takes
// no cell, and after a zero width joiner always.
TEST(Utf8, TwoByteCharactersJoinAsTheirWidthSays)
{
    for (std::uint32_t codePoint = 0x80; codePoint < 0x800; ++codePoint) {
        char bytes[4];
        // The string copies the bytes only after both arguments are evaluated, so EncodeUtf8 has
        // already filled the buffer.
        const std::string following(bytes, EncodeUtf8(codePoint, bytes));
        const bool mark = CharacterWidth(codePoint) == 0;
        SCOPED_TRACE(codePoint);
        // A mark such as U+0301 takes the step past the letter and its own two bytes, to 3; a
        // letter such as U+00E9 leaves it at 1. The closing b keeps the line's end from deciding
        // the result.
        EXPECT_EQ(NextCharacterStart("a" + following + "b", 0), mark ? 3u : 1u);
        // The joiner is three bytes and takes in the next character whatever its width, giving 3 +
        // 2 = 5. It does not reach on to the b.
        EXPECT_EQ(NextCharacterStart("\xE2\x80\x8D" + following + "b", 0), 5u);
    }
}

TEST(Utf8, SimpleCaseFolding)
{
    // Folding maps one code point to one, so sharp s (DFh) stays as it is rather than becoming two
    // letters, and both capital and final sigma become 3C3h. The encoded length can change: 17Fh
    // takes two bytes, its fold s only one.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {'A', 'a'},     {'z', 'z'},     {0xC9, 0xE9},   {0xDF, 0xDF},     {0x100, 0x101}, {0x101, 0x101},
        {0x178, 0xFF},  {0x17F, 's'},   {0x391, 0x3B1}, {0x3A3, 0x3C3},   {0x3C2, 0x3C3}, {0x410, 0x430},
        {0x401, 0x451}, {0x460, 0x461}, {0x1E9E, 0xDF}, {0x4E2D, 0x4E2D},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(from);
        EXPECT_EQ(SimpleCaseFold(from), to);
    }
}

struct StepCase {
    const char* name;
    std::string line;
    std::vector<std::size_t> starts; // every cursor stop, the end of the line included
};

TEST(Utf8, CursorStepsOverWholeCharacters)
{
    // The ZWJ case spans 4 + 3 + 4 = 11 bytes before its next stop. Some literals are split
    // because a hex escape would otherwise swallow a following a as another digit.
    const StepCase cases[] = {
        {"ASCII", "ab", {0, 1, 2}},
        {"two-byte letters", "\xC3\xA9\xD0\x96", {0, 2, 4}},
        {"combining marks stay with their base", "e\xCC\x81\xCC\xA3x", {0, 5, 6}},
        {"a mark at the line start is a stop of its own",
         "\xCC\x81"
         "a",
         {0, 2, 3}},
        {"wide characters", "\xE4\xB8\xAD\xE6\x96\x87", {0, 3, 6}},
        {"an emoji ZWJ sequence is one step", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9!", {0, 11, 12}},
        {"emoji with variation selector",
         "\xE2\x9D\xA4\xEF\xB8\x8F"
         "a",
         {0, 6, 7}},
        {"invalid bytes are one step each", "\xC0\x80\xE2\x82", {0, 1, 2, 3, 4}},
        {"a valid character after stray continuations", "\x80\x80\xC3\xA9", {0, 1, 2, 4}},
        {"a mark joins the invalid byte before it", "\xFF\xCC\x81", {0, 3}},
        {"a joiner does not join an invalid byte after it", "a\xE2\x80\x8D\xFF", {0, 4, 5}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::size_t> forward{0};
        while (forward.back() < c.line.size()) forward.push_back(NextCharacterStart(c.line, forward.back()));
        EXPECT_EQ(forward, c.starts);
        // Walks back from the end and inserts at the front, so the stops come out ascending and
        // the same list serves both directions.
        std::vector<std::size_t> backward{c.line.size()};
        while (backward.front() > 0)
            backward.insert(backward.begin(), PreviousCharacterStart(c.line, backward.front()));
        EXPECT_EQ(backward, c.starts);
    }
}

// The step as the rule says, one character at a time from the strict
// decoder: what the quick ways of StepAt must agree with.
Utf8Step StepByTheRule(std::string_view line, std::size_t at)
{
    // At or past the end the step stays at the line's size and takes no cells.
    if (at >= line.size()) return {line.size(), 0};
    const Utf8Character first = DecodeUtf8(line, at);
    Utf8Character character = first;
    std::size_t next = at + first.length;
    int cells = Utf8CellWidth(first);
    // Decoding at the line's end gives length 0, which ends the loop. Moving character along each
    // time matters, because a joiner acts only on the character directly after it.
    for (Utf8Character following; (following = DecodeUtf8(line, next)).length != 0; character = following) {
        // Invalid bytes never join what precedes them, not even after a joiner.
        const bool mark = following.valid && Utf8CellWidth(following) == 0;
        const bool joined = character.valid && character.codePoint == ZeroWidthJoiner && following.valid;
        if (!mark && !joined) break;
        next += following.length;
        // Widths add up over the whole step, so two wide emoji with a joiner between them count 2
        // + 0 + 2 = 4 cells.
        cells += Utf8CellWidth(following);
    }
    return {next, cells, first};
}

// Random lines of the characters that take the quick ways and of those that
// must not: each offset's step is the rule's.
TEST(Utf8, QuickStepsAreTheRulesSteps)
{
    // The pieces include neighbours on either side of a boundary, such as U+02FF just below the
    // combining marks and U+036F, the last of that block. Cut sequences can also combine with the
    // piece after them: C3 followed by 80 becomes the valid U+00C0.
    const char* const pieces[] = {"a",
                                  " ",
                                  "\xC3\xA9",
                                  "\xC6\x92",
                                  "\xCB\xBF",
                                  "\xCC\x81",
                                  "\xCD\xAF",
                                  "\xD0\x96",
                                  "\xD2\x83",
                                  "\xD7\x90",
                                  "\xC2\x9B",
                                  "\xC2\xA0",
                                  "\xE4\xB8\xAD",
                                  "\xE3\x82\x99",
                                  "\xE2\x80\x8D",
                                  "\xEF\xB8\x8F",
                                  "\xED\xA0\x80",
                                  "\xE0\x80\xAF",
                                  "\xF0\x9F\x91\xA9",
                                  "\x80",
                                  "\xFF",
                                  "\xC3",
                                  "\xE4\xB8"};
    // The seed must not be zero, since shifts and exclusive ors would then yield zero forever.
    std::uint64_t state = 88172645463325252u;
    const auto next = [&] { return state ^= state << 13, state ^= state >> 7, state ^= state << 17; };
    for (int round = 0; round < 3000; ++round) {
        std::string line;
        // Zero to eleven pieces, so an empty line comes up too and is tested at offset 0 alone.
        for (int n = static_cast<int>(next() % 12); n > 0; --n) line += pieces[next() % std::size(pieces)];
        // Offsets inside a character count as well: there the step starts on a continuation byte,
        // which decodes as invalid. The last offset is the line's end.
        for (std::size_t at = 0; at <= line.size(); ++at) {
            const Utf8Step quick = StepAt(line, at), rule = StepByTheRule(line, at);
            SCOPED_TRACE(testing::Message() << "round " << round << " offset " << at);
            // An assertion ends the test at the first difference, and the trace gives the round
            // and offset needed to find the line again.
            ASSERT_EQ(quick.next, rule.next);
            ASSERT_EQ(quick.cells, rule.cells);
            ASSERT_EQ(quick.first.codePoint, rule.first.codePoint);
            ASSERT_EQ(quick.first.length, rule.first.length);
            ASSERT_EQ(quick.first.valid, rule.first.valid);
        }
    }
}

} // namespace
