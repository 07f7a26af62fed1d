// DOS calls that fail part-way (the create refused, a write or the close failing
// on a full or broken disk, a read failing) under every command that writes or
// reads a file: the code is shown, the window keeps its modified state, and every
// file on disk is as it was, with nothing left beside it.
#include "shell/the_editor.h"
#include "tests/case_name.h"
#include "tests/editor_session.h"
#include "tests/temp_dir.h"

#include <filesystem>
#include <map>

using namespace keys;

namespace {

// A file of two blocks, so that a failing second write or read comes half-way.
std::string TwoBlocks(char fill)
{
    std::string text;
    for (int i = 0; i < 100; ++i) text += std::string(58, fill) + "\r\n";
    return text + "end";
}

const std::string A = TwoBlocks('a'), B = TwoBlocks('b'), Clip = "clipboard file\r\n" + TwoBlocks('c');

// Start-up reads a.txt in three calls (two blocks and the end) and closes it once.
constexpr int StartUpReads = 3, StartUpCloses = 1;

constexpr ScriptKey AltF2{0x6900, Alt}, AltF3{0x6A00, Alt}, ShiftF2{0x5500, Shift}, CtrlShiftS{0x1F13, Ctrl | Shift},
    KeyY{0x1579};

struct FaultCase {
    std::string name;
    std::vector<ScriptKey> keys; // after typing "E" into a.txt
    std::string typed;           // a name typed at the command's prompt, then Enter
    DosCall call;
    int nth;
    std::uint16_t code;
    bool aModified; // a.txt's window afterwards
};

// Every command that writes a file, with every write fault, and every command
// that reads one, with a read fault half-way.
std::vector<FaultCase> FaultCases()
{
    // A save first opens an existing target to see that it may be written, and
    // closes it again; the new contents go into a temporary, then take its place.
    struct Writer {
        const char* name;
        std::vector<ScriptKey> keys;
        std::string typed;
        int closesBefore; // closes of the command before the temporary's
    };
    const Writer writers[] = {
        {"F2", {F2}, "", 1},
        {"SaveAll", {CtrlShiftS}, "", 1},
        {"SaveAsNew", {ShiftF2, Backspace, Backspace, Backspace, Backspace, Backspace}, "new.txt", 0},
        {"SaveAsOverB", {ShiftF2, Backspace, Backspace, Backspace, Backspace, Backspace}, "b.txt", 1},
        {"QuitYes", {Esc, KeyY}, "", 1},
        {"ClipboardSave", {Home, ShiftDown, {0x2E03, Ctrl}, AltF2}, "clip.txt", 1},
    };
    struct Fault {
        const char* name;
        DosCall call;
        int nth;
        std::uint16_t code;
    };
    const Fault faults[] = {
        {"Create4", DosCall::Create, 1, 4}, // a refusing directory (5) has the file written in place
        {"Write101", DosCall::Write, 1, 101}, // the first block of the temporary
        {"Close101", DosCall::Close, StartUpCloses + 1, 101},
    };
    std::vector<FaultCase> cases;
    for (const Writer& w : writers)
        for (const Fault& f : faults) {
            int nth = f.call == DosCall::Close ? f.nth + w.closesBefore : f.nth;
            cases.push_back({std::string(w.name) + "_" + f.name, w.keys, w.typed, f.call, nth, f.code, true});
        }
    // Half-way: the second block of a text file.
    cases.push_back({"F2_SecondWrite101", {F2}, "", DosCall::Write, 2, 101, true});
    // b.txt read half-way; the clipboard file's second read.
    cases.push_back({"LoadFile_Read100", {F3}, "b.txt", DosCall::Read, StartUpReads + 2, 100, true});
    cases.push_back({"ClipboardLoad_Read100", {AltF3}, "clip.txt", DosCall::Read, StartUpReads + 2, 100, true});
    return cases;
}

std::map<std::string, std::string> FilesIn(const TempDir& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path("")))
        files[entry.path().filename().string()] = dir.Read(entry.path().filename().string());
    return files;
}

// The names of the files that differ, came or went, or "".
std::string ChangedFiles(const std::map<std::string, std::string>& before,
                         const std::map<std::string, std::string>& after)
{
    std::string changed;
    for (const auto& [name, bytes] : after)
        if (!before.contains(name) || before.at(name) != bytes) changed += name + " ";
    for (const auto& [name, bytes] : before)
        if (!after.contains(name)) changed += name + "(gone) ";
    return changed;
}

class DiskFault : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override
    {
        ScriptStart(80, 25);
        dir.Write("a.txt", A);
        dir.Write("b.txt", B);
        dir.Write("clip.txt", Clip);
        current = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path(""));
    }
    void TearDown() override { std::filesystem::current_path(current); }
    TempDir dir;
    std::filesystem::path current;
};

} // namespace

TEST_P(DiskFault, ShowsTheCodeAndChangesNothingOnDisk)
{
    const FaultCase& c = GetParam();
    const auto before = FilesIn(dir);
    Type({Char('E')});
    for (ScriptKey k : c.keys) Type({k});
    if (!c.typed.empty()) {
        TypeText(c.typed);
        Type({Enter});
    }
    ScriptFailDosCall(c.call, c.nth, c.code);
    RunEditor({"a.txt"}); // ends in the error box, which waits for a key

    const std::string shown = " Error #" + std::to_string(c.code) + ":";
    EXPECT_EQ(ScriptRowText(0).substr(0, shown.size()), shown);
    EXPECT_EQ(ChangedFiles(before, FilesIn(dir)), "");
    EditWindow* a = editor.windowList;
    while (a && a->fileName.View() != "a.txt") a = a->next;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->modified, c.aModified);
}

INSTANTIATE_TEST_SUITE_P(Commands, DiskFault, ::testing::ValuesIn(FaultCases()), CaseName());

TEST(DiskFaultAtStartUp, AFileReadHalfWayOpensEmptyAndIsNeverWrittenOver)
{
    ScriptStart(80, 25);
    TempDir dir;
    dir.Write("a.txt", A);
    ScriptFailDosCall(DosCall::Read, 2, 100);
    RunEditor({dir.Path("a.txt")});
    EXPECT_EQ(ScriptRowText(0).substr(0, 12), " Error #100:");
    EXPECT_EQ(Window().lineCount, 1);
    ScriptStart(80, 25);
    ScriptFailDosCall(DosCall::Read, 2, 100);
    Type({Char(' '), Char('x'), F2});
    RunEditor({dir.Path("a.txt")}); // the save of a window that does not hold the file is refused
    EXPECT_EQ(ScriptRowText(0).substr(0, 12), " Error #100:");
    EXPECT_TRUE(Window().modified);
    EXPECT_EQ(dir.Read("a.txt"), A);
}
