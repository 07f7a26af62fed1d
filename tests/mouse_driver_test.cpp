// The mouse driver (interrupt 33h) of the emulated PC, fed through the scripted
// face's mouse: what the status functions report after what the hand did, and
// which waits the driver's key word wakes.
#include "platform/bios.h"
#include "platform/mouse.h"
#include "platform/scripted/scripted.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Typed after the mouse acts of a script, it marks where reading stops: words that come out ahead
// of it were put there by the mouse.
constexpr std::uint16_t KeyZ = 0x2C7A;
constexpr int Cell = MousePixelsPerCell;

// Reads keys until z: the words read before it, with their flag bytes.
std::vector<std::pair<std::uint16_t, std::uint8_t>> WordsBeforeZ()
{
    std::vector<std::pair<std::uint16_t, std::uint8_t>> words;
    // The flag byte is fetched right after its word, before the next read can change it. The pair
    // thus shows the modifiers in force when that word arrived; z itself is not recorded.
    for (std::uint16_t word = BiosReadKey(); word != KeyZ; word = BiosReadKey())
        words.push_back({word, PeekBiosByte(BiosKeyboardFlags)});
    return words;
}

// One script and everything the driver should tell afterwards. Positions are in pixels, so cell 10
// is 10 * Cell. In the two button results, buttons is the present state of the buttons, while x
// and y are where the left button last went down or up, both 0 if it has not done so since the
// reset.
struct DriverCase {
    const char* what;
    std::uint16_t eventMask;
    std::function<void()> hand;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> wakes; // words read before z
    MousePosition position;                                    // then function 03h
    MouseButtonEvents leftPresses, leftReleases;               // then 05h and 06h for the left button
};

const std::vector<DriverCase> Cases = {
    {"a click, no event mask: no word, the counts tell",
     0,
     [] {
         // The mask governs only the key words: with 0 no wait is woken, yet the press and the
         // release are each counted once.
         ScriptMousePress(10, 5);
         ScriptMouseRelease(10, 5);
     },
     {},
     {0, 0, 10 * Cell, 5 * Cell},
     {0, 1, 10 * Cell, 5 * Cell},
     {0, 1, 10 * Cell, 5 * Cell}},
    {"a drag: pressed at one cell, released at another",
     0,
     [] {
         // Three places are kept apart: the press stays at (10, 5) while the drag moves the
         // pointer, and the release is noted at (12, 6), where the pointer also ends.
         ScriptMousePress(10, 5);
         ScriptMouseDrag(11, 5);
         ScriptMouseDrag(12, 6);
         ScriptMouseRelease(12, 6);
     },
     {},
     {0, 0, 12 * Cell, 6 * Cell},
     {0, 1, 10 * Cell, 5 * Cell},
     {0, 1, 12 * Cell, 6 * Cell}},
    {"held down: the button bit",
     0,
     [] {
         ScriptMousePress(1, 1);
         ScriptMouseDrag(2, 2);
     },
     {},
     {MouseLeftDown, 0, 2 * Cell, 2 * Cell},
     {MouseLeftDown, 1, Cell, Cell},
     {MouseLeftDown, 0, 0, 0}},
    {"a press wakes the wait, with the modifiers of the press",
     MouseEventLeftPressed,
     [] { ScriptMousePress(3, 4, MouseLeftButton, FlagLeftShift); },
     {{MouseKeyWord, FlagLeftShift}},
     {MouseLeftDown, 0, 3 * Cell, 4 * Cell},
     {MouseLeftDown, 1, 3 * Cell, 4 * Cell},
     {MouseLeftDown, 0, 0, 0}},
    {"a press and each drag step wake the wait",
     MouseEventMoved | MouseEventLeftPressed,
     [] {
         // Two words are expected because each is read before the next act arrives, unlike the
         // three wheel notches below, which come at once and share one.
         ScriptMousePress(1, 1);
         ScriptMouseDrag(2, 1);
     },
     {{MouseKeyWord, 0}, {MouseKeyWord, 0}},
     {MouseLeftDown, 0, 2 * Cell, Cell},
     {MouseLeftDown, 1, Cell, Cell},
     {MouseLeftDown, 0, 0, 0}},
    {"events outside the mask wake nothing",
     MouseEventWheel,
     [] {
         ScriptMousePress(1, 1);
         ScriptMouseRelease(1, 1);
     },
     {},
     {0, 0, Cell, Cell},
     {0, 1, Cell, Cell},
     {0, 1, Cell, Cell}},
    {"a wheel turn of three notches at once: one word while one waits unread, the count in BH",
     MouseEventWheel,
     [] { ScriptMouseWheel(5, 5, 3); },
     {{MouseKeyWord, 0}},
     {0, 3, 5 * Cell, 5 * Cell},
     {0, 0, 0, 0},
     {0, 0, 0, 0}},
    {"wheel up counts below zero",
     0,
     [] { ScriptMouseWheel(5, 5, -2); },
     {},
     {0, -2, 5 * Cell, 5 * Cell},
     {0, 0, 0, 0},
     {0, 0, 0, 0}},
    {"the right button has its own bit and counts",
     MouseEventRightPressed,
     [] { ScriptMousePress(7, 2, MouseRightButton); },
     {{MouseKeyWord, 0}},
     {MouseRightDown, 0, 7 * Cell, 2 * Cell},
     {MouseRightDown, 0, 0, 0},
     {MouseRightDown, 0, 0, 0}},
    {"cells past the screen are its last cell",
     0,
     [] {
         // On the 80 by 25 screen the last cell is column 79, row 24, so (500, 300) is held to
         // that for the pointer, the press and the release alike.
         ScriptMousePress(500, 300);
         ScriptMouseRelease(500, 300);
     },
     {},
     {0, 0, 79 * Cell, 24 * Cell},
     {0, 1, 79 * Cell, 24 * Cell},
     {0, 1, 79 * Cell, 24 * Cell}},
};

bool operator==(const MousePosition& a, const MousePosition& b)
{
    return a.buttons == b.buttons && a.wheel == b.wheel && a.x == b.x && a.y == b.y;
}
bool operator==(const MouseButtonEvents& a, const MouseButtonEvents& b)
{
    return a.buttons == b.buttons && a.count == b.count && a.x == b.x && a.y == b.y;
}

} // namespace

TEST(MouseDriver, ResetTellsOfThreeButtonsAndAWheel)
{
    ScriptStart(80, 25);
    ScriptMousePress(3, 3);
    ScriptType(KeyZ);
    // Reading z lets the press reach the driver first, so the reset meets a held button and a
    // count to clear.
    BiosReadKey();
    MouseResetStatus reset = MouseReset();
    EXPECT_TRUE(reset.installed);
    EXPECT_EQ(reset.buttons, 3);
    EXPECT_TRUE(MouseWheelPresent());
    // The reset moves the pointer from (3, 3) to 80 / 2 = 40 and 25 / 2 = 12, but the button bit
    // stays, as the button is still down.
    EXPECT_TRUE(MouseReadPosition() == (MousePosition{MouseLeftDown, 0, 40 * Cell, 12 * Cell})) << "centred, held";
    EXPECT_EQ(MouseReadPresses(MouseLeftButton).count, 0) << "counts cleared";
}

TEST(MouseDriver, StatusAfterWhatTheHandDid)
{
    for (const DriverCase& c : Cases) {
        ScriptStart(80, 25);
        MouseReset();
        MouseSetEventMask(c.eventMask);
        c.hand();
        ScriptType(KeyZ);
        EXPECT_EQ(WordsBeforeZ(), c.wakes) << c.what;
        // Reading uses up what it reports: this first read takes the wheel count and the next
        // takes the presses. An extra read placed ahead of these checks would make them see 0.
        EXPECT_TRUE(MouseReadPosition() == c.position) << c.what;
        EXPECT_TRUE(MouseReadPresses(MouseLeftButton) == c.leftPresses) << c.what;
        EXPECT_TRUE(MouseReadReleases(MouseLeftButton) == c.leftReleases) << c.what;
        EXPECT_TRUE(MouseReadPresses(MouseLeftButton).count == 0 && MouseReadPosition().wheel == 0)
            << c.what << ": counts restart at every read";
    }
}

TEST(MouseDriver, DisabledDriverStopsTheReportsAndDropsLateOnes)
{
    ScriptStart(80, 25);
    MouseReset();
    MouseSetEventMask(MouseEventLeftPressed);
    EXPECT_TRUE(ScriptMouseReporting());
    MouseDisableDriver();
    EXPECT_FALSE(ScriptMouseReporting());
    // Handed straight to the driver, as a report already under way when the driver was disabled
    // would be. It returns true although nothing is recorded.
    EXPECT_TRUE(MouseDriverReport({MouseAction::Press, MouseLeftButton, 1, 1}, 0)) << "taken, and dropped";
    ScriptType(KeyZ);
    // Had the press left a word, it would come out here ahead of z.
    EXPECT_EQ(BiosReadKey(), KeyZ) << "a late report wakes nothing";
    EXPECT_EQ(MouseReadPresses(MouseLeftButton).count, 0);
    MouseEnableDriver();
    EXPECT_TRUE(ScriptMouseReporting());
    ScriptMousePress(2, 2);
    // The event mask set before the disabling still holds, since the press wakes the wait with no
    // new call to set it.
    EXPECT_EQ(BiosReadKey(), MouseKeyWord);
}
