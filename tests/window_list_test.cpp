/*
 * Runs the window list on scripted keys and checks what it leaves behind: the rows and attributes
 * on the display, the current window, the unread keys and the heap. Keys are queued with
 * ScriptType before the list is called, and the last one queued closes it. Entry reads a row of
 * the list and Shown builds the text expected there, so the two must agree on the 30 columns
 * inside the frame.
 */
#include "text/window_list.h"

#include "platform/bios.h"
#include "platform/heap.h"
#include "platform/scripted/scripted.h"
#include "shell/the_editor.h"
#include "tests/file_commands_fixture.h"
#include "text/file_commands.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// BIOS key codes: the scan code in the high byte, the ASCII character in the low byte, so 1071h is
// scan code 10h with 'q'.
constexpr std::uint16_t KeySpace = 0x3920;
constexpr std::uint16_t KeyLetterQ = 0x1071;
constexpr char Heart = '\x03';

KeyEvent AltF6{0x6D00, 0, 0, 1};
KeyEvent F2{0x3C00, 0, 0, 0};

using WindowList = FileCommandsFixture;

// Entry i of the list as the display shows it: the frame is at 1,2, 32 wide.
std::string Entry(int i) { return ScriptRowText(3 + i).substr(2, 30); }
// Pads to the 30 columns that Entry returns: "c.txt" with its blank and marker is 7 characters,
// followed by 23 blanks. The title may have at most 28 characters, since the padding length is
// unsigned.
std::string Shown(char marker, const std::string& title)
{
    std::string entry = std::string(" ") + marker + title;
    return entry + std::string(30 - entry.size(), ' ');
}

} // namespace

TEST_F(WindowList, ListsWindowsNewestFirstWithTheHeartMarker)
{
    EditWindow& a = Open("a.pas", "one\n");
    EditWindow& b = Open("b.c", "two\n");
    Open("c.txt", "three\n");
    Change(a, "ONE");
    b.bufferDirty = true; // typed on, not yet committed
    // The oldest window becomes current, so the highlight is expected on entry 2, which is row 3 +
    // 2 = 5.
    editor.currentWindow = &a;
    ScriptType(KeyEsc);
    ShowWindowList(editor);
    // The list stays on the display: the restored ShadowScreen is not flushed.
    EXPECT_EQ(Entry(0), Shown(' ', "c.txt"));
    // An edit still in the line buffer counts as a change, even before it is committed.
    EXPECT_EQ(Entry(1), Shown(Heart, "b.c"));
    EXPECT_EQ(Entry(2), Shown(Heart, "a.pas"));
    EXPECT_EQ(ScriptAttributeAt(2, 5), 0x0F) << "the current window is highlighted";
    EXPECT_EQ(ScriptAttributeAt(2, 3), 0x70);
    EXPECT_EQ(Entry(3), std::string(30, ' '));
    EXPECT_EQ(editor.currentWindow, &a);
}

TEST_F(WindowList, TheHeartGoesAfterASave)
{
    EditWindow& a = Open("a.txt", "one\n");
    Change(a, "ONE");
    ScriptType(KeyEsc);
    ShowWindowList(editor);
    EXPECT_EQ(Entry(0), Shown(Heart, "a.txt"));
    CmdSave(editor, F2);
    ScriptType(KeyEsc);
    ShowWindowList(editor);
    EXPECT_EQ(Entry(0), Shown(' ', "a.txt"));
}

TEST_F(WindowList, EnterOrSpaceSwitchesEscLeaves)
{
    struct Case { std::uint16_t key; std::uint8_t modifiers; bool switches; };
    for (Case c : {Case{KeyEnter, 0, true}, Case{KeySpace, 0, true}, Case{KeySpace, FlagLeftShift, true},
                   Case{KeyEsc, 0, false}}) {
        // A fresh editor for each case; gtest itself calls these only once around the whole test.
        TearDown();
        SetUp();
        EditWindow& a = Open("a.txt", "one\n");
        EditWindow& b = Open("b.txt", "two\n");
        // The list starts on b, the window opened last, so one Down reaches a.
        ScriptType(KeyDown);
        ScriptType(c.key, c.modifiers);
        ShowWindowList(editor);
        EXPECT_EQ(editor.currentWindow, c.switches ? &a : &b) << std::hex << c.key;
        EXPECT_EQ(ScriptKeysLeft(), 0u);
    }
}

// F1 and Q must neither close the list nor move the highlight: Down goes to b, Up returns to c,
// and Enter takes c. Had either key closed the list, the later keys would be left over.
TEST_F(WindowList, OtherKeysShowTheListAgain)
{
    Open("a.txt", "one\n");
    Open("b.txt", "two\n");
    EditWindow& c = Open("c.txt", "three\n");
    ScriptType(KeyDown);
    ScriptType(KeyF1);
    ScriptType(KeyLetterQ);
    ScriptType(KeyUp);
    ScriptType(KeyEnter);
    ShowWindowList(editor);
    EXPECT_EQ(editor.currentWindow, &c) << "back on the entry it started from";
    EXPECT_EQ(ScriptKeysLeft(), 0u);
}

TEST_F(WindowList, TheCommandCommitsAndRedrawsEverything)
{
    EditWindow& a = Open("a.txt", "one\n");
    a.lineBuffer.Assign("typed");
    a.bufferDirty = true;
    // Enter picks the only window, so any change seen below comes from the command and not from a
    // switch.
    ScriptType(KeyEnter);
    EXPECT_EQ(CmdWindowList(editor, AltF6), FullScreen);
    EXPECT_FALSE(a.bufferDirty);
    EXPECT_TRUE(a.modified);
    EXPECT_EQ(editor.currentWindow, &a);
}

TEST_F(WindowList, TheListTextIsReleased)
{
    Open("a.txt", "one\n");
    Open("b.txt", "two\n");
    // Measured after the windows are open, so that only what the list allocates is compared.
    std::uint64_t before = HeapBytesInUse();
    ScriptType(KeyEsc);
    ShowWindowList(editor);
    EXPECT_EQ(HeapBytesInUse(), before);
}
