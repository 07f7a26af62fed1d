// The emergency copies written when the session is ended from outside: every
// window with unsaved changes, and only those, goes to NAME.save beside its file
// (or a numbered copy), never over the file; a directory that refuses passes the
// copy on to the current directory, then to the home directory.
#include "shell/emergency_save.h"
#include "shell/the_editor.h"
#include "tests/editor_session.h"
#include "tests/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <set>

using namespace keys;

namespace {

std::set<std::string> FilesIn(const std::string& directory)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

// Works in a directory, with HOME set to another, for as long as it lives.
class Surroundings {
public:
    Surroundings(const std::string& work, const std::string& home)
        : oldDirectory(std::filesystem::current_path()), oldHome(std::getenv("HOME") ? std::getenv("HOME") : "")
    {
        std::filesystem::current_path(work);
        setenv("HOME", home.c_str(), 1);
    }
    ~Surroundings()
    {
        std::filesystem::current_path(oldDirectory);
        setenv("HOME", oldHome.c_str(), 1);
    }
    Surroundings(const Surroundings&) = delete;
    Surroundings& operator=(const Surroundings&) = delete;

private:
    std::filesystem::path oldDirectory;
    std::string oldHome;
};

class EmergencySave : public ::testing::Test {
protected:
    void SetUp() override { ScriptStart(80, 25); }
    TempDir files, work, home;
    Surroundings around{work.Path(""), home.Path("")};
};

} // namespace

TEST_F(EmergencySave, EveryChangedWindowGoesToItsCopyAndNothingElseIsWritten)
{
    files.Write("a.txt", "first\r\nsecond");
    files.Write("b.txt", "bee\nline");
    files.Write("c.txt", "untouched");
    // c.txt is opened last and current; b.txt gets a committed edit (Down leaves
    // the line), a.txt one still in the edit buffer.
    Type({F6, Char('B'), Down, F6, Char('A')});
    RunEditor({files.Path("a.txt"), files.Path("b.txt"), files.Path("c.txt")});
    ASSERT_TRUE(Window().bufferDirty);

    SaveWorkInEmergency(editor);

    EXPECT_EQ(files.Read("a.txt.save"), "Afirst\r\nsecond");
    EXPECT_EQ(files.Read("b.txt.save"), "Bbee\r\nline");
    EXPECT_EQ(files.Read("a.txt"), "first\r\nsecond");
    EXPECT_EQ(files.Read("b.txt"), "bee\nline");
    EXPECT_EQ(FilesIn(files.Path("")), (std::set<std::string>{"a.txt", "b.txt", "c.txt", "a.txt.save", "b.txt.save"}));
    EXPECT_TRUE(FilesIn(work.Path("")).empty());
    EXPECT_TRUE(FilesIn(home.Path("")).empty());
}

TEST_F(EmergencySave, AnExistingCopyIsKeptAndTheNextNumberTaken)
{
    files.Write("a.txt", "old");
    files.Write("a.txt.save", "earlier copy");
    files.Write("a.txt.save.1", "earlier copy 1");
    std::filesystem::create_directory(files.Path("a.txt.save.2")); // a directory takes the name too
    Type({Char('x')});
    RunEditor({files.Path("a.txt")});

    SaveWorkInEmergency(editor);

    EXPECT_EQ(files.Read("a.txt.save"), "earlier copy");
    EXPECT_EQ(files.Read("a.txt.save.1"), "earlier copy 1");
    EXPECT_EQ(files.Read("a.txt.save.3"), "xold");
    EXPECT_EQ(files.Read("a.txt"), "old");
}

TEST_F(EmergencySave, ARefusingDirectoryPassesTheCopyToTheCurrentThenTheHomeDirectory)
{
    // Neither window's directory exists; each error box takes a blank.
    Type({Char(' '), Char('1'), F3});
    TypeText("nowhere/two.txt");
    Type({Enter, Char(' '), Char('2')});
    RunEditor({"missing/one.txt"});
    ASSERT_EQ(Window().fileName.View(), "nowhere/two.txt");

    // Missing directories fail before any create; the second create, one.txt.save
    // in the current directory, is refused.
    ScriptFailDosCall(DosCall::Create, 2, 5);
    SaveWorkInEmergency(editor);

    EXPECT_EQ(work.Read("two.txt.save"), "2");
    EXPECT_EQ(home.Read("one.txt.save"), "1");
    EXPECT_EQ(FilesIn(work.Path("")), std::set<std::string>{"two.txt.save"});
    EXPECT_EQ(FilesIn(home.Path("")), std::set<std::string>{"one.txt.save"});
}

TEST_F(EmergencySave, ALongNameIsCutBeforeTheSuffixNeverToTheFileItself)
{
    const std::string directory = files.Path("");
    const std::string name = std::string(255 - directory.size(), 'n');
    files.Write(name, "kept");
    Type({Char('z')});
    RunEditor({directory + name});

    SaveWorkInEmergency(editor);

    EXPECT_EQ(files.Read(name), "kept");
    EXPECT_EQ(files.Read(name.substr(0, name.size() - 5) + ".save"), "zkept");
}
