// Saves onto real disks that refuse them, below every buffer of the editor: a
// small file system filled to its last page, one with room for only part of a
// file, and one mounted read-only. Every command that writes a file shows the
// code in the error box, the window stays modified, and the disk holds what it
// held before, with nothing left beside the files. The emergency copy made when
// the session ends goes to the current directory instead.
//
// The file systems are mounted in a mount namespace of the test process's own:
// nothing outside it sees them, and they end with the process however a test
// ends. Where mounting is impossible (not root, no CAP_SYS_ADMIN) the tests skip.
#include "tests/e2e/editor_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace e2e;

namespace {

// Enters the test process's own mount namespace, once; why that failed, or "".
const std::string& EnterPrivateMounts()
{
    static const std::string why = []() -> std::string {
        if (unshare(CLONE_NEWNS) != 0) return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
        // Mounts made from here on must not reach the namespace left behind.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("making mounts private: ") + std::strerror(errno);
        return {};
    }();
    return why;
}

constexpr std::string_view DiskSize = "size=512k";

// A small tmpfs mounted over a directory for as long as it lives.
class SmallDisk {
public:
    explicit SmallDisk(std::string directory) : path(std::move(directory)) {}
    ~SmallDisk()
    {
        if (mounted) umount2(path.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Why the disk cannot be mounted, or "".
    std::string Mount()
    {
        if (const std::string& why = EnterPrivateMounts(); !why.empty()) return why;
        if (mount("miro-test", path.c_str(), "tmpfs", 0, std::string(DiskSize).c_str()) != 0)
            return std::string("mount -t tmpfs: ") + std::strerror(errno);
        mounted = true;
        return {};
    }
    // Fills the disk with the file name until no page is free, then frees
    // room bytes of it again.
    bool FillUp(const std::string& name, off_t room)
    {
        int fd = open((path + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return false;
        const std::string page(4096, 'f');
        off_t size = 0;
        for (ssize_t n; (n = write(fd, page.data(), page.size())) > 0;) size += n;
        const bool full = errno == ENOSPC && ftruncate(fd, size > room ? size - room : 0) == 0;
        close(fd);
        return full;
    }
    bool MakeReadOnly()
    {
        return mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, std::string(DiskSize).c_str()) == 0;
    }

private:
    std::string path;
    bool mounted = false;
};

std::map<std::string, std::string> FilesIn(const TempDir& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path("")))
        files[entry.path().filename().string()] = dir.Read(entry.path().filename().string());
    return files;
}

// Lines of text whose size on disk is about bytes.
std::string TextOf(std::size_t bytes, char fill)
{
    std::string text;
    while (text.size() < bytes) text += std::string(98, fill) + "\r\n";
    return text + "end";
}

enum class Disk { Full, PartOfTheRoom, ReadOnly };

constexpr std::string_view F2 = "\x1bOQ", ShiftF2 = "\x1b[1;2Q", AltF2 = "\x1b[1;3Q", AltF3 = "\x1b[1;3R";
constexpr std::string_view CtrlShiftS = "\x1b[27;6;83~", CtrlC = "\x03", Backspace = "\x7f";

// Keys sent together, once the editor waits for them; then, when awaited is
// not empty, the wait for the status row to start with it.
struct Step {
    std::string keys;
    std::string awaited;
};

// The command keys, awaiting its prompt; then name typed into the prompt (as a
// terminal paste, after erasing erased characters) and Enter.
std::vector<Step> Prompted(std::vector<Step> command, const std::string& name, int erased = 0)
{
    for (int i = 0; i < erased; ++i) command.push_back({std::string(Backspace), ""});
    command.push_back({std::string(keys::PasteStart) + name + std::string(keys::PasteEnd), ""});
    command.push_back({std::string(keys::Enter), ""});
    return command;
}

struct RefusedSave {
    const char* name;
    Disk disk;
    std::vector<Step> steps; // after typing "E" into a.txt
    const char* shown;       // the start of the error box
};

void PrintTo(const RefusedSave& c, std::ostream* out) { *out << c.name; }

const std::string FullDisk = " Error #101: Disk write error", WriteProtected = " Error #150: Disk is write-protected";

std::vector<RefusedSave> RefusedSaves()
{
    const Step saveAs{std::string(ShiftF2), " Save file to :"};
    const std::vector<Step> copyThenSaveClipboard = {{std::string(keys::ShiftDown), ""}, {std::string(CtrlC), ""},
                                                     {std::string(AltF2), " Save clipboard to file :"}};
    const struct {
        const char* name;
        std::vector<Step> steps;
    } commands[] = {
        {"F2", {{std::string(F2), ""}}},
        {"SaveAll", {{std::string(CtrlShiftS), ""}}},
        {"QuitYes", {{std::string(keys::Esc), " Do you want save \"a.txt\""}, {"y", ""}}},
        {"SaveAsNew", Prompted({saveAs}, "new.txt", 5)},
        {"SaveAsOverB", Prompted({saveAs}, "b.txt", 5)},
        {"ClipboardNew", Prompted(copyThenSaveClipboard, "new.txt")},
        {"ClipboardOverClip", Prompted(copyThenSaveClipboard, "clip.txt")},
    };
    std::vector<RefusedSave> cases;
    for (const auto& c : commands) {
        cases.push_back({c.name, Disk::Full, c.steps, FullDisk.c_str()});
        cases.push_back({c.name, Disk::ReadOnly, c.steps, WriteProtected.c_str()});
    }
    cases.push_back({"F2", Disk::PartOfTheRoom, {{std::string(F2), ""}}, FullDisk.c_str()});
    return cases;
}

const char* DiskName(Disk disk)
{
    return disk == Disk::Full ? "FullDisk" : disk == Disk::PartOfTheRoom ? "PartOfTheRoom" : "ReadOnlyDisk";
}

// a.txt is larger than the most the editor hands the host in one write (64 KiB),
// and the disk with part of the room has more than that free: its save fails at
// the second write, after the first has filled the temporary with 64 KiB.
const std::string A = TextOf(100 * 1024, 'a'), B = TextOf(1000, 'b'), Clip = TextOf(1000, 'c');
constexpr off_t RoomForPartOfA = 80 * 1024;

// Mounts the disk over dir, with a.txt, b.txt and clip.txt on it; why not, or "".
std::string PrepareDisk(SmallDisk& disk, Disk kind, const TempDir& dir)
{
    if (std::string why = disk.Mount(); !why.empty()) return why;
    dir.Write("a.txt", A);
    dir.Write("b.txt", B);
    dir.Write("clip.txt", Clip);
    if (kind == Disk::ReadOnly) return disk.MakeReadOnly() ? "" : "cannot remount read-only";
    return disk.FillUp("filler", kind == Disk::Full ? 0 : RoomForPartOfA) ? "" : "cannot fill the disk";
}

class RefusingDisk : public ::testing::TestWithParam<RefusedSave> {
protected:
    EditorRun run;
    SmallDisk disk{run.dir.Path("")}; // unmounted first, before its directory goes
};

} // namespace

TEST_P(RefusingDisk, ShowsTheCodeKeepsTheWindowModifiedAndTheDiskAsItWas)
{
    const RefusedSave& c = GetParam();
    if (std::string why = PrepareDisk(disk, c.disk, run.dir); !why.empty())
        GTEST_SKIP() << "no small file system can be mounted here (" << why << "): these saves need root";
    const auto before = FilesIn(run.dir);
    run.Start({"b.txt", "a.txt"});
    if (HasFatalFailure()) return;
    run.Expect("E", " *I ");

    for (const Step& step : c.steps) {
        run.Send(step.keys);
        if (!step.awaited.empty()) {
            ASSERT_TRUE(run.WaitForRow(0, step.awaited)) << run.Screen();
        }
    }
    ASSERT_TRUE(run.WaitForRow(0, c.shown)) << run.Screen();

    run.Send(keys::Up); // dismisses the box, and does nothing else
    ASSERT_TRUE(run.WaitForRow(0, " a.txt ")) << run.Screen();
    EXPECT_TRUE(run.Row(0).ends_with(" *I ")) << "still modified\n" << run.Screen();
    EXPECT_TRUE(run.Row(1).starts_with("Eaaa")) << run.Screen();
    EXPECT_TRUE(FilesIn(run.dir) == before) << "the disk changed";
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusingDisk, ::testing::ValuesIn(RefusedSaves()),
                         [](const ::testing::TestParamInfo<RefusedSave>& test) {
                             return std::string(DiskName(test.param.disk)) + "_" + test.param.name;
                         });

class EmergencyOnARefusingDisk : public ::testing::TestWithParam<Disk> {
protected:
    TempDir elsewhere; // the current directory, and home
    TempDir dir;
    SmallDisk disk{dir.Path("")};
};

// A hang-up ends the session: the copy that cannot go beside the file goes to
// the current directory, and nothing is left on the disk.
TEST_P(EmergencyOnARefusingDisk, PutsTheCopyInTheCurrentDirectory)
{
    if (std::string why = PrepareDisk(disk, GetParam(), dir); !why.empty())
        GTEST_SKIP() << "no small file system can be mounted here (" << why << "): these saves need root";
    const auto before = FilesIn(dir);
    InDirectory inElsewhere(elsewhere.Path(""));
    PtyTerminal terminal(80, 25);
    ASSERT_TRUE(terminal.Start({MIRO_PROGRAM, dir.Path("a.txt")}, {"HOME=" + elsewhere.Path("")}));
    ASSERT_TRUE(terminal.WaitForText("aaaa")) << terminal.ScreenText();
    terminal.Send("E");
    ASSERT_TRUE(terminal.WaitForText("Eaaa")) << terminal.ScreenText();

    kill(terminal.Pid(), SIGHUP);
    int status = terminal.WaitForExit(Patience);
    EXPECT_TRUE(status != -1 && (WIFSIGNALED(status) || WEXITSTATUS(status) != 0)) << "status " << status;

    EXPECT_TRUE(FilesIn(dir) == before) << "the disk changed";
    EXPECT_EQ(FilesIn(elsewhere), (std::map<std::string, std::string>{{"a.txt.save", "E" + A}}));
}

INSTANTIATE_TEST_SUITE_P(Disks, EmergencyOnARefusingDisk, ::testing::Values(Disk::Full, Disk::ReadOnly),
                         [](const ::testing::TestParamInfo<Disk>& test) { return std::string(DiskName(test.param)); });

// A read-only disk still lets its files be read: the file and the clipboard
// file load as from any other disk.
TEST(ReadOnlyDisk, LoadsTheFileAndTheClipboardFile)
{
    EditorRun run;
    SmallDisk disk{run.dir.Path("")};
    if (std::string why = PrepareDisk(disk, Disk::ReadOnly, run.dir); !why.empty())
        GTEST_SKIP() << "no small file system can be mounted here (" << why << "): these loads need root";
    run.Start({"a.txt"});
    if (HasFatalFailure()) return;
    EXPECT_TRUE(run.Row(1).starts_with("aaaa")) << run.Screen();

    run.Send(std::string(AltF3));
    ASSERT_TRUE(run.WaitForRow(0, " Load clipboard from file :")) << run.Screen();
    run.Send(std::string(keys::PasteStart) + "clip.txt" + std::string(keys::PasteEnd));
    run.Send(keys::Enter);
    ASSERT_TRUE(run.WaitForRow(0, " a.txt ")) << run.Screen();
    run.Expect(keys::CtrlV, " *I ");
    // The cursor ends after the pasted text: the clipboard file's last line.
    EXPECT_TRUE(run.Row(1).starts_with("endaaaa")) << run.Screen();
}

// Under a limit on the size of the files a process may write (ulimit -f), a
// write past it fails: the save shows the code and the editor goes on, with
// the window modified and the file as it was. No mount is needed for this one.
TEST(FileSizeLimit, ASaveLargerThanTheLimitFailsAndTheEditorGoesOn)
{
    TempDir dir;
    dir.Write("a.txt", A);
    PtyTerminal terminal(80, 25);
    const std::string command = "ulimit -f 64 && exec " + std::string(MIRO_PROGRAM) + " '" + dir.Path("a.txt") + "'";
    ASSERT_TRUE(terminal.Start({"/bin/sh", "-c", command})); // 64 blocks of 512 bytes: 32 KiB
    ASSERT_TRUE(terminal.WaitForText("aaaa")) << terminal.ScreenText();
    terminal.Send("E");
    ASSERT_TRUE(terminal.WaitForText("Eaaa")) << terminal.ScreenText();

    terminal.Send(std::string(F2));
    ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.RowText(0).starts_with(FullDisk); }, Patience))
        << terminal.ScreenText();
    ASSERT_TRUE(terminal.WaitUntilIdle(Patience));
    terminal.Send(std::string(keys::Up));
    ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.RowText(0).ends_with(" *I "); }, Patience))
        << terminal.ScreenText();
    EXPECT_TRUE(FilesIn(dir) == (std::map<std::string, std::string>{{"a.txt", A}})) << "the disk changed";
}
