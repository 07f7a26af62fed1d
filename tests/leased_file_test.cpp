// A file another program holds a lease on (a file server sharing it, for one):
// for now the host refuses to open it for writing, with an error number that
// names no DOS code. The file is there all the same, so the refusal must never
// read as "file not found": the window would come up empty and F2 would write
// that emptiness over the file.
#include "tests/editor_session.h"
#include "tests/temp_dir.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace keys;

namespace {

// A read lease on a file, held for as long as it lives; the host tells the
// holder of every open that breaks it with SIGIO, which is ignored meanwhile.
class ReadLease {
public:
    explicit ReadLease(const std::string& path) : notice(signal(SIGIO, SIG_IGN)), fd(open(path.c_str(), O_RDONLY))
    {
        held = fd >= 0 && fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
    }
    ~ReadLease()
    {
        if (fd >= 0) close(fd);
        signal(SIGIO, notice);
    }
    ReadLease(const ReadLease&) = delete;
    ReadLease& operator=(const ReadLease&) = delete;
    bool held = false;

private:
    sighandler_t notice;
    int fd;
};

} // namespace

TEST(LeasedFile, IsRefusedAndNeverWrittenOver)
{
    TempDir dir;
    dir.Write("shared.txt", "the text\n");
    ReadLease lease(dir.Path("shared.txt"));
    if (!lease.held) GTEST_SKIP() << "the host gives no file leases here";

    ScriptStart(80, 25);
    RunEditor({dir.Path("shared.txt")}); // ends in the error box of the load
    EXPECT_EQ(ScriptRowText(0).substr(0, 30), " Error #5: File access denied ");
    ScriptStart(80, 25);
    Type({Char(' '), F2});
    RunEditor({dir.Path("shared.txt")});
    EXPECT_EQ(ScriptRowText(0).substr(0, 30), " Error #5: File access denied ") << "the save is refused";
    EXPECT_EQ(dir.Read("shared.txt"), "the text\n");
}
