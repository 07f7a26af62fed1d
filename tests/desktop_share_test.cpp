// Every copy and cut also reaches the desktop clipboard, in UTF-8.
#include "clipboard_fixture.h"

#include "editing/clipboard.h"

#include <gtest/gtest.h>

using namespace editing_test;

TEST(DesktopShare, CopiesAndCutsReachTheDesktop)
{
    struct Case {
        const char* what;
        Command command;
        bool selecting;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"copy", CmdCopy, true, {"\xe2\x94\x82x\nsec"}},       {"cut", CmdCut, true, {"\xe2\x94\x82x\nsec"}},
        {"cut line", CmdCutLine, false, {"a\xe2\x94\x82x\n"}}, {"copy without a selection", CmdCopy, false, {}},
        {"cut without a selection", CmdCut, false, {}},
    };
    for (const Case& c : cases) {
        // A new start for each case, because the whole list of sent texts is compared and must not
        // hold those of the case before.
        StartEditor();
        OpenWindow({"a\xb3x", "second"});
        if (c.selecting) Select(1, 2, 2, 4);
        RunCommand(c.command);
        EXPECT_EQ(ScriptDesktopClipboardTexts(), c.sent) << c.what;
    }
}

// A UTF-8 window's characters go as they are; a byte that starts no valid
// character goes as the code page 437 glyph the screen shows for it, so what
// the desktop gets is always valid UTF-8. A code page 437 window sends every
// byte's glyph. The clipboard is shared: each copy is read as the window it was
// copied from reads it.
TEST(DesktopShare, EachCopyIsReadAsItsWindowReadsIt)
{
    struct Case {
        const char* what;
        TextMode mode;
        std::string line;
        std::string sent;
    };
    const Case cases[] = {
        {"UTF-8 characters", TextMode::Utf8, "a\xe2\x94\x82\xc3\xa9", "a\xe2\x94\x82\xc3\xa9\n"},
        {"the same bytes in code page 437", TextMode::Cp437, "a\xe2\x94\x82\xc3\xa9",
         "a\xce\x93\xc3\xb6\xc3\xa9\xe2\x94\x9c\xe2\x8c\x90\n"},
        {"a stray byte", TextMode::Utf8, "a\xb3z", "a\xe2\x94\x82z\n"},
        {"a character cut short", TextMode::Utf8, "a\xe2\x94", "a\xce\x93\xc3\xb6\n"},
        {"an overlong form", TextMode::Utf8, "\xc0\xaf", "\xe2\x94\x94\xc2\xbb\n"},
        {"a surrogate", TextMode::Utf8, "\xed\xa0\x80", "\xcf\x86\xc3\xa1\xc3\x87\n"},
    };
    for (const Case& c : cases) {
        StartEditor();
        OpenWindow({c.line, "next"}).textMode = c.mode;
        RunCommand(CmdCutLine);
        EXPECT_EQ(ScriptDesktopClipboardTexts(), std::vector<std::string>{c.sent}) << c.what;
    }

    StartEditor();
    EditWindow& cp437 = OpenWindow({"\xc3\xa9", "next"});
    OpenWindow({"\xc3\xa9", "next"}).textMode = TextMode::Utf8;
    RunCommand(CmdCutLine);
    SwitchTo(cp437);
    RunCommand(CmdCutLine);
    EXPECT_EQ(ScriptDesktopClipboardTexts(), (std::vector<std::string>{"\xc3\xa9\n", "\xe2\x94\x9c\xe2\x8c\x90\n"}));
}
