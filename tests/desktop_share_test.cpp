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
