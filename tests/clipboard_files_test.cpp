/*
 * Runs the clipboard save and load commands as a user would: the keys for the file name prompt are
 * queued first, then the command takes them while it runs. The results are checked in three
 * places: the file in a temporary directory, the editor's clipboard and the text of screen row 0.
 * The later tests provoke failures, first with paths that cannot be opened and then with DOS calls
 * scripted to fail, and check that the clipboard survives them.
 */
#include "clipboard_fixture.h"
#include "temp_dir.h"

#include "editing/clipboard.h"
#include "editing/clipboard_files.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace editing_test;

namespace {

class ClipboardFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartEditor();
        OpenWindow({"text"});
    }

    // Alt+F2 or Alt+F3 with a name typed and Enter, then a key for an error box.
    static Ran SaveAs(const std::string& name, bool failing = false) { return Transfer(CmdSaveClipboard, name, failing); }
    static Ran LoadFrom(const std::string& name, bool failing = false) { return Transfer(CmdLoadClipboard, name, failing); }
    static Ran Transfer(Command command, const std::string& name, bool failing)
    {
        // The keys have to be queued before the command runs, because the prompt and the error box
        // read them inside RunCommand.
        TypeText(name);
        ScriptType(EnterKey);
        if (failing) ScriptType(SpaceKey);
        const Ran ran = RunCommand(command);
        EXPECT_EQ(ScriptKeysLeft(), 0u) << "the error box took its key";
        return ran;
    }

    TempDir dir;
};

std::string AllBytesButNul()
{
    // Three rounds of 255 values and the six bytes of the tail give 771 bytes, with lone CR and LF
    // among them. NUL is left out because it ends the clipboard text.
    std::string bytes;
    for (int round = 0; round < 3; ++round)
        for (int c = 1; c < 256; ++c) bytes.push_back(static_cast<char>(c));
    return bytes + "\r\nlast";
}

} // namespace

TEST_F(ClipboardFileTest, SavedAndLoadedBackByteForByte)
{
    const std::string bytes = AllBytesButNul();
    SetClipboard(bytes);
    const std::string name = dir.Path("clip.txt");
    const Ran saved = SaveAs(name);
    EXPECT_EQ(saved.level, CurrentLine);
    // A name of 40 characters is shown without its first 8.
    const std::string shown = name.size() > 32 ? name.substr(name.size() - 32) : name;
    EXPECT_EQ(saved.statusRow.substr(0, 26 + shown.size()), " Save clipboard to file : " + shown)
        << "the field at x 26 shows the end of the name";
    EXPECT_EQ(dir.Read("clip.txt"), bytes) << "no header, no NUL";

    // Overwrites the clipboard so that the final comparison can succeed only with bytes read from
    // the file.
    SetClipboard("other");
    const Ran loaded = LoadFrom(name);
    EXPECT_EQ(loaded.level, CurrentLine);
    EXPECT_EQ(loaded.statusRow.substr(0, 28), " Load clipboard from file : ");
    EXPECT_EQ(ClipboardText(), bytes);
}

TEST_F(ClipboardFileTest, CopiedLinesSaveAsText)
{
    EditWindow& w = OpenWindow({"one", "two"});
    // Column 4 lies just past "two", so the selection takes the whole last line but no break after
    // it.
    Select(1, 1, 2, 4);
    RunCommand(CmdCopy);
    SaveAs(dir.Path("lines.txt"));
    EXPECT_EQ(dir.Read("lines.txt"), "one\r\ntwo") << "no line end after the last line";
    EXPECT_TRUE(w.selecting);

    SetClipboard("");
    // The old content makes the check meaningful: a save that skipped an empty clipboard would
    // leave "full" behind.
    dir.Write("lines.txt", "full");
    SaveAs(dir.Path("lines.txt"));
    EXPECT_EQ(dir.Read("lines.txt"), "") << "an empty clipboard gives an empty file";
}

TEST_F(ClipboardFileTest, LoadKeepsTheBytesBeforeANulAndAtMost32767)
{
    // The explicit length 5 keeps the NUL and "cd" in the string; a plain literal would stop at
    // "ab".
    dir.Write("nul.bin", std::string("ab\0cd", 5));
    LoadFrom(dir.Path("nul.bin"));
    EXPECT_EQ(ClipboardText(), "ab");

    std::string big(40000, 'b');
    // Index 32766 is the 32767th byte, the last one kept, so a cut one byte later would end in 'b'
    // instead.
    big[32766] = 'E';
    dir.Write("big.txt", big);
    LoadFrom(dir.Path("big.txt"));
    const std::string loaded = ClipboardText();
    EXPECT_EQ(loaded.size(), 32767u);
    EXPECT_EQ(loaded.back(), 'E');
}

TEST_F(ClipboardFileTest, OpenFailuresAreShownAndChangeNothing)
{
    dir.Write("readonly.txt", "locked");
    // Replaces the whole mode, leaving only the owner's read permission. The load below is
    // expected to be refused as well, not just the save.
    std::filesystem::permissions(dir.Path("readonly.txt"), std::filesystem::perms::owner_read);
    struct Case {
        std::string name;
        const char* message;
    };
    const Case cases[] = {
        {dir.Path("missing.txt"), " Error #2: File not found"},
        {dir.Path("nodir/clip.txt"), " Error #3: Path not found"},
        {dir.Path("readonly.txt"), " Error #5: File access denied"},
    };
    for (const Case& c : cases) {
        SetClipboard("kept");
        const Ran ran = LoadFrom(c.name, true);
        EXPECT_EQ(ran.level, CurrentLine);
        EXPECT_EQ(Head(ran.statusRow, c.message), "");
        EXPECT_EQ(ClipboardText(), "kept");
    }
    // Differs from the file's "locked", so a save that got through would show in the last check.
    SetClipboard("new");
    EXPECT_EQ(Head(SaveAs(dir.Path("nodir/clip.txt"), true).statusRow, " Error #3: Path not found"), "");
    EXPECT_EQ(Head(SaveAs(dir.Path("readonly.txt"), true).statusRow, " Error #5: File access denied"), "");
    EXPECT_EQ(dir.Read("readonly.txt"), "locked");
}

TEST_F(ClipboardFileTest, FailuresAfterTheFileIsOpen)
{
    struct Case {
        DosCall call;
        bool save;
        const char* message;
    };
    // A close that fails during a save is reported as a write error, just like a failed write.
    const Case cases[] = {
        {DosCall::Write, true, " Error #101: Disk write error"},
        {DosCall::Close, true, " Error #101: Disk write error"},
        {DosCall::Read, false, " Error #100: Disk read error"},
    };
    dir.Write("clip.txt", "on disk");
    for (const Case& c : cases) {
        SetClipboard("in memory");
        // A save opens and closes the existing file first to see that it may be
        // written; the close that can fail is the new file's, the second.
        ScriptFailDosCall(c.call, c.save && c.call == DosCall::Close ? 2 : 1, 29);
        const Ran ran = c.save ? SaveAs(dir.Path("clip.txt"), true) : LoadFrom(dir.Path("clip.txt"), true);
        EXPECT_EQ(Head(ran.statusRow, c.message), "");
        EXPECT_EQ(ClipboardText(), "in memory") << "a failed read leaves the clipboard";
    }
}
