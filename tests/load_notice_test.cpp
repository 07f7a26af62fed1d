// A load that changes the text it reads (lines cut, TABs made blanks) or finds
// NUL bytes tells the user once, over the window's text, before any save could
// write the changes: on the status row in the error box's colours, naming the
// file, until a key.
#include "console/text_screen.h"
#include "shell/the_editor.h"
#include "tests/case_name.h"
#include "tests/editor_session.h"
#include "tests/temp_dir.h"

using namespace keys;

namespace {

std::string Trimmed(std::string row) { return row.erase(row.find_last_not_of(' ') + 1); }

struct NoticeCase {
    const char* name;
    std::string bytes;
    std::string notice;   // row 0 as shown, without trailing blanks; "" for none
    std::string firstRow; // how screen row 1 starts: the window's text is drawn first
};
void PrintTo(const NoticeCase& c, std::ostream* out) { *out << c.name; }

const NoticeCase NoticeCases[] = {
    {"LongLines", std::string(300, 'a') + "\r\nshort\r\n" + std::string(256, 'b') + "\n" + std::string(400, 'c'),
     " file.txt: 3 lines cut to 255 characters; a save keeps this. Press any key.", "aaa"},
    {"FullLineWithCrLf", std::string(255, 'a') + "\r\r\n" + std::string(255, 'b'), "", "aaa"},
    {"TabPastTheEnd", std::string(250, 'a') + "\t",
     " file.txt: 1 line cut to 255 characters, 1 TAB made blanks; a save keeps this. Press any key.", "aaa"},
    {"Tabs", "\tone\n\t\ttwo", " file.txt: 3 TABs made blanks; a save keeps this. Press any key.", "        one"},
    {"NulBytes", std::string("a\0b\0\0", 5), " file.txt: 3 NUL bytes; a save keeps this. Press any key.", "a"},
    {"Everything", std::string(256, 'x') + "\n\t" + std::string(1, '\0'),
     " file.txt: 1 line cut to 255 characters, 1 TAB made blanks, 1 NUL byte; a save keeps this. Press any key.",
     "xxx"},
    {"CleanFile", "plain\r\ntext\n", "", "plain"},
};

class LoadNotice : public ::testing::TestWithParam<NoticeCase> {
protected:
    void SetUp() override
    {
        ScriptStart(132, 25);
        dir.Write("file.txt", GetParam().bytes);
    }
    TempDir dir;
    InDirectory inside{dir.Path("")};
};

} // namespace

TEST_P(LoadNotice, ShowsOnceAtStartUpAndTakesOneKey)
{
    const NoticeCase& c = GetParam();
    RunEditor({"file.txt"}); // no key: the program waits in the notice, or in the main loop
    EXPECT_EQ(ScriptRowText(1).substr(0, c.firstRow.size()), c.firstRow);
    if (c.notice.empty()) {
        EXPECT_EQ(ScriptRowText(0).substr(0, 9), " file.txt");
        return;
    }
    EXPECT_EQ(Trimmed(ScriptRowText(0)), c.notice);
    EXPECT_EQ(ScriptAttributeAt(0, 0), 0x70);
    EXPECT_EQ(ScriptAttributeAt(11, 0), 0x74) << "the count is marked";

    ScriptStart(132, 25);
    Type({Char('k'), Ins});
    RunEditor({"file.txt"});
    EXPECT_FALSE(Window().modified || Window().bufferDirty) << "the notice takes the first key";
    EXPECT_FALSE(editor.insertMode) << "the second key is a command again";
    EXPECT_EQ(ScriptRowText(0).substr(0, 9), " file.txt");
}

TEST_P(LoadNotice, ShowsWhenF3OpensTheFile)
{
    const NoticeCase& c = GetParam();
    Type({F3});
    TypeText("file.txt");
    Type({Enter});
    RunEditor({});
    EXPECT_EQ(ScriptRowText(1).substr(0, c.firstRow.size()), c.firstRow);
    if (c.notice.empty()) EXPECT_EQ(ScriptRowText(0).substr(0, 9), " file.txt");
    else EXPECT_EQ(Trimmed(ScriptRowText(0)), c.notice);
}

INSTANTIATE_TEST_SUITE_P(Files, LoadNotice, ::testing::ValuesIn(NoticeCases), CaseName());

// Each file named at start-up gets its notice over its own window, in window
// order (the last named first); then the editor goes on in the last one.
TEST(LoadNoticeAtStartUp, EachFileIsShownWithItsNotice)
{
    ScriptStart(100, 25);
    TempDir dir;
    InDirectory inside(dir.Path(""));
    dir.Write("a.txt", "\tfirst");
    dir.Write("b.txt", std::string(256, 'b'));
    const std::string aNotice = " a.txt: 1 TAB made blanks; a save keeps this. Press any key.";
    const std::string bNotice = " b.txt: 1 line cut to 255 characters; a save keeps this. Press any key.";
    struct Step {
        int keys;
        std::string row0, row1;
    };
    const Step steps[] = {
        {0, bNotice, std::string(100, 'b')},
        {1, aNotice, "        first"},
        {2, " b.txt", std::string(100, 'b')},
    };
    for (const Step& step : steps) {
        ScriptStart(100, 25);
        for (int k = 0; k < step.keys; ++k) Type({Ins});
        RunEditor({"a.txt", "b.txt"});
        EXPECT_EQ(Trimmed(ScriptRowText(0)).substr(0, step.row0.size()), step.row0) << step.keys;
        EXPECT_EQ(ScriptRowText(1).substr(0, step.row1.size()), step.row1) << step.keys;
        EXPECT_TRUE(editor.insertMode) << "the keys went to the notices";
    }
}

// A row too short for the whole notice keeps "Press any key.": the name keeps
// its end behind "...", then the remark about saving goes, then the long words.
TEST(LoadNoticeOnAShortRow, KeepsTheEndOfTheNameAndTheLastWords)
{
    const std::string longName = "a-file-name-long-enough-to-be-shortened.txt";
    struct Case {
        int columns;
        std::string name, bytes, notice;
    };
    const Case cases[] = {
        {80, longName, std::string(300, 'a'),
         " ...ortened.txt: 1 line cut to 255 characters; a save keeps this. Press any key."},
        {80, longName, std::string(256, 'x') + "\n\t" + std::string(1, '\0'),
         " ...-be-shortened.txt: 1 line cut, 1 TAB made blanks, 1 NUL byte. Press any key."},
        {41, "t.txt", "\tone", " t.txt: 1 TAB made blanks. Press any key."},
        {12, "t.txt", "\tone", " t.txt: 1 TA"},
        {80, "PROGRA~1.TXT", "\tone", " PROGRA~1.TXT: 1 TAB made blanks; a save keeps this. Press any key."},
    };
    for (const Case& c : cases) {
        ScriptStart(c.columns, 25);
        TempDir dir;
        InDirectory inside(dir.Path(""));
        dir.Write(c.name, c.bytes);
        RunEditor({c.name});
        EXPECT_EQ(Trimmed(ScriptRowText(0)), c.notice) << c.columns << " " << c.name;
    }
}
