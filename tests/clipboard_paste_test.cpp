/*
 * Checks how text pasted into the terminal reaches the window. The paste is stored apart from the
 * clipboard and announced by a special key word; once that key is read, CmdPasteText fetches the
 * stored text and inserts it. One test covers the splitting into lines alone, and the last one
 * sends the key through the normal key dispatch.
 */
#include "clipboard_fixture.h"

#include "console/keyboard.h"
#include "editing/paste_text.h"
#include "platform/paste.h"
#include "shell/the_editor.h"

#include <gtest/gtest.h>

using namespace editing_test;

namespace {

class TerminalPasteTest : public ::testing::Test {
protected:
    void SetUp() override { StartEditor(); }

    // The terminal delivers a paste; the main loop reads its key word.
    static void Paste(std::string text)
    {
        // Reading the key word here leaves the queue empty for the command. A failed ASSERT leaves
        // only this helper, not the calling test.
        ASSERT_TRUE(StorePastedText(std::move(text)));
        ASSERT_EQ(ReadKey(), PasteKeyWord);
    }
};

} // namespace

TEST(PastedLines, EachLineEndBreaksOnce)
{
    struct Case {
        std::string pasted, lines;
    };
    // CR LF counts as one break but LF CR as two, so "a\r\r\nb" has two: the lone CR, then the
    // pair. NUL is dropped, while TAB and bytes above 127 stay.
    const Case cases[] = {
        {"a\rb", "a\nb"},       {"a\r\nb", "a\nb"},   {"a\nb", "a\nb"},       {"a\n\rb", "a\n\nb"},
        {"a\r\r\nb", "a\n\nb"}, {"a\r", "a\n"},       {std::string("x\0y", 3), "xy"}, {"\tT\x82", "\tT\x82"},
    };
    for (const Case& c : cases) EXPECT_EQ(PastedLines(c.pasted), c.lines) << c.pasted;
}

TEST_F(TerminalPasteTest, InsertsLiterallyWithoutTouchingTheClipboard)
{
    EditWindow& w = OpenWindow({"[]", "next"});
    PlaceCursor(1, 2);
    SetClipboard("clip");
    Paste("one\rtwo\r\n\t  three");
    // This key must survive the command, whereas CmdPaste drops waiting keys.
    ScriptTypeAhead('k');
    KeyEvent paste{PasteKeyWord, 0, 0, 0};
    EXPECT_EQ(RunCommand(CmdPasteText, paste).level, FullScreen);
    EXPECT_EQ(Lines(w), (std::vector<std::string>{"[one", "two", "\t  three]", "next"}))
        << "no indent added, TAB kept";
    EXPECT_EQ(LineNumberOf(w.currentLine), 3);
    // TAB, two spaces and "three" are 8 characters, so the cursor stands at column 9, before the
    // bracket.
    EXPECT_EQ(w.cursorColumn, 9);
    EXPECT_EQ(w.lineCount, 4);
    EXPECT_TRUE(w.modified);
    EXPECT_EQ(ClipboardText(), "clip");
    EXPECT_TRUE(KeyPressed()) << "a key typed after the paste is still to come";
}

TEST_F(TerminalPasteTest, ReplacesTheSelectionAndCutsLongLines)
{
    EditWindow& w = OpenWindow({"abcdef", "xyz"});
    Select(1, 2, 2, 2);
    // Deleting the selection leaves "a" and "yz" around the cursor. A line holds 255 characters,
    // so 254 of the 300 fit after "a" and 46 are lost; "q" then joins "yz".
    Paste(std::string(300, 'p') + "\r" + "q");
    ScriptType(SpaceKey); // dismisses the notice of the cut line
    RunCommand(CmdPasteText);
    EXPECT_EQ(Lines(w), (std::vector<std::string>{"a" + std::string(254, 'p'), "qyz"}));
    EXPECT_FALSE(w.selecting);
    EXPECT_EQ(w.cursorColumn, 2);
}

TEST_F(TerminalPasteTest, NothingStoredChangesNothing)
{
    EditWindow& w = OpenWindow({"abc"});
    // The selection must outlive the command, so it may be deleted only once there is text to
    // insert.
    Select(1, 1, 1, 3);
    EXPECT_EQ(RunCommand(CmdPasteText).level, NoRedraw);
    EXPECT_EQ(Lines(w), (std::vector<std::string>{"abc"}));
    EXPECT_TRUE(w.selecting);
    EXPECT_FALSE(w.modified);
}

TEST_F(TerminalPasteTest, ThePasteKeyRunsThroughTheBindings)
{
    EditWindow& w = OpenWindow({"ab"});
    PlaceCursor(1, 2);
    // Unlike Paste above, this leaves the key word in the queue for ReadKeyEvent to fetch.
    ScriptPaste("x\ry");
    KeyEvent event{};
    ReadKeyEvent(event);
    EXPECT_EQ(DispatchKey(editor, event), FullScreen);
    EXPECT_EQ(Lines(w), (std::vector<std::string>{"ax", "yb"}));
}
