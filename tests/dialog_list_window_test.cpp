/*
 * Runs ListWindow with scripted keys over a text whose rows are separated by newlines. The
 * selected row goes in and comes back through a reference, while the return value is the key that
 * ended the list. Movement keys are handled inside the call, and other keys end it. The tests look
 * at the display for what was drawn and at ShadowScreen for what was restored, since the two
 * differ after the call.
 */
#include "dialogs/list_window.h"

#include "console/text_screen.h"
#include "platform/bios.h"
#include "platform/scripted/scripted.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t KeyPgUp = 0x4900, KeyPgDn = 0x5100;
constexpr std::uint16_t KeySpace = 0x3920;
// The word carries the character '8', yet it moves up like the arrow: movement goes by the scan
// code in the high byte.
constexpr std::uint16_t KeyKeypad8 = 0x4838; // Num Lock on
constexpr std::uint16_t KeyCtrlUp = 0x8D00, KeyAltX = 0x2D00;

constexpr std::uint8_t Normal = 0x70, Selected = 0x0F;

void StartScreen()
{
    ScriptStart(80, 25);
    InitScreen();
}

// Newlines stand between the rows and not after the last, so the text holds exactly count rows.
std::string Rows(int count)
{
    std::string items;
    for (int i = 0; i < count; ++i) items += (i ? "\n" : "") + std::string("row ") + std::to_string(i);
    return items;
}

// The pointer borrows the string's own buffer, so the string must outlive the ListWindow call. A
// temporary passed to RunList does, as it lasts to the end of the full expression.
const std::uint8_t* Items(const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.c_str()); }

// The window list's placement: frame at 1,2, 32 by 16, so W = 30 and H = 14.
std::uint16_t RunList(const std::string& items, std::int16_t& selected)
{
    return ListWindow(1, 2, 32, 16, Normal, Selected, Items(items), selected);
}

// Inner row i of the window list as the display shows it.
std::string InnerRow(int i) { return ScriptRowText(3 + i).substr(2, 30); }

struct MoveCase {
    std::int16_t from;
    std::vector<std::uint16_t> keys; // movement keys, then Esc ends the list
    std::int16_t to;
};

} // namespace

// A page is the 14 inner rows, and moves stop at the first and last row instead of wrapping: from
// 14, PgDn would reach 28 and stops at 19; from 13, PgUp stops at 0.
TEST(ListWindow, MovementKeys)
{
    const std::string twenty = Rows(20);
    const MoveCase cases[] = {
        {0, {KeyPgDn}, 14}, {14, {KeyPgDn}, 19}, {19, {KeyPgUp}, 5}, {5, {KeyPgUp}, 0},
        {0, {KeyUp}, 0},    {19, {KeyDown}, 19}, {3, {KeyDown, KeyDown, KeyUp}, 4},
        {7, {KeyEnd}, 19},  {7, {KeyHome}, 0},   {7, {KeyKeypad8}, 6},
        {4, {KeyPgDn}, 18}, {5, {KeyPgDn}, 19},  {13, {KeyPgUp}, 0}, {14, {KeyPgUp}, 0},
    };
    for (const MoveCase& c : cases) {
        StartScreen();
        for (std::uint16_t key : c.keys) ScriptType(key);
        ScriptType(KeyEsc);
        std::int16_t selected = c.from;
        EXPECT_EQ(RunList(twenty, selected), KeyEsc) << "from " << c.from;
        EXPECT_EQ(selected, c.to) << "from " << c.from;
        EXPECT_EQ(ScriptKeysLeft(), 0u);
    }
}

TEST(ListWindow, AnyOtherKeyEndsItAndIsReturned)
{
    const std::string items = Rows(5);
    for (std::uint16_t key : {KeyEnter, KeySpace, KeyEsc, std::uint16_t(0x0E08), std::uint16_t(0x3B00)}) {
        StartScreen();
        // Moves the highlight from 1 to 2 first, so the check shows that the new row is reported
        // whichever key ends the list, Esc included.
        ScriptType(KeyDown);
        ScriptType(key);
        std::int16_t selected = 1;
        EXPECT_EQ(RunList(items, selected), key);
        EXPECT_EQ(selected, 2);
    }
}

// Even an arrow or page key ends the list when Shift, Ctrl or Alt is held. The modifiers come from
// the keyboard flags, because KeyDown has the same word with and without Shift.
TEST(ListWindow, ModifiedKeysEndItWithoutMoving)
{
    struct Case { std::uint16_t key; std::uint8_t modifiers; };
    const std::string items = Rows(5);
    for (Case c : {Case{KeyDown, FlagLeftShift}, Case{KeyDown, FlagRightShift}, Case{KeyCtrlUp, FlagCtrl},
                   Case{KeyUp, FlagCtrl}, Case{KeyAltX, FlagAlt}, Case{KeyPgDn, FlagAlt}}) {
        StartScreen();
        ScriptType(c.key, c.modifiers);
        std::int16_t selected = 2;
        EXPECT_EQ(RunList(items, selected), c.key) << std::hex << c.key;
        EXPECT_EQ(selected, 2);
    }
}

TEST(ListWindow, ShowsThePageOfTheSelectedRow)
{
    StartScreen();
    ScriptType(KeyEsc);
    // The list shows whole pages: row 14 is the first of the second page, so it appears at the
    // top, rows 14 to 19 fill six lines and the other eight stay blank.
    std::int16_t selected = 14;
    RunList(Rows(20), selected);
    // The display still shows the list: the restored ShadowScreen is not flushed.
    EXPECT_EQ(InnerRow(0), "row 14" + std::string(24, ' '));
    EXPECT_EQ(ScriptAttributeAt(2, 3), Selected);
    // The frame stands in columns 1 and 32, so the inner width runs from 2 to 31.
    EXPECT_EQ(ScriptAttributeAt(31, 3), Selected) << "the highlight spans the inner width";
    EXPECT_EQ(InnerRow(5), "row 19" + std::string(24, ' '));
    EXPECT_EQ(ScriptAttributeAt(2, 8), Normal);
    for (int i = 6; i < 14; ++i) {
        EXPECT_EQ(InnerRow(i), std::string(30, ' ')) << i;
        EXPECT_EQ(ScriptAttributeAt(2, 3 + i), Normal) << i;
    }
    EXPECT_EQ(ScriptCharAt(1, 2), 218);
    EXPECT_EQ(ScriptCharAt(32, 17), 217);
    EXPECT_EQ(ScriptAttributeAt(1, 10), Normal);
}

TEST(ListWindow, CutsLongRowsAndLeavesOutCarriageReturns)
{
    StartScreen();
    ScriptType(KeyEsc);
    std::int16_t selected = 0;
    // A 6 by 6 frame leaves four rows of four characters. The long row is cut, not wrapped, and
    // the empty third row keeps its place.
    const std::string items = "ab\r\n123456789\r\n\r\nlast";
    EXPECT_EQ(ListWindow(0, 0, 6, 6, Normal, Selected, Items(items), selected), KeyEsc);
    EXPECT_EQ(ScriptRowText(1).substr(0, 6), "\xB3" "ab  \xB3");
    EXPECT_EQ(ScriptRowText(2).substr(0, 6), "\xB3" "1234\xB3");
    EXPECT_EQ(ScriptRowText(3).substr(0, 6), "\xB3    \xB3");
    EXPECT_EQ(ScriptRowText(4).substr(0, 6), "\xB3last\xB3");
}

// Empty text counts as one blank row, so Down and End have nowhere to go and the selection stays
// 0, still highlighted.
TEST(ListWindow, EmptyItemsHaveOneRow)
{
    StartScreen();
    ScriptType(KeyDown);
    ScriptType(KeyEnd);
    ScriptType(KeyEnter);
    std::int16_t selected = 0;
    EXPECT_EQ(ListWindow(0, 0, 10, 3, Normal, Selected, Items(""), selected), KeyEnter);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(ScriptAttributeAt(1, 1), Selected);
}

TEST(ListWindow, GivesTheShadowScreenBackExactly)
{
    StartScreen();
    // The pattern gives neighbouring bytes different values and runs through all 256 of them, so a
    // restore that is shifted or misses some cells fails the comparison.
    for (std::uint32_t i = 0; i < ScreenBytes(); ++i) ShadowScreen()[i] = static_cast<std::uint8_t>(i * 7 + 3);
    std::vector<std::uint8_t> before(ShadowScreen(), ShadowScreen() + ScreenBytes());
    SetCursorPos(17, 9);
    ScriptTypeAhead(KeyDown); // dropped: type-ahead never moves the highlight
    ScriptType(KeyPgDn);
    ScriptType(KeyEnter);
    std::int16_t selected = 0;
    EXPECT_EQ(RunList(Rows(20), selected), KeyEnter);
    // PgDn alone moves from 0 to 14; had the earlier Down counted, this would be 15.
    EXPECT_EQ(selected, 14);
    EXPECT_EQ(std::memcmp(before.data(), ShadowScreen(), before.size()), 0);
    BiosCursor cursor = BiosReadCursor(0);
    EXPECT_EQ(cursor.column, 17);
    EXPECT_EQ(cursor.row, 9);
    EXPECT_EQ(cursor.start, 0x20) << "the cursor stays hidden";
}
