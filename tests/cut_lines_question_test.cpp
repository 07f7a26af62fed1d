// A window whose load cut lines asks before the first save under its own name
// writes the shortened lines; No saves nothing and leaves the window modified.
#include "console/text_screen.h"
#include "tests/editor_session.h"
#include "tests/temp_dir.h"

using namespace keys;

namespace {

// A key word holds the scan code in its high byte and the character in its low byte: 0x1579 is
// scan code 0x15 with 'y'.
constexpr ScriptKey KeyY{0x1579}, KeyN{0x316E}, ShiftF2{0x5500, Shift}, CtrlShiftS{0x1F13, Ctrl | Shift};

// The 300-character line is over the 255 that a loaded line keeps. The bare \n line ends matter
// too: a save writes \r\n, so a rewritten file differs from this text.
const std::string Original = std::string(300, 'a') + "\nshort\n";
const std::string Question = " Lines were cut when long.txt was loaded; saving loses their ends. Save? (Y/N)";

// A row of spaces only gives npos, which wraps to 0 when 1 is added, so the whole row is erased
// and the result is empty.
std::string Trimmed(std::string row) { return row.erase(row.find_last_not_of(' ') + 1); }

struct QuestionCase {
    const char* name;
    std::vector<ScriptKey> keys; // after the key that dismisses the load notice
    bool asking;                 // the run ends waiting in the question
    bool written;                // long.txt was rewritten
    bool modified;               // the window is modified at the end
};
void PrintTo(const QuestionCase& c, std::ostream* out) { *out << c.name; }

// The edit goes into the second line, so the cut line itself stays untouched and the question
// can't be caused by editing it.
const ScriptKey EditLine2[] = {Down, Char('x')};

std::vector<ScriptKey> Edited(std::initializer_list<ScriptKey> keys)
{
    std::vector<ScriptKey> all(std::begin(EditLine2), std::end(EditLine2));
    all.insert(all.end(), keys);
    return all;
}

std::vector<ScriptKey> SaveAsNew(std::initializer_list<ScriptKey> keys)
{
    std::vector<ScriptKey> all = Edited({ShiftF2});
    // Eight backspaces match the eight characters of long.txt; a longer window name would need
    // more of them.
    all.insert(all.end(), 8, Backspace); // the field starts with the window's name
    for (char c : std::string("new.txt")) all.push_back(Char(c));
    all.push_back(Enter);
    all.insert(all.end(), keys);
    return all;
}

// A case that ends with the question open simply has no key left to answer it. In the last case
// Esc starts to quit, Y agrees to save, and N then refuses the cut lines, which must also stop the
// quit.
const QuestionCase QuestionCases[] = {
    {"F2Asks", Edited({F2}), true, false, true},
    {"NoSavesNothing", Edited({F2, KeyN}), false, false, true},
    {"NoAsksAgainNextTime", Edited({F2, KeyN, F2}), true, false, true},
    {"YesSaves", Edited({F2, KeyY}), false, true, false},
    {"AskedOnlyOnce", Edited({F2, KeyY, Char('y'), F2}), false, true, false},
    {"EvenUnmodified", {CtrlS}, true, false, false},
    {"SaveAllAsks", Edited({CtrlShiftS, KeyN}), false, false, true},
    {"SaveAsSameNameAsks", Edited({ShiftF2, Enter}), true, false, true},
    {"SaveAsAnotherNameDoesNot", SaveAsNew({}), false, false, false},
    {"NotAfterSaveAsEither", SaveAsNew({Char('z'), F2}), false, false, false},
    {"QuitNoKeepsRunning", Edited({Esc, KeyY, KeyN}), false, false, true},
};

class CutLinesQuestion : public ::testing::TestWithParam<QuestionCase> {
protected:
    void SetUp() override
    {
        // The fixture's members are built before SetUp runs, so the directory exists when the file
        // is written. At 100 columns the 78-character question fits without shortening.
        ScriptStart(100, 25);
        dir.Write("long.txt", Original);
    }
    TempDir dir;
    // Must stay declared after dir, whose path it needs when it is built; it is also destroyed
    // first. The tests rely on it to open long.txt by its bare name.
    InDirectory inside{dir.Path("")};
};

} // namespace

TEST_P(CutLinesQuestion, AsksBeforeTheFirstSaveUnderItsName)
{
    const QuestionCase& c = GetParam();
    Type({Enter}); // the load notice
    // Keys are only queued here. RunEditor consumes them and returns when the script is over,
    // leaving the screen and window to be examined.
    for (ScriptKey k : c.keys) Type({k});
    RunEditor({"long.txt"});
    if (c.asking) {
        EXPECT_EQ(Trimmed(ScriptRowText(0)), Question);
        // Columns count from 0: the question has 72 characters up to and including "Save?", then a
        // space and a bracket, so Y stands in column 74. The slash after it shows the plain
        // colour.
        EXPECT_EQ(ScriptAttributeAt(74, 0), 0x74) << "Y is marked";
        EXPECT_EQ(ScriptAttributeAt(75, 0), 0x70);
    } else {
        EXPECT_EQ(ScriptRowText(0).find("Lines were cut"), std::string::npos);
    }
    // Any difference from the original text counts as written, so this also catches a save that
    // was not asked for.
    EXPECT_EQ(dir.Read("long.txt") != Original, c.written);
    EXPECT_EQ(Window().modified || Window().bufferDirty, c.modified);
}

// The case name becomes part of the test name, where GoogleTest accepts no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Saves, CutLinesQuestion, ::testing::ValuesIn(QuestionCases),
                         [](const ::testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });

// Yes keeps 255 of the 300 characters and loses the other 45. The x lands at the start of the
// second line because the cursor was in the first column.
TEST(CutLinesQuestion, YesWritesTheCutLines)
{
    ScriptStart(100, 25);
    TempDir dir;
    InDirectory inside(dir.Path(""));
    dir.Write("long.txt", Original);
    Type({Enter, Down, Char('x'), F2, KeyY});
    RunEditor({"long.txt"});
    EXPECT_EQ(dir.Read("long.txt"), std::string(255, 'a') + "\r\nxshort\r\n");
}

// A long name keeps its end; a row too short for the whole question takes a
// shorter one.
TEST(CutLinesQuestion, FitsTheRow)
{
    const std::string name = "a-file-name-long-enough-to-be-shortened.txt";
    struct Case {
        int columns;
        std::string question;
    };
    // Both expected texts fill their row exactly. The long question has 70 characters besides the
    // name, leaving 10 of 80 for "...ned.txt". It can't fit in 60 columns, where the short form
    // takes 32 and leaves 28 for the name.
    const Case cases[] = {
        {80, " Lines were cut when ...ned.txt was loaded; saving loses their ends. Save? (Y/N)"},
        {60, " Lines of ...nough-to-be-shortened.txt were cut. Save? (Y/N)"},
    };
    for (const Case& c : cases) {
        ScriptStart(c.columns, 25);
        TempDir dir;
        InDirectory inside(dir.Path(""));
        dir.Write(name, Original);
        Type({Enter, F2});
        RunEditor({name});
        EXPECT_EQ(Trimmed(ScriptRowText(0)), c.question) << c.columns;
    }
}
