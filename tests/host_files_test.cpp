// Files as the host has them: things that are not regular files, directories
// the user may not write to, names holding ':', permission bits, dangling links,
// names too long for a file name, and what "the same file" means.
#include "shell/emergency_save.h"
#include "shell/the_editor.h"
#include "tests/editor_session.h"
#include "tests/temp_dir.h"

#include <filesystem>
#include <grp.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace keys;

namespace {

constexpr ScriptKey AnyKey = Char(' '); // dismisses an error box
constexpr ScriptKey KeyY{0x1579};
constexpr ScriptKey ShiftF2{0x5500, Shift}, AltF2{0x6900, Alt}, CtrlShiftS{0x1F13, Ctrl | Shift};
constexpr ScriptKey CtrlC{0x2E03, Ctrl};
constexpr uid_t Nobody = 65534;

class HostFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptStart(80, 25);
        current = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path(""));
    }
    void TearDown() override { std::filesystem::current_path(current); }

    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path("")))
            names.insert(entry.path().filename().string());
        return names;
    }
    static std::string ErrorRow() { return ScriptRowText(0).substr(0, ScriptRowText(0).find_last_not_of(' ') + 1); }
    static mode_t ModeOf(const std::string& path)
    {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    TempDir dir;
    std::filesystem::path current;
};

// Makes a listening socket named path; false when the host refuses.
bool MakeSocket(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    path.copy(address.sun_path, path.size());
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    return fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

} // namespace

TEST_F(HostFiles, WhatIsNotARegularFileIsRefusedBeforeAByteIsRead)
{
    ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.Path("folder"));
    ASSERT_TRUE(MakeSocket(dir.Path("socket")));
    for (const std::string name : {"fifo", "folder", "socket", "/dev/zero", "/dev/null"}) {
        SCOPED_TRACE(name);
        ScriptStart(80, 25);
        RunEditor({name}); // ends in the error box
        EXPECT_EQ(ErrorRow(), " Error #5: File access denied");
        EXPECT_EQ(Window().fileName.View(), name);
        EXPECT_EQ(Window().lineCount, 1);
        ScriptStart(80, 25);
        Type({F3});
        TypeText(name);
        Type({Enter, AnyKey, Char('x'), F2});
        RunEditor({});
        EXPECT_EQ(Window().fileName.View(), name);
        EXPECT_EQ(ErrorRow(), " Error #5: File access denied") << "the save is refused too";
        EXPECT_TRUE(Window().modified);
    }
    EXPECT_EQ(Files(), (std::set<std::string>{"fifo", "folder", "socket"}));
}

// A file the user owns in a directory that refuses the user new files: every
// save command writes it in place. Run as an ordinary user (nobody when the
// tests run as root, who may write anywhere).
TEST_F(HostFiles, AFileInADirectoryThatRefusesNewFilesIsSavedInPlace)
{
    const struct {
        const char* command;
        std::vector<ScriptKey> keys;
    } cases[] = {
        {"F2", {Char('x'), F2}},
        {"Esc and Yes", {Char('x'), Esc, KeyY}},
        {"save all", {Char('x'), CtrlShiftS}},
    };
    const bool root = geteuid() == 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        std::filesystem::permissions(dir.Path(""), std::filesystem::perms::owner_all);
        std::filesystem::remove(dir.Path("mine.txt"));
        dir.Write("mine.txt", "old\n");
        if (root) {
            ASSERT_EQ(chown(dir.Path("mine.txt").c_str(), Nobody, Nobody), 0);
            chmod(dir.Path("").c_str(), 0755); // root's, open to all but for writing
        } else {
            chmod(dir.Path("").c_str(), 0555);
        }
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (root && (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)) _exit(3);
            ScriptStart(80, 25);
            for (ScriptKey k : c.keys) ScriptType(k.word, k.modifiers);
            ScriptSetArguments({"mine.txt"});
            try {
                MiroMain();
            } catch (const ScriptEnded&) {
            }
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 3) << "cannot become an ordinary user";
        EXPECT_EQ(dir.Read("mine.txt"), "xold\r\n");
        EXPECT_EQ(Files(), std::set<std::string>{"mine.txt"});
    }
    std::filesystem::permissions(dir.Path(""), std::filesystem::perms::owner_all);
}

TEST_F(HostFiles, AColonIsPartOfTheNameOnTheHost)
{
    const struct {
        const char* what;
        std::vector<ScriptKey> keys;
        std::string typed; // then Enter
        std::string written;
        std::string bytes;
    } cases[] = {
        {"F2", {Char('x'), F2}, "", "log:1.txt", "xold"},
        {"Save As", {Char('x'), ShiftF2, Backspace, Backspace, Backspace, Backspace, Backspace, Backspace, Backspace,
                     Backspace, Backspace}, "b:2.txt", "b:2.txt", "xold"},
        {"clipboard file", {ShiftRight, CtrlC, AltF2}, "c:lip", "c:lip", "o"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptStart(80, 25);
        for (const std::string& name : Files()) std::filesystem::remove(dir.Path(name));
        dir.Write("log:1.txt", "old");
        for (ScriptKey k : c.keys) Type({k});
        if (!c.typed.empty()) {
            TypeText(c.typed);
            Type({Enter});
        }
        RunEditor({"log:1.txt"});
        EXPECT_EQ(dir.Read(c.written), c.bytes);
    }
}

TEST_F(HostFiles, TheEmergencyCopyOfANameWithAColonIsBesideIt)
{
    dir.Write("log:1.txt", "old");
    Type({Char('x')});
    RunEditor({"log:1.txt"});
    SaveWorkInEmergency(editor);
    EXPECT_EQ(Files(), (std::set<std::string>{"log:1.txt", "log:1.txt.save"}));
    EXPECT_EQ(dir.Read("log:1.txt.save"), "xold");
}

namespace {

// Enough text for several block writes.
std::string LongText()
{
    std::string text;
    for (int i = 0; i < 400; ++i) text += "a line of private text " + std::to_string(i) + "\r\n";
    return text;
}

} // namespace

TEST_F(HostFiles, ATemporaryIsNeverMoreOpenThanTheFileItTakesThePlaceOf)
{
    for (mode_t mode : {0600u, 0640u, 0604u}) {
        SCOPED_TRACE(mode);
        ScriptStart(80, 25);
        dir.Write("private.txt", LongText());
        chmod(dir.Path("private.txt").c_str(), mode);
        std::vector<mode_t> seen;
        ScriptWatchDosCall(DosCall::Write, 3, [&] {
            for (const auto& entry : std::filesystem::directory_iterator(dir.Path("")))
                if (entry.path().extension() == ".$$$") seen.push_back(ModeOf(entry.path()));
        });
        Type({Char('x'), F2});
        RunEditor({"private.txt"});
        ASSERT_EQ(seen.size(), 1u) << "one temporary filling up";
        EXPECT_EQ(seen[0] & ~mode, 0u) << std::oct << seen[0];
        EXPECT_EQ(ModeOf(dir.Path("private.txt")), mode);
        EXPECT_EQ(dir.Read("private.txt"), "x" + LongText());
    }
}

TEST_F(HostFiles, AnEmergencyCopyHasThePermissionBitsOfTheFileItCopies)
{
    const struct {
        const char* name;
        mode_t mode; // 0: the file does not exist
        mode_t copyMode;
    } cases[] = {{"secret.txt", 0600, 0600}, {"shared.txt", 0640, 0640}, {"open.txt", 0644, 0644},
                 {"new.txt", 0, 0600}};
    std::vector<std::string> names;
    Type({AnyKey}); // the error box of the new file, at start-up
    for (const auto& c : cases) {
        if (c.mode) {
            dir.Write(c.name, LongText());
            chmod(dir.Path(c.name).c_str(), c.mode);
        }
        names.push_back(c.name);
        Type({Char('x'), F6});
    }
    RunEditor(names);
    // The copies are written from the head of the window list: new.txt's first
    // (one block and the cut at the end), then open.txt's.
    std::vector<mode_t> seen;
    for (int nth : {1, 2})
        ScriptWatchDosCall(DosCall::Write, nth, [&] {
            for (const auto& entry : std::filesystem::directory_iterator(dir.Path("")))
                if (entry.path().extension() == ".$$$") seen.push_back(ModeOf(entry.path()));
        });
    SaveWorkInEmergency(editor);
    for (const auto& c : cases) EXPECT_EQ(ModeOf(dir.Path(std::string(c.name) + ".save")), c.copyMode) << c.name;
    EXPECT_EQ(seen, (std::vector<mode_t>{0600, 0600}));
}

TEST_F(HostFiles, SavingThroughADanglingLinkCreatesTheFileItNames)
{
    std::filesystem::create_directory(dir.Path("real"));
    std::filesystem::create_symlink("real/new.txt", dir.Path("link.txt"));
    Type({AnyKey, Char('x'), F2});
    RunEditor({"link.txt"});
    EXPECT_FALSE(Window().modified);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.txt")));
    EXPECT_EQ(dir.Read("real/new.txt"), "x");
    EXPECT_EQ(Files(), (std::set<std::string>{"real", "link.txt"}));
}

// A window whose file failed to load must not be saved over that file, under
// whatever name reaches it; another file may be written.
TEST_F(HostFiles, TheGuardOfAFailedLoadComparesFilesNotSpellings)
{
    std::filesystem::create_directory(dir.Path("sub"));
    const struct {
        std::string savedAs;
        bool refused;
    } cases[] = {
        {"a.txt", true}, {"./a.txt", true}, {"sub/../a.txt", true}, {"hard.txt", true},
        {"A.txt", false}, {"A.TXT", false}, {"other.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.savedAs);
        for (const std::string& name : Files())
            if (name != "sub") std::filesystem::remove(dir.Path(name));
        dir.Write("a.txt", "precious");
        std::filesystem::create_hard_link(dir.Path("a.txt"), dir.Path("hard.txt"));
        ScriptStart(80, 25);
        ScriptFailDosCall(DosCall::Read, 1, 100);
        Type({AnyKey, Char('x'), ShiftF2, Backspace, Backspace, Backspace, Backspace, Backspace});
        TypeText(c.savedAs);
        Type({Enter}); // a refusal ends the script in the error box
        RunEditor({"a.txt"});
        EXPECT_EQ(dir.Read("a.txt"), "precious");
        EXPECT_EQ(ErrorRow().starts_with(" Error #100: Disk read error"), c.refused) << ErrorRow();
        if (!c.refused) {
            EXPECT_EQ(dir.Read(c.savedAs), "x");
        }
    }
}

TEST_F(HostFiles, ANameTooLongForTheHostIsRefusedNeverCut)
{
    const std::string tooLong = dir.Path("") + std::string(256 - dir.Path("").size(), 'n');
    Type({AnyKey, Char('x'), F2}); // ends in the error box of F2
    RunEditor({tooLong});
    EXPECT_EQ(ErrorRow(), " Error #123: File name too long");
    EXPECT_TRUE(Files().empty());
}

// Directories whose entries may not be replaced: immutable ones (no temporary
// can be made) and append-only ones (a temporary can be made but the rename over
// the file is refused). The file is still written, in place.
TEST_F(HostFiles, ADirectoryThatForbidsReplacingHasTheFileWrittenInPlace)
{
    for (const char* attribute : {"+i", "+a"}) {
        SCOPED_TRACE(attribute);
        std::filesystem::create_directory(dir.Path("locked"));
        dir.Write("locked/file.txt", "old\n");
        const std::string set = std::string("chattr ") + attribute + " " + dir.Path("locked") + " 2>/dev/null";
        if (std::system(set.c_str()) != 0) GTEST_SKIP() << "the file system keeps no such attributes";
        ScriptStart(80, 25);
        Type({Char('x'), F2});
        RunEditor({"locked/file.txt"});
        EXPECT_FALSE(Window().modified);
        std::system(("chattr -ia " + dir.Path("locked")).c_str());
        EXPECT_EQ(dir.Read("locked/file.txt"), "xold\r\n");
        std::filesystem::remove_all(dir.Path("locked"));
    }
}
