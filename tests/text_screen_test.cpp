#include "console/text_screen.h"
#include "platform/bios.h"
#include "platform/scripted/scripted.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// A cell is two bytes, the character and then its colour. With 80 columns, cell (3, 1) has its
// character at 160 + 6 = 166 and its colour at 167.
std::uint8_t ShadowChar(int x, int y) { return ShadowScreen()[y * RowBytes() + 2 * x]; }
std::uint8_t ShadowColour(int x, int y) { return ShadowScreen()[y * RowBytes() + 2 * x + 1]; }

} // namespace

TEST(TextScreen, SizesComeFromTheBios)
{
    for (auto [columns, rows] : {std::pair{80, 25}, std::pair{80, 50}, std::pair{132, 60}}) {
        ScriptStart(columns, rows);
        InitScreen();
        EXPECT_EQ(ScreenColumns(), columns);
        EXPECT_EQ(ScreenRows(), rows);
        EXPECT_EQ(ScreenBytes(), static_cast<std::uint32_t>(columns * rows * 2));
        EXPECT_EQ(RowBytes(), static_cast<std::uint32_t>(columns * 2));
        // Fills exactly the last row, so the bottom right cell checked below is reached only if
        // both dimensions are right.
        FillCells(0, rows - 1, 0x1F, 'z', columns);
        FlushScreen();
        EXPECT_EQ(ScriptCharAt(columns - 1, rows - 1), 'z');
        EXPECT_EQ(ScriptAttributeAt(columns - 1, rows - 1), 0x1F);
    }
}

TEST(TextScreen, InitRecordsTheCursorAndSwitchesBlinkingOff)
{
    ScriptStart(80, 25);
    // 0x29 has bit 0x20 set, so the check after InitScreen proves that the bit was cleared and not
    // merely absent.
    PokeBiosByte(0x65, 0x29);
    InitScreen();
    EXPECT_EQ(startupCursorStart, 6);
    EXPECT_EQ(startupCursorEnd, 7);
    EXPECT_EQ(PeekBiosByte(0x65) & 0x20, 0);
    HideCursor();
    EXPECT_EQ(CursorStartLine(), 0x20);
    // Hiding overwrites the start line with 0x20, so the shape recorded at startup is what brings
    // the cursor back.
    SetCursorShape(startupCursorStart, startupCursorEnd);
    EXPECT_EQ(CursorStartLine(), 6);
    EXPECT_EQ(CursorEndLine(), 7);
}

TEST(TextScreen, MarkedTextSwitchesColourAtEachTilde)
{
    ScriptStart(80, 25);
    InitScreen();
    WriteMarkedText(1, 0, 0x70, 0x74, " Error #~2~: ~File not found");
    EXPECT_EQ(ShadowChar(0, 0), 0);
    const char* shown = " Error #2: File not found";
    for (int i = 0; shown[i]; ++i) {
        EXPECT_EQ(ShadowChar(1 + i, 0), static_cast<std::uint8_t>(shown[i])) << i;
        // Tildes take up no cell. In the shown text the "2" is at index 8 and "File" starts at 11,
        // so those have the second colour, while ": " at 9 and 10 is back in the first.
        std::uint8_t expected = (i == 8 || i >= 11) ? 0x74 : 0x70;
        EXPECT_EQ(ShadowColour(1 + i, 0), expected) << i;
    }
    WriteMarkedText(0, 1, 0x11, 0x22, "~~");
    EXPECT_EQ(ShadowChar(0, 1), 0) << "two tildes write nothing";
}

TEST(TextScreen, WritersRunOnIntoTheNextRow)
{
    ScriptStart(80, 25);
    InitScreen();
    // 80 of the 90 characters fill row 3 and the other 10 take columns 0 to 9 of row 4.
    WriteText(0, 3, 0x07, std::string(90, 'w'));
    EXPECT_EQ(ShadowChar(79, 3), 'w');
    EXPECT_EQ(ShadowChar(9, 4), 'w');
    EXPECT_EQ(ShadowChar(10, 4), 0);
    WriteText(0, 24, 0x07, std::string(200, 'e')); // runs past the last row: cut there
    EXPECT_EQ(ShadowChar(79, 24), 'e');
    ClearToRowEnd(70, 24, 0x42);
    EXPECT_EQ(ShadowChar(70, 24), ' ');
    EXPECT_EQ(ShadowColour(79, 24), 0x42);
    EXPECT_EQ(ShadowChar(69, 24), 'e');
    // Ten cells down from row 20 would end at row 29; the column is cut at row 24, the last.
    FillColumnCells(5, 20, 0x33, '|', 10);
    EXPECT_EQ(ShadowChar(5, 24), '|');
    SetCellColours(0, 4, 0x55, 3);
    EXPECT_EQ(ShadowChar(2, 4), 'w');
    EXPECT_EQ(ShadowColour(2, 4), 0x55);
    EXPECT_EQ(ShadowColour(3, 4), 0x07);
}

TEST(TextScreen, WritersPutEachCellOfAnyLengthAndNoOther)
{
    ScriptStart(80, 25);
    InitScreen();
    std::string text;
    for (int i = 0; i < 80; ++i) text += static_cast<char>(i % 2 ? 'a' + i % 26 : 0xB0 + i % 40);
    // Lengths around the writers' blocks of cells, from several columns.
    for (int x : {0, 1, 7, 30}) {
        for (int length = 0; length <= 80 - x; ++length) {
            FillCells(0, 2, 0x11, '.', 80);
            WriteText(x, 2, 0x1E, std::string_view(text).substr(0, static_cast<std::size_t>(length)));
            FillCells(0, 3, 0x11, '.', 80);
            FillCells(x, 3, 0x4F, '#', length);
            for (int cell = 0; cell < 80; ++cell) {
                const bool written = cell >= x && cell < x + length;
                const auto character = written ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(cell - x)])
                                               : '.';
                ASSERT_EQ(ShadowChar(cell, 2), character) << x << " " << length << " " << cell;
                ASSERT_EQ(ShadowColour(cell, 2), written ? 0x1E : 0x11) << x << " " << length << " " << cell;
                ASSERT_EQ(ShadowChar(cell, 3), written ? '#' : '.') << x << " " << length << " " << cell;
                ASSERT_EQ(ShadowColour(cell, 3), written ? 0x4F : 0x11) << x << " " << length << " " << cell;
            }
        }
    }
}

TEST(TextScreen, SaveStacksGiveBackScreenAndCursor)
{
    ScriptStart(80, 25);
    InitScreen();
    WriteText(0, 0, 0x07, "DOS prompt");
    FlushScreen();
    SetCursorPos(10, 0);
    // Keeps the displayed screen and the cursor, whereas PushShadow below keeps the shadow and the
    // cursor. That is why the first half flushes and reads the display, and the second does
    // neither.
    SaveUserScreen();
    FillCells(0, 0, 0x70, ' ', 80 * 25);
    FlushScreen();
    SetCursorPos(3, 4);
    RestoreUserScreen();
    EXPECT_EQ(ScriptRowText(0).substr(0, 10), "DOS prompt");
    EXPECT_EQ(BiosReadCursor(0).column, 10);
    RestoreUserScreen(); // empty stack: nothing
    EXPECT_EQ(ScriptRowText(0).substr(0, 10), "DOS prompt");

    WriteText(0, 5, 0x07, "under");
    SetCursorPos(1, 5);
    PushShadow();
    WriteText(0, 5, 0x70, "popup");
    SetCursorPos(9, 9);
    PopShadow();
    EXPECT_EQ(ShadowChar(0, 5), 'u');
    EXPECT_EQ(ShadowColour(0, 5), 0x07);
    EXPECT_EQ(BiosReadCursor(0).row, 5);
}
