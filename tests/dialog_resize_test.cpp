// The terminal resized while a dialog is open: the editor keeps running at
// every size, and the dialog is drawn again for the new size at once, over the
// editor's picture laid out anew.
#include "shell/the_editor.h"
#include "tests/editor_session.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace keys;

namespace {

constexpr ScriptKey ShiftF2{0x5500, Shift}, AltF6{0x6D00, Alt}, CtrlF{0x2106, Ctrl}, CtrlL{0x260C, Ctrl},
    CtrlX{0x2D18, Ctrl}, ShiftPgDn{0x5133, Shift};
constexpr std::uint8_t TopLeftCorner = 218, TopRightCorner = 191, BottomLeftCorner = 192;
constexpr int FinalColumns = 60, FinalRows = 12;
constexpr std::uint16_t KeyN = 0x316E;

std::string Lines(int count, int width = 0)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        std::string line = "line " + std::to_string(i);
        if (width) line.resize(static_cast<std::size_t>(width), 'x');
        text += line + "\r\n";
    }
    return text;
}

std::vector<ScriptKey> Keys(std::vector<ScriptKey> keys, const std::string& text = "",
                            std::vector<ScriptKey> after = {})
{
    for (char c : text) keys.push_back(Char(c));
    keys.insert(keys.end(), after.begin(), after.end());
    return keys;
}

bool StartsWith(const std::string& row, const std::string& head) { return row.compare(0, head.size(), head) == 0; }

// The text rows below a status-row dialog show the file from its first line.
void ExpectTextRowsIntact()
{
    for (int row = 1; row < FinalRows; ++row)
        EXPECT_TRUE(StartsWith(ScriptRowText(row), "line " + std::to_string(row))) << ScriptRowText(row);
}

struct DialogState {
    const char* name;
    std::string fileText;
    std::vector<ScriptKey> opening; // keys that open the dialog and leave it waiting
    std::string statusRow;          // what row 0 shows at the final size; empty: see check
    std::function<void()> check;    // more of the final screen
    bool failSave = false;          // the next file save fails with code 5
};

void PrintTo(const DialogState& state, std::ostream* out) { *out << state.name; }

const std::vector<DialogState>& States()
{
    static const std::vector<DialogState> states = {
        {"save as prompt", Lines(30), {ShiftF2}, " Save file to :", ExpectTextRowsIntact},
        {"load prompt", Lines(30), Keys({F3}, "half"), " Load file : half ", ExpectTextRowsIntact},
        {"search prompt", Lines(30), {CtrlF}, " Search (case-insens) :", ExpectTextRowsIntact},
        {"replace prompt", Lines(30), Keys({CtrlF}, "ine", {Enter}), " Replace with :", ExpectTextRowsIntact},
        {"replace question", Lines(30), Keys({CtrlF}, "ine", {Enter, Char('X'), Enter}), " Replace it? (Y/N)",
         [] {
             // The cursor on the match at column 2 kept the view scrolled at one column wide.
             EXPECT_TRUE(StartsWith(ScriptRowText(1), "ine 1")) << ScriptRowText(1);
             EXPECT_TRUE(StartsWith(ScriptRowText(2), "ine 2")) << ScriptRowText(2);
         }},
        {"not found notice", Lines(30), Keys({CtrlF}, "zzz", {Enter, Enter}), " Substring not found. Press any key.",
         ExpectTextRowsIntact},
        {"goto line prompt", Lines(30), {CtrlL}, " Goto line (1-31) :", ExpectTextRowsIntact},
        {"save question", Lines(30), {Char('X'), Home, Esc}, " Do you want save \"t.txt\" ? (Y/N/C)",
         [] {
             EXPECT_TRUE(StartsWith(ScriptRowText(1), "Xline 1"));
             EXPECT_TRUE(StartsWith(ScriptRowText(2), "line 2"));
         }},
        {"error box", Lines(30), {Char('X'), Home, F2}, " Error #5: File access denied",
         [] { EXPECT_TRUE(StartsWith(ScriptRowText(1), "Xline 1")); }, true},
        {"load notice", "a\tb\r\n", {}, " ...",
         [] { EXPECT_TRUE(StartsWith(ScriptRowText(1), "a        b")) << ScriptRowText(1); }},
        {"clipboard full notice", Lines(200, 200), Keys(std::vector<ScriptKey>(10, ShiftPgDn), "", {CtrlX}),
         " Clipboard full: 162 of",
         [] { EXPECT_TRUE(StartsWith(ScriptRowText(1), "line 163")) << ScriptRowText(1); }},
        {"window list", Lines(30), {AltF6}, "",
         [] {
             EXPECT_TRUE(StartsWith(ScriptRowText(0), " t.txt")) << "the status bar stays";
             EXPECT_EQ(ScriptCharAt(1, 2), TopLeftCorner);
             EXPECT_EQ(ScriptCharAt(32, 2), TopRightCorner);
             EXPECT_EQ(ScriptCharAt(1, FinalRows - 1), BottomLeftCorner) << "the frame fits the screen";
             EXPECT_EQ(ScriptRowText(3).substr(2, 8), "  t.txt ");
             EXPECT_TRUE(StartsWith(ScriptRowText(1), "line 1"));
             EXPECT_EQ(ScriptRowText(3).substr(33), "xxxxxxxxxxxxxxxxxxxxxxxxxxx") << "the text right of it";
         }},
        {"help", Lines(30), {F1}, "",
         [] {
             EXPECT_TRUE(StartsWith(ScriptRowText(0), " t.txt")) << "the status bar stays";
             EXPECT_EQ(ScriptCharAt(0, 1), TopLeftCorner);
             EXPECT_EQ(ScriptCharAt(0, FinalRows - 1), BottomLeftCorner) << "the outline fills the height";
             EXPECT_EQ(ScriptRowText(2).substr(21, 19), " Help topic - ABOUT");
         }},
        {"help topic chosen", Lines(30), {F1, Down, Enter}, "",
         [] { EXPECT_EQ(ScriptRowText(2).substr(21, 23), " Help topic - INTERNALS"); }},
    };
    return states;
}

// Sizes from the smallest up, growing and shrinking in both directions.
std::vector<std::pair<int, int>> Sizes()
{
    std::vector<std::pair<int, int>> sizes;
    for (int columns : {1, 2, 3, 4, 7, 16, 25, 33, 80, 133, 300})
        for (int rows : {1, 2, 3, 4, 5, 8, 25, 70}) sizes.emplace_back(columns, rows);
    return sizes;
}

class DialogResize : public ::testing::TestWithParam<DialogState> {
protected:
    TempDir dir;
};

} // namespace

TEST_P(DialogResize, KeepsRunningAtEverySizeAndRedrawsAtTheNewOne)
{
    const DialogState& state = GetParam();
    ScriptStart(80, 25);
    // Lines wider than the screen show that the text right of a dialog is drawn anew.
    std::string text = state.fileText == Lines(30) ? Lines(30, 70) : state.fileText;
    dir.Write("t.txt", text);
    if (state.failSave) ScriptFailDosCall(DosCall::Open, 2, 5); // the load opens first, then the save
    for (ScriptKey k : state.opening) ScriptType(k.word, k.modifiers);
    for (auto [columns, rows] : Sizes()) ScriptResize(columns, rows);
    ScriptResize(FinalColumns, FinalRows);
    RunEditor({dir.Path("t.txt")});
    ASSERT_EQ(editor.screenConfig.width, FinalColumns);
    ASSERT_EQ(editor.screenConfig.height, FinalRows);
    if (!state.statusRow.empty()) {
        EXPECT_TRUE(StartsWith(ScriptRowText(0), state.statusRow)) << ScriptRowText(0);
    }
    state.check();
}

INSTANTIATE_TEST_SUITE_P(States, DialogResize, ::testing::ValuesIn(States()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST(DialogResizeQuit, AQuitAnsweredAfterAResizeThatScrolledTheViewStillQuits)
{
    TempDir dir;
    dir.Write("t.txt", Lines(3));
    ScriptStart(80, 25);
    Type({Char('x'), Esc}); // the cursor in column 2: one column wide, the view scrolls
    ScriptResize(1, 1);
    ScriptResize(80, 25);
    ScriptType(KeyN);
    ScriptSetArguments({dir.Path("t.txt")});
    EXPECT_EQ(MiroMain(), 0);
    EXPECT_EQ(ScriptKeysLeft(), 0u);
}
