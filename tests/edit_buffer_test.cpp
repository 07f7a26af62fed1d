// The edit buffer when the heap is exhausted: the line store changes nothing
// and keeps error 203 for the caller to show; the commands must neither lose
// the edits in the buffer nor leave the window inconsistent.
#include "editor_fixture.h"

#include "editing/movement_commands.h"
#include "editing/selection.h"
#include "editing/text_entry.h"
#include "shell/the_editor.h"

#include <string>

namespace {

// OpenAtFullHeap opens the lines once to measure the heap they use, then again with that amount as
// the limit, so each test starts without room for a larger record.
class FullHeap : public EditorFixture {};

constexpr std::uint16_t HeapOverflow = 203;

} // namespace

TEST_F(FullHeap, CommandsStayOnALineThatCannotBeStored)
{
    struct Case {
        Command command;
        // Left, Ctrl+Left and Backspace leave a line only from its first column, so these cases
        // press Home first.
        bool fromLineStart;
        const char* name;
    };
    const Case cases[] = {
        {CmdDown, false, "Down"},          {CmdUp, false, "Up"},
        {CmdRight, false, "Right"},        {CmdWordRight, false, "Ctrl+Right"},
        {CmdPageDown, false, "PgDn"},      {CmdPageUp, false, "PgUp"},
        {CmdFileStart, false, "Ctrl+Home"}, {CmdFileEnd, false, "Ctrl+End"},
        {CmdEnter, false, "Enter"},        {CmdDelete, false, "Del"},
        {CmdLeft, true, "Left"},           {CmdWordLeft, true, "Ctrl+Left"},
        {CmdBackspace, true, "Backspace"},
    };
    for (const Case& c : cases) {
        // Each case reopens the window, so no refused edit or pending error carries over.
        OpenAtFullHeap({"top", "abcdefgh", "bottom"});
        PlaceCursor(2, 9);
        Type('Z'); // nine characters need a larger record
        if (c.fromLineStart) Run(CmdHome);
        EXPECT_EQ(Run(c.command), NoRedraw) << c.name;
        EXPECT_EQ(LineStoreTakeError(), HeapOverflow) << c.name;
        EXPECT_EQ(CursorLine(), 2) << c.name;
        EXPECT_EQ(Text(), (std::vector<std::string>{"top", "abcdefghZ", "bottom"})) << c.name;
        // The 'Z' lives only in the line buffer: the record keeps its eight characters and the
        // window does not count as modified until the line is stored.
        EXPECT_TRUE(window->bufferDirty) << c.name;
        EXPECT_EQ(StoredText(2), "abcdefgh") << c.name;
        EXPECT_FALSE(window->modified) << c.name;
    }
}

TEST_F(FullHeap, EnterWithoutRoomForTheNewLine)
{
    OpenAtFullHeap({"    abcdef", "second"});
    PlaceCursor(1, 8);
    // Nothing was typed, so the buffer matches its record and the refusal comes from the split
    // itself.
    EXPECT_EQ(Run(CmdEnter), StatusBar);
    EXPECT_EQ(LineStoreTakeError(), HeapOverflow);
    EXPECT_EQ(Text(), (std::vector<std::string>{"    abcdef", "second"}));
    EXPECT_EQ(CursorLine(), 1);
    EXPECT_EQ(window->cursorRow, 0);
    EXPECT_EQ(window->lineCount, 2);
}

TEST_F(FullHeap, JoinsWithoutRoomJoinNothing)
{
    OpenAtFullHeap({"abc", "def"});
    PlaceCursor(2, 1);
    EXPECT_EQ(Run(CmdBackspace), FullScreen);
    EXPECT_EQ(LineStoreTakeError(), HeapOverflow);
    EXPECT_EQ(Text(), (std::vector<std::string>{"abc", "def"}));
    // The cursor still moves to the end of "abc", where Delete then tries the same join from the
    // other side.
    EXPECT_EQ(CursorLine(), 1);
    EXPECT_EQ(window->cursorColumn, 4);
    EXPECT_EQ(Run(CmdDelete), FullScreen);
    EXPECT_EQ(Text(), (std::vector<std::string>{"abc", "def"}));
}

TEST_F(FullHeap, DeletingASelectionWithoutRoomKeepsTheWindowSound)
{
    OpenAtFullHeap({"abcdefghij", "middle", "klmnopqrst", "end"});
    PlaceCursor(1, 9);
    // The selection starts before 'i' and ends before 'l', so the join would be "abcdefgh" plus
    // "lmnopqrst", 17 characters where each record holds ten.
    BeginSelection(*window);
    PlaceCursor(3, 2);
    EXPECT_EQ(Run(CmdDelete), FullScreen);
    EXPECT_EQ(LineStoreTakeError(), HeapOverflow);
    EXPECT_FALSE(window->selecting);
    // Of the text only the last line is compared; Run has already checked the list, numbering and
    // view.
    EXPECT_EQ(Text().back(), "end");
}
