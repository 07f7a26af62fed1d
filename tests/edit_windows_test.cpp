/*
 * Checks how windows are opened, named and switched, by running the whole editor on a scripted
 * screen. ScriptStart comes first in each run, then files are written and keys queued, and only
 * then does RunEditor take them; the windows it leaves behind are inspected or given further
 * commands. A newly opened window becomes the current one and the head of the window list, which
 * the expected orders below rely on.
 */
#include "shell/the_editor.h"
#include "tests/editor_session.h"
#include "tests/temp_dir.h"
#include "text/edit_windows.h"
#include "text/line_store.h"

using namespace keys;

TEST(EditWindows, TitlesAndLanguagesComeFromTheName)
{
    struct Case { const char* name; const char* title; int language; };
    // The title is what follows the last slash or backslash. In "dir.c/readme" the dot belongs to
    // the directory, so the language is the same as for "notes".
    for (const Case& c : {Case{"C:\\SRC\\MAIN.PAS", "MAIN.PAS", 2}, Case{"notes", "notes", 9},
                          Case{"dir.c/readme", "readme", 9}, Case{"src/x.HPP", "x.HPP", 0}}) {
        ScriptStart(80, 25);
        RunEditor({});
        NewFileWindow(editor, c.name);
        EXPECT_EQ(Window().title.View(), c.title) << c.name;
        EXPECT_EQ(Window().fileName.View(), c.name);
        EXPECT_EQ(Window().language, c.language) << c.name;
        EXPECT_EQ(WindowTitleOf(c.name).View(), c.title);
    }
}

TEST(EditWindows, MissingFileGivesAnEmptyWindowUnderItsName)
{
    ScriptStart(80, 25);
    TempDir dir;
    RunEditor({});
    std::uint16_t error = 0;
    // The error is reported, yet a window is opened all the same; its empty text still counts as
    // one line.
    OpenFileWindow(editor, dir.Path("new.txt"), error);
    EXPECT_EQ(error, 2);
    EXPECT_EQ(Window().title.View(), "new.txt");
    EXPECT_EQ(Window().lineCount, 1);
    EXPECT_TRUE(Window().lineBuffer.Empty());
    EXPECT_FALSE(Window().modified);
}

TEST(EditWindows, TheSameFileTwiceGivesTwoSeparateTexts)
{
    ScriptStart(80, 25);
    TempDir dir;
    dir.Write("a.txt", "one\ntwo");
    // X goes into the window opened last. F6 and Down then leave that window and the other one's
    // first line, so the stored records can be compared.
    Type({Char('X'), F6, Down});
    RunEditor({dir.Path("a.txt"), dir.Path("a.txt")});
    EditWindow& second = *editor.windowList;
    EXPECT_EQ(LineGetText(second.firstLine).View(), "Xone");
    EXPECT_EQ(LineGetText(second.next->firstLine).View(), "one");
    EXPECT_NE(second.firstLine, second.next->firstLine);
}

TEST(EditWindows, NextWindowCyclesAndAlwaysRedrawsAll)
{
    ScriptStart(80, 25);
    RunEditor({});
    KeyEvent event{};
    EditWindow* only = editor.currentWindow;
    EXPECT_EQ(CmdNextWindow(editor, event), FullScreen);
    EXPECT_EQ(editor.currentWindow, only);
    // The list is now c, b and the first window, so three steps from c lead back to c.
    NewFileWindow(editor, "b");
    NewFileWindow(editor, "c");
    EXPECT_EQ(editor.currentWindow->title.View(), "c");
    CmdNextWindow(editor, event);
    EXPECT_EQ(editor.currentWindow->title.View(), "b");
    CmdNextWindow(editor, event);
    CmdNextWindow(editor, event);
    EXPECT_EQ(editor.currentWindow->title.View(), "c") << "from the last window back to the head";
}

TEST(EditWindows, LeavingAWindowKeepsItsEditsAndCursor)
{
    ScriptStart(80, 25);
    TempDir dir;
    dir.Write("a.txt", "abc");
    dir.Write("b.txt", "xyz");
    // The edit is made in b.txt, the file opened last; with two windows, the second F6 returns to
    // it.
    Type({End, Char('!'), F6, F6});
    RunEditor({dir.Path("a.txt"), dir.Path("b.txt")});
    EXPECT_EQ(Window().title.View(), "b.txt");
    EXPECT_EQ(Window().lineBuffer.View(), "xyz!");
    EXPECT_TRUE(Window().modified);
    EXPECT_EQ(Window().cursorColumn, 5);
}
