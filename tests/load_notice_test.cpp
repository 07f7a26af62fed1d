// A load that changes the text it reads (lines cut, TABs made blanks) or finds
// NUL bytes tells the user once, when the window opens, before any save could
// write the changes: on the status row in the error box's colours, until a key.
#include "console/text_screen.h"
#include "tests/editor_session.h"
#include "tests/temp_dir.h"
#include "text/load_notice.h"
#include "text/text_file.h"

using namespace keys;

namespace {

struct NoticeCase {
    const char* name;
    std::string bytes;
    std::string notice; // row 0 as shown, without trailing blanks; "" for none
};

std::string Trimmed(std::string row) { return row.erase(row.find_last_not_of(' ') + 1); }

const NoticeCase NoticeCases[] = {
    {"LongLines", std::string(300, 'a') + "\r\nshort\r\n" + std::string(256, 'b') + "\n" + std::string(400, 'c'),
     " 3 lines cut to 255 characters; a save keeps this. Press any key."},
    {"FullLineWithCrLf", std::string(255, 'a') + "\r\r\n" + std::string(255, 'b'), ""},
    {"TabPastTheEnd", std::string(250, 'a') + "\t", " 1 line cut to 255 characters, 1 TAB made blanks; a save keeps this. Press any key."},
    {"Tabs", "\tone\n\t\ttwo", " 3 TABs made blanks; a save keeps this. Press any key."},
    {"NulBytes", std::string("a\0b\0\0", 5), " 3 NUL bytes; a save keeps this. Press any key."},
    {"Everything", std::string(256, 'x') + "\n\t" + std::string(1, '\0'),
     " 1 line cut to 255 characters, 1 TAB made blanks, 1 NUL byte; a save keeps this. Press any key."},
    {"CleanFile", "plain\r\ntext\n", ""},
};

class LoadNotice : public ::testing::TestWithParam<NoticeCase> {
protected:
    void SetUp() override
    {
        ScriptStart(100, 25);
        dir.Write("file.txt", GetParam().bytes);
    }
    TempDir dir;
};

} // namespace

TEST_P(LoadNotice, ShowsOnceAtStartUpAndTakesOneKey)
{
    const NoticeCase& c = GetParam();
    RunEditor({dir.Path("file.txt")}); // no key: the program waits in the notice, or in the main loop
    if (c.notice.empty()) {
        EXPECT_EQ(ScriptRowText(0).substr(0, 9), " file.txt");
        return;
    }
    EXPECT_EQ(Trimmed(ScriptRowText(0)), c.notice);
    EXPECT_EQ(ScriptAttributeAt(0, 0), 0x70);
    EXPECT_EQ(ScriptAttributeAt(1, 0), 0x74) << "the count is marked";

    ScriptStart(100, 25);
    Type({Char('k'), Ins});
    RunEditor({dir.Path("file.txt")});
    EXPECT_FALSE(Window().modified || Window().bufferDirty) << "the notice takes the first key";
    EXPECT_FALSE(editor.insertMode) << "the second key is a command again";
    EXPECT_EQ(ScriptRowText(0).substr(0, 9), " file.txt");
}

TEST_P(LoadNotice, ShowsWhenF3OpensTheFile)
{
    const NoticeCase& c = GetParam();
    Type({F3});
    TypeText(dir.Path("file.txt"));
    Type({Enter});
    RunEditor({});
    if (c.notice.empty()) {
        EXPECT_EQ(ScriptRowText(0).substr(0, 9), " file.txt");
    } else {
        EXPECT_EQ(Trimmed(ScriptRowText(0)), c.notice);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LoadNotice, ::testing::ValuesIn(NoticeCases),
                         [](const ::testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

TEST(LoadNoticeText, IsCutToTheScreenWithoutSplittingAMark)
{
    ScriptStart(12, 5);
    ClearGlobalState();
    InitScreen();
    InitEditor(editor);
    TempDir dir;
    dir.Write("t.txt", "\t");
    std::uint16_t error = 0;
    LoadTextFile(dir.Path("t.txt"), 8, error);
    ASSERT_EQ(LoadNoticeText(LastTextLoadNotes()).View(), " ~1~ TAB made blanks; a save keeps this. Press any key.");
    EXPECT_THROW(ShowLoadNotice(editor), ScriptEnded);
    EXPECT_EQ(ScriptRowText(0), " 1 TAB made ");
}
