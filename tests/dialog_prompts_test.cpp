/*
 * Covers the prompts that wait for an answer key and the routine that draws a frame. A prompt
 * returns at the first key it accepts and skips the others; it draws no question, so the caller
 * has to show one first. Frames are checked in ShadowScreen, because DrawFrame leaves the flush to
 * its caller.
 */
#include "dialogs/prompts.h"

#include "console/text_screen.h"
#include "platform/bios.h"
#include "platform/scripted/scripted.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// The three words share scan code 0x15 and differ only in the character, which is what the prompts
// must ignore.
constexpr std::uint16_t KeyY = 0x1579, KeyShiftY = 0x1559, KeyAltY = 0x1500;
constexpr std::uint16_t KeyZOnYPosition = 0x157A; // a layout that puts Z where Y is
constexpr std::uint16_t KeyN = 0x316E, KeyShiftN = 0x314E;
constexpr std::uint16_t KeyC = 0x2E63, KeyEnterWord = 0x1C0D, KeyEscWord = 0x011B;
constexpr std::uint16_t KeySpace = 0x3920;
constexpr std::uint16_t KeyLetterYOtherPosition = 0x2C79; // character 'y' on the Z key

// A cell takes two bytes, the character and then its colour, so column x starts 2 * x bytes into
// its row.
std::uint8_t ShadowChar(int x, int y) { return ShadowScreen()[y * RowBytes() + 2 * x]; }
std::uint8_t ShadowColour(int x, int y) { return ShadowScreen()[y * RowBytes() + 2 * x + 1]; }

void StartScreen()
{
    ScriptStart(80, 25);
    InitScreen();
}

// One list of keys serves both prompts, with the answer expected from each.
struct PromptCase {
    std::vector<std::uint16_t> keys; // typed while the prompt waits; the last one answers
    PromptAnswer yesNo;
    PromptAnswer yesNoCancel;
};

} // namespace

TEST(Prompts, AnswerByScanCodeAlone)
{
    // Only Esc separates the two prompts here: No in one, Cancel in the other. The last case has
    // four keys that must be skipped, among them one that types y from another position, before N
    // answers.
    const PromptCase cases[] = {
        {{KeyY}, Yes, Yes},
        {{KeyShiftY}, Yes, Yes},
        {{KeyCtrlY}, Yes, Yes},
        {{KeyAltY}, Yes, Yes},
        {{KeyZOnYPosition}, Yes, Yes},
        {{KeyEnterWord}, Yes, Yes},
        {{KeyN}, No, No},
        {{KeyShiftN}, No, No},
        {{KeyEscWord}, No, Cancel},
        {{KeySpace, KeyUp, KeyF1, KeyLetterYOtherPosition, KeyN}, No, No},
    };
    for (const PromptCase& c : cases) {
        StartScreen();
        for (std::uint16_t key : c.keys) ScriptType(key);
        EXPECT_EQ(AskYesNo(), c.yesNo) << std::hex << c.keys.back();
        EXPECT_EQ(ScriptKeysLeft(), 0u);
        StartScreen();
        for (std::uint16_t key : c.keys) ScriptType(key);
        EXPECT_EQ(AskYesNoCancel(), c.yesNoCancel) << std::hex << c.keys.back();
        EXPECT_EQ(ScriptKeysLeft(), 0u);
    }
}

TEST(Prompts, CancelOnlyInTheThreeWayPrompt)
{
    StartScreen();
    ScriptType(KeyC);
    ScriptType(KeyY);
    EXPECT_EQ(AskYesNo(), Yes) << "C is ignored by the yes/no prompt";
    StartScreen();
    ScriptType(KeyC);
    ScriptType(KeyY);
    EXPECT_EQ(AskYesNoCancel(), Cancel);
    // Cancel is returned at C, so the Y behind it is still in the queue.
    EXPECT_EQ(ScriptKeysLeft(), 1u);
}

TEST(Prompts, TypeAheadNeverAnswers)
{
    StartScreen();
    ScriptTypeAhead(KeyY);
    ScriptType(KeyN);
    EXPECT_EQ(AskYesNoCancel(), No);
    StartScreen();
    ScriptTypeAhead(KeyY);
    ScriptTypeAhead(KeyEnterWord);
    // Both keys are dropped and no other follows, so the prompt runs out of script. A returned Yes
    // would mean that an early key had answered a question not yet seen.
    EXPECT_THROW(AskYesNo(), ScriptEnded) << "keys waiting before the question are dropped";
}

TEST(Prompts, HideTheCursorAndDrawNothing)
{
    StartScreen();
    WriteText(0, 0, 0x70, " Save changes? ");
    FlushScreen();
    // Counted after the flush, so that a later rise could only come from the prompt.
    int writes = ScriptVideoWrites();
    ScriptType(KeyY);
    AskYesNoCancel();
    EXPECT_EQ(CursorStartLine(), 0x20);
    EXPECT_EQ(ScriptVideoWrites(), writes);
    EXPECT_EQ(ScriptRowText(0).substr(0, 15), " Save changes? ");
}

TEST(Frame, CornersOverwriteTheEdgesAndTheInsideStays)
{
    StartScreen();
    // Fills the first five rows, so the frame in rows 1 to 3 has known cells around and inside it.
    FillCells(0, 0, 0x07, 'i', 80 * 5);
    DrawFrame(2, 1, 5, 3, 0x1E);
    const char* expected[] = {"\xDA\xC4\xC4\xC4\xBF", "\xB3iii\xB3", "\xC0\xC4\xC4\xC4\xD9"};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column) {
            // The cast is needed where char is signed: 0xDA would be negative and never equal the
            // unsigned 218 from the screen.
            EXPECT_EQ(ShadowChar(2 + column, 1 + row), static_cast<std::uint8_t>(expected[row][column]))
                << column << "," << row;
            // Of the 5 by 3 frame only columns 1 to 3 of the middle row are inside; they keep both
            // their character and their old colour.
            bool inside = row == 1 && column > 0 && column < 4;
            EXPECT_EQ(ShadowColour(2 + column, 1 + row), inside ? 0x07 : 0x1E) << column << "," << row;
        }
    EXPECT_EQ(ShadowChar(1, 1), 'i');
    EXPECT_EQ(ShadowChar(7, 1), 'i');
    EXPECT_EQ(ShadowChar(2, 4), 'i');
    EXPECT_EQ(ScriptCharAt(2, 1), 0) << "the frame goes to the ShadowScreen only";
}

// The smallest frame has no room for edges, so the cells just right of it and below it must stay
// 0.
TEST(Frame, TwoByTwoIsItsFourCorners)
{
    StartScreen();
    DrawFrame(10, 5, 2, 2, 0x70);
    EXPECT_EQ(ShadowChar(10, 5), 218);
    EXPECT_EQ(ShadowChar(11, 5), 191);
    EXPECT_EQ(ShadowChar(10, 6), 192);
    EXPECT_EQ(ShadowChar(11, 6), 217);
    EXPECT_EQ(ShadowChar(12, 5), 0);
    EXPECT_EQ(ShadowChar(10, 7), 0);
}
