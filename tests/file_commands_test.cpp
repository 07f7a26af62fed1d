/*
 * Runs the quit, save, save-as and load commands on real files in a temporary directory. A test
 * opens windows, changes them, queues the answers and any failure, and then calls the command,
 * which asks its questions and finishes within that one call. Afterwards it compares the returned
 * redraw level, the files, the window flags and the screen. A newly opened window goes to the head
 * of the window list, so the commands that visit several windows reach the last one opened first.
 */
#include "text/file_commands.h"

#include "console/text_screen.h"
#include "platform/scripted/scripted.h"
#include "shell/editor.h"
#include "shell/startup.h"
#include "shell/the_editor.h"
#include "tests/file_commands_fixture.h"
#include "text/edit_windows.h"

#include <gtest/gtest.h>

namespace {

KeyEvent F2{0x3C00, 0, 0, 0};
// CmdSave serves two keys and tells them apart by this event: F2 saves the current window, this
// one every modified window.
KeyEvent CtrlShiftS{0x1F13, 1, 1, 0};
KeyEvent ShiftF2{0x5500, 0, 1, 0};
KeyEvent F3{0x3D00, 0, 0, 0};
KeyEvent Esc{0x011B, 0, 0, 0};

// The high byte is the scan code and the low byte the character, so the answers are typed as small
// letters although the question shows capitals.
constexpr std::uint16_t KeyY = 0x1579, KeyN = 0x316E, KeyC = 0x2E63, KeyEnter = 0x1C0D;
constexpr std::uint16_t KeyTab = 0x0F09, KeySpace = 0x3920;

using FileCommands = FileCommandsFixture;

} // namespace

TEST_F(FileCommands, QuitWithoutModifiedWindowsEndsAtOnce)
{
    Open("a.txt", "one\n");
    Open("b.txt", "two\n");
    EXPECT_EQ(CmdQuit(editor, Esc), Quit);
    EXPECT_EQ(ScriptKeyWaits(), 0) << "no question was asked";
    EXPECT_EQ(dir.Read("a.txt"), "one\n");
}

TEST_F(FileCommands, QuitAnsweredYesThenCancel)
{
    EditWindow& a = Open("a.txt", "one\n");
    EditWindow& b = Open("b.txt", "two\n");
    Change(a, "ONE");
    Change(b, "TWO"); // b is asked about first: the most recently opened
    // Change made b current, so this puts a back. The order of the questions must follow the
    // window list, not the current window, and a must still be current after the cancel.
    editor.currentWindow = &a;
    ScriptType(KeyY);
    ScriptType(KeyC);
    EXPECT_EQ(CmdQuit(editor, Esc), FullScreen);
    // The answer Y saved b before the cancel came, and a cancel does not undo that. The LF read
    // from the file is written back as CR LF.
    EXPECT_EQ(dir.Read("b.txt"), "TWO\r\n");
    EXPECT_FALSE(b.modified);
    EXPECT_EQ(dir.Read("a.txt"), "one\n");
    EXPECT_TRUE(a.modified);
    EXPECT_EQ(editor.currentWindow, &a);
    const std::string question = " Do you want save \"a.txt\" ? (Y/N/C)";
    EXPECT_EQ(ScriptRowText(0).substr(0, question.size()), question);
    for (int x = 0; x < static_cast<int>(question.size()); ++x) {
        char c = question[x];
        // With this name the marked letters are at columns 29, 31 and 33; the limit on x keeps
        // letters near the start of the row out of the test.
        bool marked = (c == 'Y' || c == 'N' || c == 'C') && x > 20;
        EXPECT_EQ(ScriptAttributeAt(x, 0), marked ? 0x74 : 0x70) << x;
    }
    EXPECT_NE(ScriptRowText(1).find("ONE"), std::string::npos) << "the window asked about is shown";
}

TEST_F(FileCommands, QuitAnsweredNoLeavesTheFile)
{
    EditWindow& a = Open("a.txt", "one\n");
    Change(a, "ONE");
    ScriptType(KeyN);
    // N gives up the change, so the quit goes through without a write.
    EXPECT_EQ(CmdQuit(editor, Esc), Quit);
    EXPECT_EQ(dir.Read("a.txt"), "one\n");
}

TEST_F(FileCommands, QuitKeepsRunningWhenASaveFails)
{
    EditWindow& a = Open("a.txt", "one\n");
    EditWindow& b = Open("b.txt", "two\n");
    Change(a, "ONE");
    Change(b, "TWO");
    // Only one open is made to fail, and the first save is that of b, the window opened last.
    FailNextSave(5);
    ScriptType(KeyY);
    ScriptType(KeySpace); // dismisses the error box
    // A failed save stops the quit just as C does; going on would lose the text of b.
    EXPECT_EQ(CmdQuit(editor, Esc), FullScreen);
    EXPECT_EQ(ScriptRowText(0).substr(0, 29), " Error #5: File access denied");
    EXPECT_EQ(ScriptKeysLeft(), 0u) << "a was not asked about after the failure";
    EXPECT_TRUE(a.modified);
    EXPECT_TRUE(b.modified);
    EXPECT_EQ(dir.Read("b.txt"), "two\n");
}

TEST_F(FileCommands, SaveAllWritesOnlyModifiedWindows)
{
    Open("a.txt", "one\n");
    EditWindow& b = Open("b.txt", "two\n");
    Open("c.txt", "three\n");
    Change(b, "TWO");
    EXPECT_EQ(CmdSave(editor, CtrlShiftS), CurrentLine);
    EXPECT_EQ(dir.Read("a.txt"), "one\n") << "LF endings would have become CR LF";
    EXPECT_EQ(dir.Read("b.txt"), "TWO\r\n");
    EXPECT_EQ(dir.Read("c.txt"), "three\n");
    EXPECT_FALSE(b.modified);
    // Change had made b current, and saving all windows must not move the user to another one.
    EXPECT_EQ(editor.currentWindow, &b);
}

TEST_F(FileCommands, SaveAllGoesOnAfterAFailure)
{
    EditWindow& a = Open("a.txt", "one\n");
    EditWindow& b = Open("b.txt", "two\n");
    Change(a, "ONE");
    Change(b, "TWO");
    editor.currentWindow = &a;
    FailNextSave(5); // b comes first
    // This key is for the error box of b. The failure is used up by then, so the save of a that
    // follows succeeds.
    ScriptType(KeyEnter);
    EXPECT_EQ(CmdSave(editor, CtrlShiftS), CurrentLine);
    EXPECT_EQ(ScriptKeysLeft(), 0u) << "the error box was shown";
    EXPECT_TRUE(b.modified);
    EXPECT_EQ(dir.Read("b.txt"), "two\n");
    EXPECT_FALSE(a.modified);
    EXPECT_EQ(dir.Read("a.txt"), "ONE\r\n");
    EXPECT_EQ(editor.currentWindow, &a);
}

TEST_F(FileCommands, SaveRewritesAnUnmodifiedWindow)
{
    EditWindow& a = Open("a.txt", "x\n");
    EXPECT_FALSE(a.modified);
    EXPECT_EQ(CmdSave(editor, F2), CurrentLine);
    // The LF that became CR LF proves that the file was really written although nothing had
    // changed.
    EXPECT_EQ(dir.Read("a.txt"), "x\r\n");
    EXPECT_EQ(ScriptRowText(0).substr(0, 14), " Save \"a.txt\" ");
}

TEST_F(FileCommands, SaveCommitsTheEditBufferFirst)
{
    EditWindow& a = Open("a.txt", "x\n");
    // The text is put into the edit buffer without the commit that Change would do, so the save
    // itself must move it into the line before writing.
    a.lineBuffer.Assign("typed");
    a.bufferDirty = true;
    CmdSave(editor, F2);
    EXPECT_EQ(dir.Read("a.txt"), "typed\r\n");
    EXPECT_FALSE(a.modified);
}

TEST_F(FileCommands, SaveAsTakesTheNewNameButKeepsTheLanguage)
{
    EditWindow& a = Open("a.pas", "begin\n");
    std::uint8_t language = a.language;
    ASSERT_NE(language, LanguageOfName("b.c")) << "the test needs two languages";
    Change(a, "end.");
    // Five backspaces remove exactly the five characters of a.pas.
    TypeBackspaces(5); // the input starts with the current name
    TypeText("b.c");
    ScriptType(KeyTab); // starts the input again with the text as it is
    ScriptType(KeyEnter);
    EXPECT_EQ(CmdSaveAs(editor, ShiftF2), CurrentLine);
    EXPECT_EQ(dir.Read("b.c"), "end.\r\n");
    EXPECT_EQ(dir.Read("a.pas"), "begin\n");
    EXPECT_EQ(a.fileName.View(), dir.Path("b.c"));
    EXPECT_EQ(a.title.View(), "b.c");
    // The language stays the one chosen when the file was opened, even though the new extension
    // belongs to another.
    EXPECT_EQ(a.language, language);
    EXPECT_FALSE(a.modified);
}

TEST_F(FileCommands, SaveAsFailureKeepsTheOldName)
{
    EditWindow& a = Open("a.txt", "one\n");
    Change(a, "ONE");
    // Without backspaces the digit is added to the current name, which makes a.txt2.
    TypeText("2");
    ScriptType(KeyEnter);
    FailNextSave(5);
    ScriptType(KeyEnter); // dismisses the error box
    EXPECT_EQ(CmdSaveAs(editor, ShiftF2), CurrentLine);
    // The window takes the new name only after a successful write; otherwise a later F2 would go
    // to a file that was refused.
    EXPECT_EQ(a.title.View(), "a.txt");
    EXPECT_TRUE(a.modified);
    EXPECT_FALSE(dir.Exists("a.txt2"));
}

TEST_F(FileCommands, LoadOfAMissingNameGivesAnEmptyWindowUnderIt)
{
    EditWindow& a = Open("a.txt", "one\n");
    // The load prompt starts empty, unlike that of Save As, so the whole path is typed without
    // backspaces.
    TypeText(dir.Path("new.txt"));
    ScriptType(KeyEnter);
    ScriptType(KeyEnter); // dismisses the error box
    EXPECT_EQ(CmdLoadFile(editor, F3), FullScreen);
    EXPECT_EQ(ScriptRowText(0).substr(0, 25), " Error #2: File not found");
    EditWindow& loaded = *editor.currentWindow;
    ASSERT_NE(&loaded, &a);
    // The new window becomes the head of the list and links to the one that was there.
    EXPECT_EQ(editor.windowList, &loaded);
    EXPECT_EQ(loaded.next, &a);
    EXPECT_EQ(loaded.fileName.View(), dir.Path("new.txt"));
    EXPECT_EQ(loaded.title.View(), "new.txt");
    // A window without text still has one line, which is empty.
    EXPECT_EQ(loaded.lineCount, 1);
    EXPECT_TRUE(loaded.lineBuffer.Empty());
    EXPECT_FALSE(dir.Exists("new.txt"));
    CmdSave(editor, F2);
    EXPECT_TRUE(dir.Exists("new.txt")) << "saving a new window creates its file";
    EXPECT_EQ(dir.Read("new.txt"), "") << "one empty line: no line end";
}

TEST_F(FileCommands, LoadOpensAnExistingFile)
{
    dir.Write("b.txt", "bee\n");
    Open("a.txt", "one\n");
    TypeText(dir.Path("b.txt"));
    ScriptType(KeyEnter);
    EXPECT_EQ(CmdLoadFile(editor, F3), FullScreen);
    EXPECT_EQ(editor.currentWindow->title.View(), "b.txt");
    // Loading also fills the edit buffer with the first line, where the cursor starts.
    EXPECT_EQ(editor.currentWindow->lineBuffer.View(), "bee");
}

// A window whose file could not be read holds none of that file's text.
TEST_F(FileCommands, AnUnreadFileIsNeverOverwrittenByItsWindow)
{
    // The file is written first and then refuses to open with code 5, so the window is empty while
    // the disk still holds text. Saving the window would destroy that text, and each way of saving
    // must therefore be refused.
    EditWindow& a = OpenFailing("a.txt", "precious\n", 5);
    EXPECT_EQ(a.loadError, 5);
    Change(a, "junk");
    ScriptType(KeyEnter); // dismisses the error box
    CmdSave(editor, F2);
    EXPECT_EQ(ScriptRowText(0).substr(0, 29), " Error #5: File access denied");
    EXPECT_TRUE(a.modified);
    ScriptType(KeyEnter);
    // Saving all windows must meet the same refusal as F2, and so must the Y answer to the quit
    // question below.
    CmdSave(editor, CtrlShiftS);
    ScriptType(KeyY);
    ScriptType(KeyEnter);
    EXPECT_EQ(CmdQuit(editor, Esc), FullScreen);
    TypeBackspaces(5); // Save As under another name of the same file
    // The path is spelled differently but leads to the same file, so comparing the names as text
    // would not be enough to protect it.
    TypeText("./a.txt");
    ScriptType(KeyEnter);
    ScriptType(KeyEnter); // dismisses the error box
    CmdSaveAs(editor, ShiftF2);
    // An empty script shows that each of the four refusals put up an error box and took its key.
    EXPECT_EQ(ScriptKeysLeft(), 0u);
    EXPECT_EQ(dir.Read("a.txt"), "precious\n");
    EXPECT_TRUE(a.modified);

    TypeBackspaces(5); // another name lifts the guard
    TypeText("b.txt");
    ScriptType(KeyEnter);
    CmdSaveAs(editor, ShiftF2);
    EXPECT_EQ(dir.Read("b.txt"), "junk") << "the window holds one line";
    EXPECT_FALSE(a.modified);
    // After the save under b.txt the window is an ordinary one again, and F2 writes there without
    // a refusal.
    Change(a, "more");
    CmdSave(editor, F2);
    EXPECT_EQ(dir.Read("b.txt"), "more");
    EXPECT_EQ(dir.Read("a.txt"), "precious\n");
}

TEST_F(FileCommands, AMissingFileMayBeCreated)
{
    // With code 2 and no contents the helper creates no file and arranges no failure; the open
    // fails by itself. There is no text on disk to protect, so this load error must not block the
    // save.
    EditWindow& a = OpenFailing("a.txt", "", 2);
    Change(a, "new");
    CmdSave(editor, F2);
    EXPECT_EQ(dir.Read("a.txt"), "new");
    EXPECT_FALSE(a.modified);
}

TEST_F(FileCommands, SaveAsKeepsANameThatArrivesAllAtOnce)
{
    EditWindow& a = Open("a.txt", "one\n");
    Change(a, "ONE");
    const std::uint16_t b = 0x3062, dot = 0x342E, c = 0x2E63, back = 0x0E08;
    // A fast link delivers the whole answer in one go, a Tab in its middle.
    ScriptTypeTogether({back, back, back, back, back, b, dot, KeyTab, c, KeyEnter});
    // The Tab restarts the input with "b." in it while the c and the Enter are already waiting. If
    // the restart dropped waiting keys, the c would be lost and the name would be wrong.
    EXPECT_EQ(CmdSaveAs(editor, ShiftF2), CurrentLine);
    EXPECT_EQ(dir.Read("b.c"), "ONE\r\n");
    EXPECT_EQ(a.title.View(), "b.c");
}
