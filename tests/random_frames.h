// Sequences of frames for the terminal output, made from a seed: screens of a
// status row and text rows, each frame made from the last one the way the
// editor changes its screen (typing, deleting, scrolling up, down and
// sideways, colour spans, blank rows, single cells, a new screen), with or
// without code point plane cells, on terminals of every ability.
#pragma once

#include "platform/bios.h"
#include "platform/terminal_output.h"

#include <cstdint>
#include <string>
#include <vector>

namespace random_frames {

// SplitMix64: the same numbers from a seed on every host and library.
struct Random {
    std::uint64_t state;
    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    bool OneIn(int n) { return Below(n) == 0; }
};

struct Screen {
    int columns = 0, rows = 0;
    std::vector<std::uint8_t> cells;   // character/attribute pairs
    std::vector<std::uint32_t> points; // the plane; all 0 without one
    std::uint8_t* Cell(int y, int x) { return cells.data() + 2 * (y * columns + x); }
    std::uint32_t& Point(int y, int x) { return points[static_cast<std::size_t>(y * columns + x)]; }
};

// A few characters and colours, so that rows repeat each other's cells as
// text does: shifts and scrolls find their matches, blanks come in runs.
inline std::uint8_t AnyCharacter(Random& random)
{
    static const char Characters[] = "    \0\0abcint(){};=xyz\x1b\xb3\xdb";
    return static_cast<std::uint8_t>(Characters[random.Below(sizeof Characters - 1)]);
}
inline std::uint8_t AnyAttribute(Random& random)
{
    static const std::uint8_t Attributes[] = {0x07, 0x07, 0x07, 0x1E, 0x70, 0x83, 0x87, 0xC2, 0x4F};
    return Attributes[random.Below(sizeof Attributes)];
}

// A plane value: a code point that may be shown, one that may not, a wide
// character with its tail, a cluster; mostly none.
inline void PutAnyPoint(Random& random, Screen& screen, int y, int x)
{
    static const std::uint32_t Marked[] = {U'e', 0x301, 0x302};
    switch (random.Below(8)) {
    case 0: screen.Point(y, x) = 0xE9; break;
    case 1: screen.Point(y, x) = 0x1B; break;
    case 2: screen.Point(y, x) = random.OneIn(2) ? 0x2028u : 0xD800u; break;
    case 3:
        screen.Point(y, x) = 0x4E2D;
        if (x + 1 < screen.columns) screen.Point(y, x + 1) = VideoWideTail;
        break;
    case 4: screen.Point(y, x) = BiosStoreCluster(Marked, 2 + random.Below(2)); break;
    case 5: screen.Point(y, x) = VideoWideTail; break;
    default: screen.Point(y, x) = 0; break;
    }
}

inline void FillRow(Random& random, Screen& screen, int y, bool plane)
{
    const int length = random.Below(screen.columns + 1);
    const std::uint8_t attribute = AnyAttribute(random);
    for (int x = 0; x < screen.columns; ++x) {
        std::uint8_t* cell = screen.Cell(y, x);
        cell[0] = x < length ? AnyCharacter(random) : ' ';
        cell[1] = random.OneIn(6) ? AnyAttribute(random) : attribute;
        screen.Point(y, x) = 0;
        if (plane && x < length && random.OneIn(5)) PutAnyPoint(random, screen, y, x);
    }
}

inline Screen NewScreen(Random& random, int columns, int rows, bool plane)
{
    Screen screen{columns, rows, std::vector<std::uint8_t>(2 * static_cast<std::size_t>(columns) * rows),
                  std::vector<std::uint32_t>(static_cast<std::size_t>(columns) * rows)};
    for (int y = 0; y < rows; ++y) FillRow(random, screen, y, plane);
    return screen;
}

// Row y's cells from x on moved right (by 1) or left (by -1) one cell, the
// cell that comes in filled anew.
inline void ShiftRow(Random& random, Screen& screen, int y, int x, int by, bool plane)
{
    const int last = screen.columns - 1;
    if (by > 0)
        for (int c = last; c > x; --c) {
            screen.Cell(y, c)[0] = screen.Cell(y, c - 1)[0];
            screen.Cell(y, c)[1] = screen.Cell(y, c - 1)[1];
            screen.Point(y, c) = screen.Point(y, c - 1);
        }
    else
        for (int c = x; c < last; ++c) {
            screen.Cell(y, c)[0] = screen.Cell(y, c + 1)[0];
            screen.Cell(y, c)[1] = screen.Cell(y, c + 1)[1];
            screen.Point(y, c) = screen.Point(y, c + 1);
        }
    const int filled = by > 0 ? x : last;
    screen.Cell(y, filled)[0] = by > 0 ? AnyCharacter(random) : ' ';
    screen.Point(y, filled) = 0;
    if (plane && by > 0 && random.OneIn(4)) PutAnyPoint(random, screen, y, filled);
}

// The next frame: one of the changes the editor makes to its screen, now and
// then with the status row changed too.
inline void Change(Random& random, Screen& screen, bool plane)
{
    const int columns = screen.columns, rows = screen.rows;
    const int y = rows > 1 ? 1 + random.Below(rows - 1) : 0, x = random.Below(columns);
    switch (random.Below(10)) {
    case 0: // typing or deleting inside a line
    case 1: ShiftRow(random, screen, y, x, random.OneIn(2) ? 1 : -1, plane); break;
    case 2: // the view scrolled by a line
        if (rows > 2) {
            const bool up = random.OneIn(2);
            for (int r = up ? 1 : rows - 1; up ? r < rows - 1 : r > 1; r += up ? 1 : -1)
                for (int c = 0; c < columns; ++c) {
                    const int from = up ? r + 1 : r - 1;
                    screen.Cell(r, c)[0] = screen.Cell(from, c)[0];
                    screen.Cell(r, c)[1] = screen.Cell(from, c)[1];
                    screen.Point(r, c) = screen.Point(from, c);
                }
            FillRow(random, screen, up ? rows - 1 : 1, plane);
        }
        break;
    case 3: { // the view scrolled sideways
        const int by = random.OneIn(2) ? 1 : -1;
        for (int r = 1; r < rows; ++r) ShiftRow(random, screen, r, 0, by, plane);
        break;
    }
    case 4: { // a span of another colour, as a selection
        const std::uint8_t attribute = AnyAttribute(random);
        for (int c = x; c < columns && c < x + random.Below(30); ++c) screen.Cell(y, c)[1] = attribute;
        break;
    }
    case 5: FillRow(random, screen, y, plane); break;
    case 6: // a row blanked
        for (int c = 0; c < columns; ++c) {
            screen.Cell(y, c)[0] = random.OneIn(2) ? ' ' : 0;
            screen.Point(y, c) = 0;
        }
        break;
    case 7: screen = NewScreen(random, columns, rows, plane); break;
    default: // a cell or two
        for (int n = 1 + random.Below(2); n > 0; --n) {
            const int r = random.Below(rows), c = random.Below(columns);
            screen.Cell(r, c)[0] = AnyCharacter(random);
            if (random.OneIn(3)) screen.Cell(r, c)[1] = AnyAttribute(random);
            if (plane) PutAnyPoint(random, screen, r, c);
        }
        break;
    }
    if (random.OneIn(2)) screen.Cell(0, random.Below(columns))[0] = AnyCharacter(random);
}

// What a terminal may lack, at random.
inline TerminalAbilities AnyAbilities(Random& random)
{
    TerminalAbilities abilities;
    for (bool* ability : {&abilities.backgroundErase, &abilities.eraseCharacters, &abilities.shiftCharacters,
                          &abilities.insertDeleteLines, &abilities.scrollRegion, &abilities.scrollByCount,
                          &abilities.scrollByIndex, &abilities.lateWrap})
        *ability = !random.OneIn(4);
    return abilities;
}

} // namespace random_frames
