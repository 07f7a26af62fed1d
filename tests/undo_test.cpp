// Undo and redo as the user meets them: keys in on the scripted face, the text
// and the screen out.
#include "tests/editor_invariants.h"
#include "tests/editor_session.h"
#include "tests/temp_dir.h"

#include <string>
#include <vector>

namespace {

using namespace keys;

// A key is the BIOS key word, scan code in the high byte and character in the low one, with the
// shift state beside it. CtrlZ and CtrlShiftZ share the word 0x2C1A, so the modifiers alone tell
// undo from redo.
constexpr ScriptKey CtrlZ{0x2C1A, Ctrl}, AltBackspace{0x0E00, Alt}, CtrlShiftZ{0x2C1A, Ctrl | Shift},
    CtrlR{0x1312, Ctrl}, CtrlY{0x1519, Ctrl}, CtrlV{0x2F16, Ctrl}, CtrlC{0x2E03, Ctrl}, CtrlX{0x2D18, Ctrl},
    ShiftTab{0x0F00, Shift}, CtrlF{0x2106, Ctrl}, CtrlK{0x250B, Ctrl}, KeyY{0x1579};

std::vector<ScriptKey> Typed(const std::string& text)
{
    std::vector<ScriptKey> k;
    for (char c : text) k.push_back(Char(c));
    return k;
}

// Joins the parts in order, so a case can mix typed text with lists of single keys.
std::vector<ScriptKey> Keys(std::initializer_list<std::vector<ScriptKey>> parts)
{
    std::vector<ScriptKey> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// One editing session: the file it starts from, the keys pressed and the text that must be left.
struct UndoCase {
    // Becomes part of the test's name in gtest, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    std::string file;           // the file as loaded (LF line ends)
    std::vector<ScriptKey> keys; // the edits, then the undo and redo keys
    Text expected;              // the text after the last key
};

std::string Named(const UndoCase& c) { return c.name; }

class UndoGrouping : public ::testing::TestWithParam<UndoCase> {
protected:
    TempDir dir;
};

} // namespace

TEST_P(UndoGrouping, TakesBackWhatTheUserThinksOfAsOneEdit)
{
    const UndoCase& c = GetParam();
    dir.Write("t.txt", c.file);
    ScriptStart(80, 25);
    // The whole session is queued before the editor runs, because RunEditor takes its keys from
    // the script. Afterwards the window is still there to be examined.
    for (ScriptKey k : c.keys) ScriptType(k.word, k.modifiers);
    RunEditor({dir.Path("t.txt")});
    EXPECT_EQ(WindowText(Window()), c.expected);
    // An undo can give back the right text and still leave the window's bookkeeping wrong, so that
    // is checked separately. An empty string means that no invariant is broken.
    EXPECT_EQ(BrokenInvariant(Window(), true), "");
}

// The cases keep their hand-made layout.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, UndoGrouping,
    ::testing::Values(
        UndoCase{"TypingUndoesAWordAtATime", "", Keys({Typed("hello world"), {CtrlZ}}), {"hello"}},
        UndoCase{"TwoUndosTakeBothWords", "", Keys({Typed("hello world"), {CtrlZ, AltBackspace}}), {""}},
        UndoCase{"AMovementEndsTheStep", "", Keys({Typed("ab"), {Left}, Typed("cd"), {CtrlZ}}), {"ab"}},
        UndoCase{"OverwriteIsUndoneWhole", "abcdef", Keys({{Ins}, Typed("XYZ"), {CtrlZ}}), {"abcdef"}},
        UndoCase{"BackspacesInARowAreOneStep", "abcdef", Keys({{End, Backspace, Backspace, Backspace, CtrlZ}}),
                 {"abcdef"}},
        UndoCase{"DelsInARowAreOneStep", "abcdef", Keys({{Del, Del, Del, CtrlZ}}), {"abcdef"}},
        UndoCase{"BackspacesThenDelsAreOneStep", "abcdef", Keys({{Right, Right, Right, Backspace, Backspace, Del, Del,
                                                                  CtrlZ}}),
                 {"abcdef"}},
        UndoCase{"ALongWordIsOneStep", "", Keys({Typed(std::string(120, 'w')), {CtrlZ}}), {""}},
        UndoCase{"ALongOverwriteIsOneStep", std::string(60, '.'), Keys({{Ins}, Typed(std::string(50, 'o')), {CtrlZ}}),
                 {std::string(60, '.')}},
        UndoCase{"RedoGivesTheWholeWordBack", "ab", Keys({Typed(std::string(40, 'w')), {CtrlZ, CtrlR}}),
                 {std::string(40, 'w') + "ab"}},
        UndoCase{"RedoGivesTheWholeOverwriteBack", "abcdef", Keys({{Ins}, Typed("XYZ"), {CtrlZ, CtrlR}}), {"XYZdef"}},
        UndoCase{"RedoDeletesTheWholeRunAgain", "abcdef", Keys({{Right, Right, Right, Backspace, Backspace, Del,
                                                                 CtrlZ, CtrlR}}),
                 {"aef"}},
        UndoCase{"TypingOnAnotherLineStartsAStep", "ab\ncd", Keys({Typed("x"), {Down}, Typed("y"), {CtrlZ}}),
                 {"xab", "cd"}},
        UndoCase{"EnterIsOneStep", "abcd", Keys({{Right, Right, Enter, CtrlZ}}), {"abcd"}},
        UndoCase{"EnterAfterTypingLeavesTheTyping", "", Keys({Typed("ab"), {Enter, CtrlZ}}), {"ab"}},
        UndoCase{"ABackspaceJoinIsOneStep", "ab\ncd", Keys({{Down, Backspace, CtrlZ}}), {"ab", "cd"}},
        UndoCase{"ADelJoinIsOneStep", "ab\ncd", Keys({{End, Del, CtrlZ}}), {"ab", "cd"}},
        UndoCase{"CtrlYIsOneStep", "one\ntwo\nthree", Keys({{Down, CtrlY, CtrlZ}}), {"one", "two", "three"}},
        UndoCase{"APasteIsOneStep", "one\ntwo\nthree",
                 Keys({{ShiftDown, ShiftDown, CtrlC, End, CtrlV, CtrlZ}}), {"one", "two", "three"}},
        UndoCase{"ACutIsOneStep", "one\ntwo\nthree", Keys({{ShiftDown, ShiftRight, CtrlX, CtrlZ}}),
                 {"one", "two", "three"}},
        UndoCase{"TypingOverASelectionIsOneStep", "one two", Keys({{ShiftRight, ShiftRight, ShiftRight}, Typed("X"),
                                                                   {CtrlZ}}),
                 {"one two"}},
        UndoCase{"ABlockIndentIsOneStep", "a\nb\nc", Keys({{ShiftDown, ShiftDown, Tab, CtrlZ}}), {"a", "b", "c"}},
        UndoCase{"ABlockUnindentIsOneStep", "  a\n  b", Keys({{ShiftDown, ShiftTab, CtrlZ}}), {"  a", "  b"}},
        UndoCase{"EachReplacementIsOneStep", "ab ab ab",
                 Keys({{CtrlF}, Typed("ab"), {Enter}, Typed("X"), {Enter, KeyY, CtrlK, KeyY, CtrlZ}}),
                 {"X ab ab"}},
        UndoCase{"RedoAppliesAgain", "", Keys({Typed("hello world"), {CtrlZ, CtrlZ, CtrlShiftZ, CtrlR}}),
                 {"hello world"}},
        UndoCase{"RedoAfterEveryUndo", "a\nb\nc",
                 Keys({{Down, CtrlY}, Typed("xy"), {Enter, CtrlZ, CtrlZ, CtrlZ, CtrlR, CtrlR, CtrlR}}),
                 {"a", "xy", "c"}},
        UndoCase{"UndoEverythingGivesTheFileBack", "a\nb\nc",
                 Keys({{Down, CtrlY}, Typed("xy"), {Enter, CtrlZ, CtrlZ, CtrlZ, CtrlZ}}), {"a", "b", "c"}},
        UndoCase{"ANewEditForgetsWhatCouldBeRedone", "", Keys({Typed("ab"), {CtrlZ}, Typed("c"), {CtrlR}}), {"c"}},
        UndoCase{"MovementAndSelectionAreNoSteps", "abc", Keys({Typed("X"), {Right, ShiftRight, Home, CtrlZ}}),
                 {"abc"}}),
    [](const auto& test) { return Named(test.param); });
// clang-format on

namespace {

class UndoScreen : public ::testing::Test {
protected:
    TempDir dir;

    // Writes the file anew and restarts the scripted platform, so one test can run several
    // sessions without the text or keys of one reaching the next.
    void Run(const std::string& file, const std::vector<ScriptKey>& keys)
    {
        dir.Write("t.txt", file);
        ScriptStart(80, 25);
        for (ScriptKey k : keys) ScriptType(k.word, k.modifiers);
        RunEditor({dir.Path("t.txt")});
    }
    // Reads the mark from the screen, three places from the end of the bar, and so tests what the
    // user sees. The window's own flag is compared separately.
    static bool Modified()
    {
        const std::string bar = ScriptRowText(0); // ends "*I " or " I "
        return bar[bar.size() - 3] == '*';
    }
};

} // namespace

// The status bar's "*" goes exactly when undo or redo comes back to the text
// that was saved, and comes back with any other state.
TEST_F(UndoScreen, TheSavedStateClearsTheModifiedMark)
{
    struct Case {
        const char* name;
        std::vector<ScriptKey> keys;
        bool modified;
    };
    // Typing goes in before "line", so the text saved by F2 is "abline". In the third case Left
    // ends the typing step, and CtrlZ takes back just the "c". In the last, typing "x" after the
    // undo drops the redo that led to "abline". The undo and redo that follow reach "line" and
    // "xline", neither of which is the saved text, so the mark stays.
    const std::vector<Case> cases = {
        {"undo back to the text as loaded", Keys({Typed("ab"), {CtrlZ}}), false},
        {"redo away from it", Keys({Typed("ab"), {CtrlZ, CtrlR}}), true},
        {"save, edit, undo", Keys({Typed("ab"), {F2, Left}, Typed("c"), {CtrlZ}}), false},
        {"save, undo past it", Keys({Typed("ab"), {F2, CtrlZ}}), true},
        {"save, undo past it, redo", Keys({Typed("ab"), {F2, CtrlZ, CtrlR}}), false},
        {"the saved state lost to a new edit", Keys({Typed("ab"), {F2, CtrlZ}, Typed("x"), {CtrlZ, CtrlR}}), true},
    };
    for (const Case& c : cases) {
        // F2 saves over the file, so each case needs the original written again.
        Run("line\n", c.keys);
        EXPECT_EQ(Modified(), c.modified) << c.name << "\n" << ScriptRowText(0);
        EXPECT_EQ(Window().modified, c.modified) << c.name;
    }
}

TEST_F(UndoScreen, UndoPutsTheCursorAndTheSelectionBack)
{
    Run("one\ntwo\nthree\nfour", {Down, Right, ShiftDown, ShiftRight, Tab, CtrlZ});
    EXPECT_EQ(WindowText(Window()), (Text{"one", "two", "three", "four"}));
    EXPECT_TRUE(Window().selecting) << "the selection comes back";
    EXPECT_EQ(Window().anchorLine, 2);
    EXPECT_EQ(Window().anchorColumn, 2);
    EXPECT_EQ(LineNumberOf(Window().currentLine), 3);
    EXPECT_EQ(Window().cursorColumn, 3);
    EXPECT_NE(ScriptRowText(0).find(" 3 3/4 "), std::string::npos) << ScriptRowText(0);
}

// A run of keystrokes taken back and done again as one step puts the cursor
// where it stood before the first of them and after the last.
TEST_F(UndoScreen, AGroupOfKeystrokesPutsTheCursorAtItsEnds)
{
    struct Case {
        const char* name;
        std::vector<ScriptKey> keys;
        std::int16_t column;
        const char* status; // the cursor column and line on the status bar
    };
    const std::vector<Case> cases = {
        {"typing undone", Keys({{Right}, Typed("abc"), {CtrlZ}}), 2, " 2 1/2 "},
        {"typing redone", Keys({{Right}, Typed("abc"), {CtrlZ, CtrlR}}), 5, " 5 1/2 "},
        {"backspaces undone", Keys({{End, Backspace, Backspace, CtrlZ}}), 5, " 5 1/2 "},
        {"backspaces redone", Keys({{End, Backspace, Backspace, CtrlZ, CtrlR}}), 3, " 3 1/2 "},
        {"dels undone", Keys({{Right, Del, Del, CtrlZ}}), 2, " 2 1/2 "},
        {"overwrite redone", Keys({{Ins}, Typed("XY"), {CtrlZ, CtrlR}}), 3, " 3 1/2 "},
    };
    for (const Case& c : cases) {
        Run("line\nnext", c.keys);
        EXPECT_EQ(LineNumberOf(Window().currentLine), 1) << c.name;
        EXPECT_EQ(Window().cursorColumn, c.column) << c.name;
        EXPECT_NE(ScriptRowText(0).find(c.status), std::string::npos) << c.name << "\n" << ScriptRowText(0);
    }
}

TEST_F(UndoScreen, NothingToUndoOrRedoSaysSoUntilTheNextKey)
{
    Run("abc", {CtrlZ});
    EXPECT_EQ(ScriptRowText(0).substr(0, 17), " Nothing to undo ");
    EXPECT_EQ(WindowText(Window()), (Text{"abc"}));
    Run("abc", {CtrlR});
    EXPECT_EQ(ScriptRowText(0).substr(0, 17), " Nothing to redo ");
    // The message stands in the place of the status bar, and a key that merely moves the cursor is
    // enough to end it.
    Run("abc", {CtrlZ, Right});
    EXPECT_EQ(ScriptRowText(0).substr(0, 6), " t.txt") << "the next key brings the status bar back";
}

TEST_F(UndoScreen, UndoingAPasteOfManyLinesShowsTheTextAgain)
{
    std::string file;
    for (int i = 1; i <= 30; ++i) file += "line " + std::to_string(i) + "\n";
    // The file has 31 lines, the last one empty. Ten lines are copied and pasted twice at the end,
    // which makes 51, and undoing one paste leaves 41.
    Run(file, Keys({std::vector<ScriptKey>(10, ShiftDown), {CtrlC, CtrlEnd, CtrlV, CtrlV, CtrlZ}}));
    EXPECT_EQ(Window().lineCount, 41);
    EXPECT_EQ(BrokenInvariant(Window(), true), "");
    EXPECT_EQ(ScriptRowText(23).substr(0, 7), "line 10") << "the view follows the cursor back";
    EXPECT_EQ(ScriptRowText(24).substr(0, 7), "       ");
}
