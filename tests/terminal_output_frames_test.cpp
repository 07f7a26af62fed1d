// The bytes the terminal output sends for thousands of frames made at random
// (tests/random_frames.h), kept as one digest per kind of screen and terminal:
// how the differences are found and the moves and colours written may be
// worked out faster, but what reaches the terminal must stay byte for byte
// the same. A digest that changes names the kind of frames that changed; the
// tests beside this one say whether a change of bytes is right.
#include "tests/random_frames.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace random_frames;

// FNV-1a, 64 bits.
struct Digest {
    std::uint64_t value = 0xCBF29CE484222325u;
    void Add(const std::string& bytes)
    {
        for (unsigned char byte : bytes) value = (value ^ byte) * 0x100000001B3u;
        value = (value ^ 0xFF) * 0x100000001B3u; // where one frame ends
    }
};

struct Kind {
    const char* name;
    int columns, rows;
    bool plane;       // cells of the code point plane
    bool anyTerminal; // terminals lacking abilities, true colour, blinking
    std::uint64_t digest;
};

constexpr int Sequences = 60, FramesPerSequence = 40;

// The rows from the first to the last whose code points differ.
TerminalRows RowsChanged(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after, int columns)
{
    TerminalRows rows{0, 0};
    bool any = false;
    for (std::size_t cell = 0; cell < after.size(); ++cell)
        if (cell >= before.size() || before[cell] != after[cell]) {
            const int row = static_cast<int>(cell) / columns;
            rows = {any ? rows.first : row, row + 1};
            any = true;
        }
    return rows;
}

std::uint64_t DigestOf(const Kind& kind, std::uint64_t seed)
{
    Digest digest;
    for (int sequence = 0; sequence < Sequences; ++sequence) {
        Random random{seed * 1000 + static_cast<std::uint64_t>(sequence)};
        TerminalPicture picture;
        TerminalColours colours;
        if (kind.anyTerminal) {
            picture.abilities = AnyAbilities(random);
            colours = {.trueColour = random.OneIn(3), .blinking = random.OneIn(2)};
        }
        Screen screen = NewScreen(random, kind.columns, kind.rows, kind.plane);
        std::vector<std::uint32_t> lastPoints;
        for (int frame = 0; frame < FramesPerSequence; ++frame) {
            if (random.OneIn(40)) ForgetPicture(picture);
            const int cursorRow = random.Below(kind.rows + 1) - 1;
            std::string out;
            // The display is told which rows' code points changed since the
            // frame before; the bytes must be the same as with all rows.
            AppendCellUpdate(picture, screen.cells.data(), kind.columns, kind.rows, colours, out, cursorRow,
                             kind.plane ? screen.points.data() : nullptr,
                             frame == 0 ? TerminalRows{} : RowsChanged(lastPoints, screen.points, kind.columns));
            lastPoints = screen.points;
            AppendCursorUpdate(picture, CursorLook::TerminalOwn, std::max(cursorRow, 0), random.Below(kind.columns), 0,
                               out);
            digest.Add(out);
            Change(random, screen, kind.plane);
        }
    }
    return digest.value;
}

} // namespace

TEST(TerminalOutputFrames, BytesOfRandomFramesStayTheSame)
{
    const Kind kinds[] = {
        {"80x25 on xterm", 80, 25, false, false, 0x9A156DD1A32D0D56},
        {"80x25 on any terminal", 80, 25, false, true, 0x6A131C7958646046},
        {"9x4 on any terminal", 9, 4, false, true, 0x8999D48BBADCBCFC},
        {"80x25 with plane cells on xterm", 80, 25, true, false, 0x7797F284A5BD5B37},
        {"13x6 with plane cells on any terminal", 13, 6, true, true, 0xD20E6FA5046D3C45},
    };
    std::uint64_t seed = 1;
    for (const Kind& kind : kinds) {
        char shown[19];
        const std::uint64_t digest = DigestOf(kind, seed++);
        std::snprintf(shown, sizeof shown, "0x%016llX", static_cast<unsigned long long>(digest));
        EXPECT_EQ(digest, kind.digest) << kind.name << ": " << shown;
    }
}
