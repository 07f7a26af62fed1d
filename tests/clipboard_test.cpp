/*
 * Covers copy, cut, cut line and paste on windows built in memory. A selection runs between the
 * window's anchor and its cursor in either direction, and the clipboard holds one NUL-terminated
 * text with CR LF between lines. Windows and clipboard live in the one global editor, so tests
 * that loop over a table start the editor anew for each case. The longest test fills the clipboard
 * beyond its limit and checks that two cuts in a row together take the whole selection.
 */
#include "clipboard_fixture.h"

#include "editing/clipboard.h"
#include "shell/the_editor.h"

#include <gtest/gtest.h>

using namespace editing_test;

namespace {

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { StartEditor(); }
};

std::string Joined(const std::vector<std::string>& lines, std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += lines[i] + "\r\n";
    return text;
}

} // namespace

TEST_F(ClipboardTest, CopyGivesPiecesWithCrLfBetweenLines)
{
    struct Case {
        int anchorLine, anchorColumn, cursorLine, cursorColumn;
        const char* clipboard;
    };
    // Columns count from 1 and name the gap before a character: from column 3 "abcdef" gives
    // "cdef", and up to column 2 "xyz" gives "x".
    const Case cases[] = {
        {2, 3, 4, 2, "cdef\r\nmiddle\r\nx"},  // from left to right
        {4, 2, 2, 3, "cdef\r\nmiddle\r\nx"},  // the same from right to left
        {5, 1, 6, 1, "fifth\r\n"},            // ends at column 1: the break, none of line 6
        {3, 2, 3, 5, "idd"},                  // within one line
        {3, 4, 3, 4, ""},                     // empty selection
        {4, 4, 5, 1, "\r\n"},                 // from the end of a line to the next
        {6, 1, 6, 7, "sixth"},                // the whole last line
    };
    for (const Case& c : cases) {
        StartEditor();
        OpenWindow({"first", "abcdef", "middle", "xyz", "fifth", "sixth"});
        // Shows that an active but empty selection empties the clipboard, while a copy with no
        // selection at all leaves it alone.
        SetClipboard("old");
        Select(c.anchorLine, c.anchorColumn, c.cursorLine, c.cursorColumn);
        EXPECT_EQ(RunCommand(CmdCopy).level, NoRedraw);
        EXPECT_EQ(ClipboardText(), c.clipboard) << c.anchorLine << "," << c.anchorColumn;
        EXPECT_TRUE(editor.currentWindow->selecting) << "copy keeps the selection";
        EXPECT_FALSE(editor.currentWindow->modified);
    }
}

TEST_F(ClipboardTest, CopyWithoutSelectionLeavesClipboard)
{
    OpenWindow({"abc"});
    SetClipboard("kept");
    EXPECT_EQ(RunCommand(CmdCopy).level, NoRedraw);
    EXPECT_EQ(ClipboardText(), "kept");
}

TEST_F(ClipboardTest, CopyStopsBeforeThePieceThatDoesNotFit)
{
    // Each line takes 202 bytes with its CR LF, so 162 lines make 32724. One more would bring the
    // text to 32926, which is too much, and no part of it is copied.
    const std::vector<std::string> lines = NumberedLines(201, 200);
    OpenWindow(lines);
    Select(1, 1, 201, 1);
    RunCommand(CmdCopy);
    const std::string copied = ClipboardText();
    EXPECT_EQ(copied.size(), 32724u);
    EXPECT_EQ(copied, Joined(lines, 0, 162)) << "162 whole lines with their CR LF";
    EXPECT_LE(copied.size(), ClipboardTextLimit);
}

TEST_F(ClipboardTest, CutDeletesTheSelection)
{
    EditWindow& w = OpenWindow({"one", "two", "three", "four"});
    // The anchor lies after the cursor, so the cut must order the two ends first. The "t" before
    // the start joins the "ur" behind the end, and the cursor stays at the start.
    Select(4, 3, 2, 2);
    EXPECT_EQ(RunCommand(CmdCut).level, FullScreen);
    EXPECT_EQ(ClipboardText(), "wo\r\nthree\r\nfo");
    EXPECT_EQ(Lines(w), (std::vector<std::string>{"one", "tur"}));
    EXPECT_EQ(w.lineCount, 2);
    EXPECT_EQ(LineNumberOf(w.currentLine), 2);
    EXPECT_EQ(w.cursorColumn, 2);
    EXPECT_FALSE(w.selecting);
    EXPECT_TRUE(w.modified);
}

TEST_F(ClipboardTest, CutWithoutSelectionDoesNothing)
{
    EditWindow& w = OpenWindow({"one"});
    SetClipboard("kept");
    EXPECT_EQ(RunCommand(CmdCut).level, NoRedraw);
    EXPECT_EQ(ClipboardText(), "kept");
    EXPECT_FALSE(w.modified);
}

// A selection larger than the clipboard: each cut removes only what the clipboard
// took, the rest stays selected and the status row says so until a key is
// pressed; cutting again takes the rest. No text is lost.
TEST_F(ClipboardTest, OversizedCutKeepsTheRestSelected)
{
    // Lines and columns count from 1. The start and end are in text order, whichever end holds the
    // cursor.
    struct Case {
        int startLine, startColumn, endLine, endColumn;
        int stopLine;                    // the line whose piece did not fit
        int restLine, restColumn;        // the selection's far end after the first cut
        bool breakKept;                  // the head and the stop line were too long to join
        const char* message;
    };
    const Case cases[] = {
        {1, 1, 201, 1, 163, 39, 1, false, " Clipboard full: 162 of 200 lines cut, the rest stays selected"},
        {1, 3, 163, 50, 163, 1, 52, false, " Clipboard full: 162 of 163 lines cut, the rest stays selected"},
        {1, 100, 164, 50, 163, 3, 50, true, " Clipboard full: 162 of 164 lines cut, the rest stays selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        StartEditor();
        std::vector<std::string> lines = NumberedLines(200, 200);
        lines.push_back("tail");
        EditWindow& w = OpenWindow(lines);
        // The anchor is put at the far end and the cursor at the start, so after the first cut the
        // anchor is the end that has moved.
        Select(c.endLine, c.endColumn, c.startLine, c.startColumn);

        // Queued beforehand, since the command waits for it while its message is on display.
        ScriptType(SpaceKey);
        const Ran first = RunCommand(CmdCut);
        EXPECT_EQ(first.level, FullScreen);
        EXPECT_EQ(ScriptKeysLeft(), 0u) << "the message waits for a key";
        EXPECT_EQ(Head(first.statusRow, c.message), "");
        const std::string firstClip = ClipboardText();
        // The part of the start line before the selection, which neither cut may remove.
        const std::string head = lines[c.startLine - 1].substr(0, c.startColumn - 1);
        // As Joined counts from 0, this range covers the lines after the start line up to the one
        // before the stop line. The clipboard therefore ends with a line break.
        EXPECT_EQ(firstClip, lines[c.startLine - 1].substr(c.startColumn - 1) + "\r\n" +
                                 Joined(lines, c.startLine, c.stopLine - 1));
        ASSERT_TRUE(w.selecting);
        EXPECT_EQ(LineNumberOf(w.currentLine), c.startLine);
        EXPECT_EQ(w.cursorColumn, c.startColumn);
        EXPECT_EQ(w.anchorLine, c.restLine);
        EXPECT_EQ(w.anchorColumn, c.restColumn);
        const std::vector<std::string> afterFirst = Lines(w);
        if (c.breakKept) {
            EXPECT_EQ(afterFirst[0], head);
            EXPECT_EQ(afterFirst[1], lines[c.stopLine - 1]);
        } else {
            EXPECT_EQ(afterFirst[0], head + lines[c.stopLine - 1]);
        }

        // No key is queued this time: the rest fits, so no message has to be dismissed.
        const Ran second = RunCommand(CmdCut);
        EXPECT_EQ(second.level, FullScreen);
        EXPECT_FALSE(w.selecting);
        // After both cuts the text before the selection and the text behind it form one line. In
        // case 1 that is nothing plus "tail".
        std::vector<std::string> expected{head + lines[c.endLine - 1].substr(c.endColumn - 1)};
        expected.insert(expected.end(), lines.begin() + c.endLine, lines.end());
        EXPECT_EQ(Lines(w), expected) << "the two cuts removed exactly the selection";
        EXPECT_EQ(w.lineCount, static_cast<std::int32_t>(expected.size()));

        std::string selected = lines[c.startLine - 1].substr(c.startColumn - 1) + "\r\n" +
                               Joined(lines, c.startLine, c.endLine - 1) +
                               lines[c.endLine - 1].substr(0, c.endColumn - 1);
        std::string secondClip = ClipboardText();
        if (c.breakKept) {
            ASSERT_EQ(secondClip.substr(0, 2), "\r\n") << "the kept line break goes with the rest";
            // The first clipboard already ends with this break, and the second repeats it because
            // it was still in the window. Counted twice, it would spoil the comparison below.
            secondClip.erase(0, 2);
        }
        EXPECT_EQ(firstClip + secondClip, selected) << "the clipboards together hold the selection";
    }
}

TEST_F(ClipboardTest, CutLineRemovesTheCursorLine)
{
    struct Case {
        const char* line8;
        int column; // where the cursor ends on the former line 8
    };
    for (const Case& c : {Case{"the eighth line", 12}, Case{"short", 6}, Case{"", 1}}) {
        StartEditor();
        std::vector<std::string> lines = NumberedLines(30, 20);
        lines[7] = c.line8;
        EditWindow& w = OpenWindow(lines);
        PlaceCursor(7, 12, 4);
        EXPECT_EQ(RunCommand(CmdCutLine).level, FullScreen);
        EXPECT_EQ(ClipboardText(), lines[6] + "\r\n");
        EXPECT_EQ(w.lineCount, 29);
        EXPECT_EQ(LineNumberOf(w.currentLine), 7);
        EXPECT_EQ(w.lineBuffer.View(), c.line8);
        EXPECT_EQ(w.cursorColumn, c.column);
        EXPECT_EQ(w.cursorRow, 5) << "the row the move down gave";
        EXPECT_FALSE(w.selecting);
        EXPECT_TRUE(w.modified);
        std::vector<std::string> expected = lines;
        expected.erase(expected.begin() + 6);
        EXPECT_EQ(Lines(w), expected);
    }
}

TEST_F(ClipboardTest, CutLineOnTheBottomRowKeepsTheRow)
{
    EditWindow& w = OpenWindow(NumberedLines(40, 20));
    // With 25 screen rows, row 0 being the status row, text rows run from 0 to 23. The move down
    // cannot go lower here, so the row stays.
    PlaceCursor(30, 3, 23);
    EXPECT_EQ(RunCommand(CmdCutLine).level, FullScreen);
    EXPECT_EQ(w.cursorRow, 23);
    EXPECT_EQ(LineNumberOf(w.currentLine), 30);
    EXPECT_EQ(w.lineBuffer.View(), NumberedLine(31, 20));
    EXPECT_EQ(w.cursorColumn, 3);
}

TEST_F(ClipboardTest, CutLineRefusesTheLastLineAndAnActiveSelection)
{
    EditWindow& w = OpenWindow({"one", "two", "three"});
    SetClipboard("kept");
    // On the last line there is no line below for the cursor to move to.
    PlaceCursor(3, 2);
    EXPECT_EQ(RunCommand(CmdCutLine).level, NoRedraw);
    Select(1, 1, 1, 3);
    EXPECT_EQ(RunCommand(CmdCutLine).level, NoRedraw);
    EXPECT_EQ(ClipboardText(), "kept");
    EXPECT_EQ(Lines(w), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_FALSE(w.modified);
}

TEST_F(ClipboardTest, CutLineTakesAnEditedLine)
{
    EditWindow& w = OpenWindow({"one", "two"});
    // The edit exists only in the line buffer while the line store still holds "one"; the command
    // has to take the buffer's text.
    w.lineBuffer = std::string_view{"edited"};
    w.bufferDirty = true;
    RunCommand(CmdCutLine);
    EXPECT_EQ(ClipboardText(), "edited\r\n");
    EXPECT_EQ(Lines(w), (std::vector<std::string>{"two"}));
}

TEST_F(ClipboardTest, PasteInsertsAtTheCursor)
{
    struct Case {
        std::vector<std::string> lines;
        int line, column;
        std::string clipboard;
        std::vector<std::string> expected;
        int cursorLine, cursorColumn;
    };
    // Here LF makes the break and CR is dropped, so "1\n2\r" splits once, unlike a terminal paste,
    // where a lone CR also breaks. A TAB is one character: "\tX" at column 2 leaves the cursor at
    // 4. Of 300 characters 255 are kept, with the cursor just past them at 256.
    const Case cases[] = {
        {{"wxyz"}, 1, 3, "a\r\nb", {"wxa", "byz"}, 2, 2},
        {{"first", "second"}, 2, 1, "one\r\ntwo\r\n", {"first", "one", "two", "second"}, 4, 1},
        {{"abc"}, 1, 2, "\tX", {"a\tXbc"}, 1, 4},
        {{"abc"}, 1, 2, "", {"abc"}, 1, 2},
        {{"ab"}, 1, 2, "1\n2\r", {"a1", "2b"}, 2, 2},
        {{""}, 1, 1, std::string(300, 'x'), {std::string(255, 'x')}, 1, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard.substr(0, 20));
        StartEditor();
        EditWindow& w = OpenWindow(c.lines);
        PlaceCursor(c.line, c.column);
        SetClipboard(c.clipboard);
        // Waits in the queue before the command starts, so that the last check can show it was
        // thrown away.
        ScriptTypeAhead(SpaceKey);
        EXPECT_EQ(RunCommand(CmdPaste).level, FullScreen);
        EXPECT_EQ(Lines(w), c.expected);
        EXPECT_EQ(w.lineCount, static_cast<std::int32_t>(c.expected.size()));
        EXPECT_EQ(LineNumberOf(w.currentLine), c.cursorLine);
        EXPECT_EQ(w.cursorColumn, std::min(c.cursorColumn, w.lineBuffer.Length() + 1));
        EXPECT_TRUE(w.modified) << "even an empty paste marks the window";
        EXPECT_EQ(ClipboardText(), c.clipboard) << "paste leaves the clipboard";
        EXPECT_FALSE(KeyPressed()) << "keys waiting during a paste are dropped";
    }
}

TEST_F(ClipboardTest, PasteReplacesTheSelection)
{
    EditWindow& w = OpenWindow({"abcd", "one", "two", "three"});
    SetClipboard("\tX");
    Select(1, 2, 1, 4);
    RunCommand(CmdPaste);
    EXPECT_EQ(Lines(w)[0], "a\tXd");
    EXPECT_EQ(w.cursorColumn, 4);
    EXPECT_FALSE(w.selecting);

    // The second selection runs backwards over three lines: "o" remains before it and "ree" behind
    // it, with "Z" set between them.
    Select(4, 3, 2, 2);
    SetClipboard("Z");
    RunCommand(CmdPaste);
    EXPECT_EQ(Lines(w), (std::vector<std::string>{"a\tXd", "oZree"}));
    EXPECT_EQ(w.lineCount, 2);
}

TEST_F(ClipboardTest, PasteOnTheFirstRowOfTheFirstLine)
{
    EditWindow& w = OpenWindow({"end"});
    SetClipboard("a\r\nb\r\n");
    RunCommand(CmdPaste);
    EXPECT_EQ(Lines(w), (std::vector<std::string>{"a", "b", "end"}));
    // The paste happens at the very start of the text, so the window's firstLine has to follow to
    // the new first record; a stale handle would lose the lines above "end".
    EXPECT_TRUE(LineIsFirst(w.firstLine)) << "the first line's record was replaced";
    EXPECT_EQ(LineGetText(w.firstLine).View(), "a");
    EXPECT_EQ(LineNumberOf(w.currentLine), 3);
    EXPECT_EQ(w.cursorRow, 0);
    // Text row 0 is screen row 1, below the status row. The two pasted lines therefore lie above
    // the visible part.
    EXPECT_EQ(ScriptRowText(1).substr(0, 4), "end ") << "the cursor keeps its screen row";
}

TEST_F(ClipboardTest, CutInOneWindowPasteInAnother)
{
    EditWindow& a = OpenWindow({"alpha", "beta"});
    Select(1, 1, 2, 1);
    RunCommand(CmdCut);
    // Opening a window also makes it current, so the next paste goes to this one. The clipboard
    // belongs to the editor, not to a window.
    EditWindow& b = OpenWindow({"x"});
    RunCommand(CmdPaste);
    EXPECT_EQ(Lines(b), (std::vector<std::string>{"alpha", "x"}));
    // Can be read while the other window is current, because each window has its own line buffer.
    EXPECT_EQ(Lines(a), (std::vector<std::string>{"beta"}));
    SwitchTo(a);
    RunCommand(CmdPaste);
    EXPECT_EQ(Lines(a), (std::vector<std::string>{"alpha", "beta"}));
}
