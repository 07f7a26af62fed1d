// Text files when things go wrong: missing and read-only files, failing DOS
// calls and an exhausted heap; and what a save keeps of the file it replaces.
#include "platform/heap.h"
#include "platform/scripted/scripted.h"
#include "tests/line_list_helpers.h"
#include "tests/temp_dir.h"
#include "text/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// A text of several 4096-byte blocks, as lines and as the bytes they save as.
Lines BigText()
{
    // Joined with CR LF this is 13,888 bytes: 1,000 for "line ", 490 digits, 12,000 dashes and 199
    // line ends of two bytes. That is more than three 4096-byte blocks, so a failing call can be
    // placed in the middle of a transfer.
    Lines lines;
    for (int i = 0; i < 200; ++i) lines.push_back("line " + std::to_string(i) + Repeat('-', 60));
    return lines;
}

class TextFileErrors : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptStart(80, 25);
        SetMemoryKind(0);
        // Called for its effect: it takes an error that an earlier test may have left pending, so
        // a later check of the line store sees what its own test caused.
        LineStoreTakeError();
    }

    // Names at the top level of the test's directory, with links and subdirectories among them but
    // not what lies inside those. Comparing the whole set is how the tests notice a temporary that
    // a save left behind, whatever its name is.
    std::set<std::string> FilesInDir() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path("")))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::uint16_t Save(const std::string& name, const Lines& lines)
    {
        // No test expects 99, so a save that returns without setting the error is noticed.
        std::uint16_t error = 99;
        SaveTextFile(dir.Path(name), MakeList(lines), error);
        return error;
    }
    // Loads and expects the failure result: one empty line, alone on the heap.
    void ExpectEmptyLoad(const std::string& name, std::uint16_t expectedError)
    {
        std::uint16_t error = 0;
        // Measured afresh for each load, because the empty line of an earlier load in the same
        // test is still on the heap and must not be counted.
        std::uint64_t before = HeapBytesInUse();
        LineHandle first = LoadTextFile(dir.Path(name), 8, error);
        EXPECT_EQ(error, expectedError);
        // A load without room for even the empty line returns handle 0, and then there is no list
        // to read below.
        ASSERT_NE(first, 0u);
        EXPECT_EQ(TextsOf(first), (Lines{""}));
        EXPECT_EQ(HeapBytesInUse() - before, 16u) << "what was loaded is released";
    }

    TempDir dir;
};

} // namespace

TEST_F(TextFileErrors, FilesThatCannotBeOpenedLoadAsOneEmptyLine)
{
    dir.Write("readonly.txt", "text");
    // Without write permission even loading is refused with 5. Root could open such a file for
    // writing, so the result has to come from the mode bits and not from a failed open.
    chmod(dir.Path("readonly.txt").c_str(), 0444);
    ExpectEmptyLoad("missing.txt", 2);
    ExpectEmptyLoad("no/such/dir.txt", 3);
    ExpectEmptyLoad("readonly.txt", 5); // whoever runs the tests, root too
}

TEST_F(TextFileErrors, SavingOverAReadOnlyFileOrIntoNoDirectoryFails)
{
    dir.Write("readonly.txt", "old text");
    chmod(dir.Path("readonly.txt").c_str(), 0444);
    EXPECT_EQ(Save("readonly.txt", {"new"}), 5);
    EXPECT_EQ(dir.Read("readonly.txt"), "old text");
    EXPECT_EQ(Save("missing/x.txt", {"new"}), 3);
    // The refused saves must leave no temporary next to the old file either.
    EXPECT_EQ(FilesInDir(), (std::set<std::string>{"readonly.txt"}));
    std::uint16_t error = 0;
    // Called directly because Save would put the test's directory in front of the name, and the
    // name would no longer be empty.
    SaveTextFile("", MakeList({"x"}), error);
    EXPECT_EQ(error, 3);
}

TEST_F(TextFileErrors, AFailingSaveLeavesTheOldFileAndNoTemporary)
{
    // BigText saves in 2 blocks; the 3rd write is the cut at the end.
    const struct { const char* what; DosCall call; int nth; std::uint16_t code; } cases[] = {
        {"temporary not created", DosCall::Create, 1, 4},
        {"first block", DosCall::Write, 1, 101},
        {"a block part-way", DosCall::Write, 2, 101},
        {"the cut at the end", DosCall::Write, 3, 101},
        {"commit", DosCall::Commit, 1, 101},
        {"close", DosCall::Close, 2, 101}, // the 1st close is the probe's
        {"replacing", DosCall::Rename, 1, 5},
    };
    // 5,015 bytes, which is longer than one 4096-byte block, so damage beyond the first block of
    // the old file would show as well as damage at its start.
    const std::string original = "old\r\ncontents\r\n" + Repeat('#', 5000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("target.txt", original);
        // The code scripted here is the one the save must hand back unchanged, which is why each
        // row holds a single code for both.
        ScriptFailDosCall(c.call, c.nth, c.code);
        EXPECT_EQ(Save("target.txt", BigText()), c.code);
        EXPECT_EQ(dir.Read("target.txt"), original);
        EXPECT_EQ(FilesInDir(), (std::set<std::string>{"target.txt"}));
        // The nth in the table counts calls within one save, so every case needs a freshly started
        // scripted platform.
        ScriptStart(80, 25);
    }
}

// With no old file to protect, a failed save must leave the directory empty: neither new.txt nor a
// temporary. The save at the end goes through, which shows that the failures before it left
// nothing behind that blocks a later one.
TEST_F(TextFileErrors, AFailingSaveOfANewFileCreatesNothing)
{
    for (DosCall call : {DosCall::Write, DosCall::Commit, DosCall::Rename}) {
        ScriptFailDosCall(call, 1, 101);
        EXPECT_EQ(Save("new.txt", BigText()), 101);
        EXPECT_TRUE(FilesInDir().empty());
        ScriptStart(80, 25);
    }
    EXPECT_EQ(Save("new.txt", {"a", "b"}), 0);
    EXPECT_EQ(dir.Read("new.txt"), "a\r\nb");
    EXPECT_EQ(FilesInDir(), (std::set<std::string>{"new.txt"}));
}

TEST_F(TextFileErrors, AFailingReadGivesOneEmptyLine)
{
    std::string bytes;
    // A line end after every line makes 13,690 bytes. The second read is the one that fails, so
    // the load already has the bytes of the first, and the heap check in ExpectEmptyLoad proves
    // that lines made from them are given back.
    for (const std::string& line : BigText()) bytes += line + "\n";
    dir.Write("big.txt", bytes);
    ScriptFailDosCall(DosCall::Read, 2, 100);
    ExpectEmptyLoad("big.txt", 100);
}

// Unlike a failed read, a failed close comes when the text is complete, so the text is returned
// together with the error. A caller must therefore not take a nonzero error to mean that the list
// is the single empty line.
TEST_F(TextFileErrors, AFailedCloseAfterLoadingKeepsTheTextAndReportsIt)
{
    dir.Write("a.txt", "a\nb");
    ScriptFailDosCall(DosCall::Close, 1, 6);
    std::uint16_t error = 0;
    EXPECT_EQ(TextsOf(LoadTextFile(dir.Path("a.txt"), 8, error)), (Lines{"a", "b"}));
    EXPECT_EQ(error, 6);
}

TEST_F(TextFileErrors, ALoadTooBigForTheHeapGivesOneEmptyLineAndError203)
{
    std::string bytes;
    // The characters alone come to 113,890 bytes, far more than the 32,768-byte heap set below, so
    // the heap runs out part-way through the file. The lines loaded until then must be released,
    // or the empty line might find no room.
    for (int i = 0; i < 5000; ++i) bytes += "a line of the text " + std::to_string(i) + "\r\n";
    dir.Write("big.txt", bytes);
    HeapReset(32 * 1024);
    ExpectEmptyLoad("big.txt", 203);
    EXPECT_EQ(LineStoreTakeError(), 0) << "reported through the error, not left pending";

    HeapReset(8); // not even the empty line fits
    std::uint16_t error = 0;
    EXPECT_EQ(LoadTextFile(dir.Path("big.txt"), 8, error), 0u);
    EXPECT_EQ(error, 203);
    // Opening a missing file gives 2 when the empty line fits. Here there is no line to return at
    // all, and 203 takes the place of the 2.
    EXPECT_EQ(LoadTextFile(dir.Path("missing.txt"), 8, error), 0u);
    EXPECT_EQ(error, 203);
}

TEST_F(TextFileErrors, SavingKeepsPermissionBitsOwnerAndGroup)
{
    dir.Write("mode.txt", "old");
    chmod(dir.Path("mode.txt").c_str(), 0640);
    // Ordinarily just root may give a file to another user. Run by anyone else, the test compares
    // the runner's own ids, which a newly created file would normally have too.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir.Path("mode.txt").c_str(), 1234, 5678), 0); // not the owner a new file gets
    }
    // Taken after chmod and chown, so it holds what the save has to preserve.
    struct stat before {};
    stat(dir.Path("mode.txt").c_str(), &before);

    EXPECT_EQ(Save("mode.txt", {"new"}), 0);
    struct stat after {};
    stat(dir.Path("mode.txt").c_str(), &after);
    EXPECT_EQ(dir.Read("mode.txt"), "new");
    // The mask drops the file type and keeps the permission bits along with set-user-ID,
    // set-group-ID and sticky.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(FilesInDir(), (std::set<std::string>{"mode.txt"}));
}

TEST_F(TextFileErrors, ALinkStaysALinkAndItsFileGetsTheText)
{
    std::filesystem::create_directory(dir.Path("real"));
    dir.Write("real/file.txt", "old");
    // The target is relative, so it is resolved from the directory of the link and not from the
    // working directory. A save that renamed its temporary onto link.txt would turn the link into
    // a plain file and leave real/file.txt with the old text.
    std::filesystem::create_symlink("real/file.txt", dir.Path("link.txt"));
    EXPECT_EQ(Save("link.txt", {"new", "text"}), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.txt")));
    EXPECT_EQ(dir.Read("real/file.txt"), "new\r\ntext");
    EXPECT_EQ(FilesInDir(), (std::set<std::string>{"real", "link.txt"}));
}

// Replacing by rename would give one.txt a new inode and leave two.txt with the old text. A file
// with several hard links therefore has to be rewritten in place, which the unchanged inode and
// the link count of 2 confirm. The old 100 bytes are longer than the new 6, so a missing cut at
// the end would show too.
TEST_F(TextFileErrors, AllNamesOfAFileShareTheNewText)
{
    dir.Write("one.txt", Repeat('o', 100));
    std::filesystem::create_hard_link(dir.Path("one.txt"), dir.Path("two.txt"));
    struct stat before {};
    stat(dir.Path("one.txt").c_str(), &before);
    EXPECT_EQ(Save("one.txt", {"shared"}), 0);
    EXPECT_EQ(dir.Read("two.txt"), "shared");
    struct stat after {};
    stat(dir.Path("two.txt").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(FilesInDir(), (std::set<std::string>{"one.txt", "two.txt"}));
}
