// The frame output replayed through a terminal emulator (libvterm): whatever
// the terminal can do, the screen it ends up with is the intended one, cell by
// cell with its colours, and no sequence it lacks is sent.
#include "platform/bios.h"
#include "platform/cp437.h"
#include "platform/terminal_output.h"
#include "tests/e2e/editor_run.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <functional>

namespace {

// A cell is two bytes, character then attribute, so cell (y, x) starts at byte 2 * (y * Columns +
// x) and a screen takes 320 bytes.
constexpr int Columns = 20, Rows = 8;
using Cells = std::vector<std::uint8_t>;

struct Profile {
    const char* name;
    TerminalAbilities abilities;
    const char* forbidden; // CSI finals it must never get
};

// Abilities not named keep their defaults. The forbidden letters follow from the ones switched
// off: K and J erase, X erases characters, @ and P shift them, L and M insert and delete lines, S
// and T scroll by a count, r sets the scroll region. Change both together.
const Profile Profiles[] = {
    {"xterm", {}, ""},
    {"linux", {.scrollByCount = false}, "ST"},
    {"without bce or line moves",
     {.backgroundErase = false, .eraseCharacters = false, .shiftCharacters = false, .insertDeleteLines = false,
      .scrollByCount = false},
     "KXJ@PLMST"},
    {"without any scrolling",
     {.insertDeleteLines = false, .scrollRegion = false, .scrollByCount = false, .scrollByIndex = false}, "LMSTr"},
};

// A screen of a status row and text rows, the text from line `first` on.
Cells Screen(int first, int typed = 0)
{
    Cells cells;
    for (int y = 0; y < Rows; ++y) {
        // Row y shows line first + y, so neighbouring screens overlap: "int f3(x);" is row 2 of
        // Screen(1) and row 1 of Screen(2). Screen(7) shares one row with Screen(1), "int f8(x);".
        std::string text = y == 0 ? " FILE.C   " + std::to_string(first) : "int f" + std::to_string(first + y) + "(x);";
        if (y == 2) text.insert(0, std::string(typed, 'a'));
        for (int x = 0; x < Columns; ++x) {
            cells.push_back(static_cast<std::uint8_t>(x < static_cast<int>(text.size()) ? text[x] : ' '));
            // The colour depends on the column and not on the text. After one typed letter the 't'
            // of "int" moves from column 2 to column 3 and must change from 0x83 to 0x87, so
            // shifting the row alone gives a wrong colour.
            cells.push_back(y == 0 ? 0x70 : x < 3 ? 0x83 : 0x87);
        }
    }
    return cells;
}

struct Replay {
    VTerm* vt = vterm_new(Rows, Columns);
    VTermScreen* screen;
    Replay()
    {
        vterm_set_utf8(vt, 1);
        screen = vterm_obtain_screen(vt);
        vterm_screen_reset(screen, 1);
    }
    // This also releases the screen, which belongs to the terminal it was obtained from.
    ~Replay() { vterm_free(vt); }
    void Feed(const std::string& bytes) { vterm_input_write(vt, bytes.data(), bytes.size()); }

    // A failed ASSERT leaves only this function: the caller goes on with its remaining checks and
    // steps.
    void ExpectShows(const Cells& cells, const std::string& step)
    {
        for (int y = 0; y < Rows; ++y)
            for (int x = 0; x < Columns; ++x) {
                VTermScreenCell cell;
                vterm_screen_get_cell(screen, {y, x}, &cell);
                std::uint8_t code = cells[2 * (y * Columns + x)], attribute = cells[2 * (y * Columns + x) + 1];
                // A cell never written or erased holds 0 and counts as a blank; its colours are
                // still compared below.
                char32_t shown = cell.chars[0] ? cell.chars[0] : U' ';
                ASSERT_EQ(shown, Cp437ToUnicode(code)) << step << " at " << y << ',' << x;
                ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg) && VTERM_COLOR_IS_INDEXED(&cell.bg)) << step;
                ASSERT_EQ(cell.fg.indexed.idx, e2e::AnsiIndex(attribute & 15)) << step << " at " << y << ',' << x;
                // All four high bits are background colour, none of them blinking: 0x83 is
                // foreground 3 on background 8.
                ASSERT_EQ(cell.bg.indexed.idx, e2e::AnsiIndex(attribute >> 4)) << step << " at " << y << ',' << x;
            }
    }
};

// Collects the byte after the digits and semicolons of each CSI sequence: "ESC[3;4H ESC[K" gives
// "HK". A private sequence such as ESC[?25l gives its '?', which no profile forbids.
std::string Finals(const std::string& output)
{
    std::string finals;
    for (std::size_t at = output.find("\x1b["); at != std::string::npos; at = output.find("\x1b[", at + 1)) {
        std::size_t end = at + 2;
        while (end < output.size() && ((output[end] >= '0' && output[end] <= '9') || output[end] == ';')) ++end;
        // A sequence cut off at the end of the output has no final byte and adds nothing.
        if (end < output.size()) finals += output[end];
    }
    return finals;
}

} // namespace

TEST(TerminalOutputReplay, EveryTerminalEndsWithTheIntendedScreen)
{
    const std::vector<std::pair<const char*, Cells>> steps = {
        {"first frame", Screen(1)},       {"scrolled up a line", Screen(2)}, {"scrolled back", Screen(1)},
        {"a page on", Screen(7)},         {"typed at a line start", Screen(7, 1)},
        {"typed again", Screen(7, 2)},    {"deleted", Screen(7, 1)},         {"back home", Screen(1)},
    };
    for (const Profile& profile : Profiles) {
        Replay terminal;
        // Picture and terminal start together and last through all steps of a profile, so each
        // update builds on what the earlier ones left. A fresh picture per step would leave
        // scrolling and shifting untested.
        TerminalPicture picture;
        picture.abilities = profile.abilities;
        for (const auto& [step, cells] : steps) {
            std::string out;
            AppendCellUpdate(picture, cells.data(), Columns, Rows, {}, out, 2);
            AppendCursorUpdate(picture, CursorLook::Block, 2, 3, 0, out);
            terminal.Feed(out);
            std::string where = std::string(profile.name) + ", " + step;
            terminal.ExpectShows(cells, where);
            VTermPos cursor;
            vterm_state_get_cursorpos(vterm_obtain_state(terminal.vt), &cursor);
            // Row 2 and column 3 packed into one number, which is unambiguous while there are
            // fewer than 100 columns.
            EXPECT_EQ(cursor.row * 100 + cursor.col, 203) << where;
            EXPECT_EQ(Finals(out).find_first_of(profile.forbidden), std::string::npos) << where << ": " << Finals(out);
            // ESC 7 saves the cursor. The literal is split because \x would otherwise take the 7
            // as another hex digit.
            EXPECT_EQ(out.find("\x1b" "7"), std::string::npos) << where;
        }
    }
}

// A terminal larger than the BIOS screen: the cells beyond it are blanks in the
// colour at its edge.
TEST(TerminalOutputReplay, CellsBeyondTheBiosScreenTakeTheColourAtItsEdge)
{
    Cells bios = Screen(1);
    // The data is read as rows of 16 cells, not the 20 that Screen wrote. The fifth and last BIOS
    // row therefore starts at cell 64, column 4 of Screen's row 3, which is why the case at 6,0
    // expects 0x87 and not 0x83.
    Cells shown = CellsOnTerminal(bios.data(), Columns - 4, Rows - 3, Columns, Rows);
    struct Case { int y, x; std::uint8_t character, attribute; };
    for (Case c : {Case{0, 1, 'F', 0x70}, Case{0, 17, ' ', 0x70}, Case{3, 18, ' ', 0x87}, Case{6, 0, ' ', 0x87},
                   Case{7, 19, ' ', 0x87}}) {
        EXPECT_EQ(shown[2 * (c.y * Columns + c.x)], c.character) << c.y << ',' << c.x;
        EXPECT_EQ(shown[2 * (c.y * Columns + c.x) + 1], c.attribute) << c.y << ',' << c.x;
    }
}

namespace {

// Screen with characters beyond code page 437 from line `first` on: a wide
// character and a Cyrillic one on every text row, and `typed` letters before
// row 2's, with the code point plane that goes with it.
struct PlaneScreen {
    Cells cells;
    // One entry per cell; 0 means that the character byte in cells is what shows.
    std::vector<std::uint32_t> plane;
};

PlaneScreen WideScreen(int first, int typed = 0)
{
    PlaneScreen screen{Screen(first), std::vector<std::uint32_t>(Columns * Rows, 0)};
    for (int y = 1; y < Rows; ++y) {
        const int x = y == 2 ? typed : 0;
        // Only the characters are replaced; the attributes from Screen stay.
        for (int i = 0; i < Columns; ++i) screen.cells[2 * (y * Columns + i)] = ' ';
        for (int i = 0; i < x; ++i) screen.cells[2 * (y * Columns + i)] = 'a';
        // The three cells covered by the plane hold the same byte on every text row, so the bytes
        // alone cannot tell one wide character from another.
        for (int i = x; i < x + 3; ++i) screen.cells[2 * (y * Columns + i)] = 0xFE;
        screen.plane[static_cast<std::size_t>(y * Columns + x)] = 0x4E00 + static_cast<std::uint32_t>(first + y);
        screen.plane[static_cast<std::size_t>(y * Columns + x + 1)] = VideoWideTail;
        screen.plane[static_cast<std::size_t>(y * Columns + x + 2)] = 0x0416;
        screen.cells[2 * (y * Columns + x + 3)] = static_cast<std::uint8_t>('0' + (first + y) % 10);
    }
    return screen;
}

// Compares characters only, not colours; a plane entry other than 0 takes precedence over the
// byte.
void ExpectShowsPlane(Replay& terminal, const PlaneScreen& screen, const std::string& step)
{
    for (int y = 0; y < Rows; ++y)
        for (int x = 0; x < Columns; ++x) {
            const std::uint32_t point = screen.plane[static_cast<std::size_t>(y * Columns + x)];
            if (point == VideoWideTail) continue; // the terminal keeps nothing of its own there
            VTermScreenCell cell;
            vterm_screen_get_cell(terminal.screen, {y, x}, &cell);
            char32_t shown = cell.chars[0] ? cell.chars[0] : U' ';
            char32_t wanted = point ? point : Cp437ToUnicode(screen.cells[2 * (y * Columns + x)]);
            ASSERT_EQ(shown, wanted) << step << " at " << y << ',' << x;
        }
}

} // namespace

TEST(TerminalOutputReplay, ScrollsAndShiftsCarryTheCodePointPlane)
{
    // Each typed letter moves the wide character on row 2 by one cell, from columns 0 and 1 to 1
    // and 2, so both halves have to move together; the deletions move it back.
    const std::vector<std::pair<const char*, PlaneScreen>> steps = {
        {"first frame", WideScreen(1)},         {"scrolled up a line", WideScreen(2)},
        {"scrolled back", WideScreen(1)},       {"typed before a wide character", WideScreen(1, 1)},
        {"typed again", WideScreen(1, 2)},      {"deleted", WideScreen(1, 1)},
        {"deleted up to it", WideScreen(1, 0)}, {"a page on", WideScreen(7)},
    };
    for (const Profile& profile : Profiles) {
        Replay terminal;
        TerminalPicture picture;
        picture.abilities = profile.abilities;
        for (const auto& [step, screen] : steps) {
            std::string out;
            AppendCellUpdate(picture, screen.cells.data(), Columns, Rows, {}, out, 2, screen.plane.data());
            AppendCursorUpdate(picture, CursorLook::Block, 2, 3, 0, out);
            terminal.Feed(out);
            ExpectShowsPlane(terminal, screen, std::string(profile.name) + ", " + step);
        }
    }
}
