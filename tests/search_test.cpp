/*
 * Runs the find and find-again commands on scripted keys and checks the remembered texts, the
 * cursor, the lines and the screen cells they leave. Keys are queued before a command starts,
 * because its prompts and messages read them while it runs. Find asks for a search text, then a
 * replacement, and stores both in the shared editor; find-again searches with what is stored
 * there. A match leaves the cursor just past it, where the next search starts, and a remembered
 * replacement brings a question first. Text columns and line numbers count from 1, screen cells
 * from 0.
 */
#include "clipboard_fixture.h"

#include "editing/line_search.h"
#include "editing/search.h"
#include "shell/the_editor.h"

#include <gtest/gtest.h>

using namespace editing_test;

namespace {

class SearchTest : public ::testing::Test {
protected:
    // Tests that run several cases call StartEditor again inside their loop, so that texts,
    // windows and cursor from one case do not reach the next.
    void SetUp() override { StartEditor(); }
};

constexpr KeyEvent CtrlF{0x2106, 1, 0, 0};
// Differs from CtrlF in the third field alone, and that is what makes the search case-sensitive.
constexpr KeyEvent CtrlShiftF{0x2106, 1, 1, 0};
constexpr KeyEvent CtrlK{0x250B, 1, 0, 0};
constexpr std::uint16_t BackspaceKey = 0x0E08;

// Sets the state that find-again reads without going through the prompts. An empty replacement
// means a plain search, so no Y/N key has to be scripted for it.
void Remember(std::string_view search, std::string_view replacement, bool exact = false)
{
    editor.searchText = search;
    editor.replaceText = replacement;
    editor.searchCaseSensitive = exact;
}

// The cells of screen row y from x on, count of them, all in colour.
bool CellsIn(int x, int y, int count, std::uint8_t colour)
{
    for (int i = 0; i < count; ++i)
        if (ScriptAttributeAt(x + i, y) != colour) return false;
    return true;
}

} // namespace

// The result is a 1-based column, with 0 for no match. In "abcabc" the second "bc" covers columns
// 5 and 6, so a search from 6 has just the "c" left and fails; column 8 lies beyond the end of the
// text and must give 0 as well.
TEST(FindInLine, FirstOccurrenceFromTheColumn)
{
    EXPECT_EQ(FindInLine("abcabc", 1, "bc"), 2);
    EXPECT_EQ(FindInLine("abcabc", 3, "bc"), 5);
    EXPECT_EQ(FindInLine("abcabc", 5, "bc"), 5) << "a match at the column is found";
    EXPECT_EQ(FindInLine("abcabc", 6, "bc"), 0);
    EXPECT_EQ(FindInLine("abcabc", 8, "bc"), 0);
    EXPECT_EQ(FindInLine("abc", 1, ""), 0) << "an empty pattern is never found";
    EXPECT_EQ(FindInLine("", 1, "a"), 0);
}

TEST_F(SearchTest, SelectedWordIsProposedAndTheSearchStartsAtTheCursor)
{
    struct Case {
        int anchorColumn, cursorColumn;
        int foundColumn; // where the cursor ends: just past the match
    };
    // "x foo y foo": the selection covers the first foo, columns 3..5.
    for (const Case& c : {Case{3, 6, 12}, Case{6, 3, 6}}) {
        // In "x foo y foo" the second foo covers columns 9 to 11. With the cursor at 6 the search
        // passes over the selected foo and ends at 12; with the cursor at 3 it finds the selected
        // foo itself and ends at 6. The selection is the same both times, so the cursor's end of
        // it decides the start.
        StartEditor();
        EditWindow& w = OpenWindow({"x foo y foo"});
        Remember("old", "");
        Select(1, c.anchorColumn, 1, c.cursorColumn);
        // One Enter accepts the proposed search text, the other the empty replacement.
        ScriptType(EnterKey);
        ScriptType(EnterKey);
        const Ran ran = RunCommand(CmdFind, CtrlF);
        EXPECT_EQ(ran.level, FullScreen);
        EXPECT_EQ(editor.searchText.View(), "foo");
        EXPECT_EQ(w.cursorColumn, c.foundColumn) << "from column " << c.cursorColumn;
    }
}

TEST_F(SearchTest, SelectionOverSeveralLinesIsNotProposed)
{
    OpenWindow({"foo", "bar"});
    Remember("old", "");
    // Esc then closes the first prompt, so the remembered "old" would change only if the selection
    // had been taken over before the prompt.
    Select(1, 1, 2, 2);
    ScriptType(EscKey);
    EXPECT_EQ(RunCommand(CmdFind, CtrlF).level, CurrentLine);
    EXPECT_EQ(editor.searchText.View(), "old");
}

TEST_F(SearchTest, SelectedTextStaysEvenWhenCancelled)
{
    OpenWindow({"a  word  b"});
    // The selection runs from column 2 up to but not including 10, which is "word" with two blanks
    // on either side. It is stored before the prompt is answered, so Esc does not bring the former
    // text back.
    Select(1, 2, 1, 10);
    ScriptType(EscKey);
    RunCommand(CmdFind, CtrlF);
    EXPECT_EQ(editor.searchText.View(), "word") << "blanks stripped";
}

TEST_F(SearchTest, PromptsAndTheirFields)
{
    struct Case {
        KeyEvent event;
        const char* prompt;
        int fieldX;
        int highlightX; // first cell in the highlight colour, or -1
    };
    // " Search (case-" is 14 characters long, so x 14 and 15 are the "in" of "insens", the part
    // that tells the two prompts apart; the cell after them must be back in the plain colour.
    for (const Case& c : {Case{CtrlF, " Search (case-insens) :", 26, 14}, Case{CtrlShiftF, " Search (case-sens) :", 22, -1}}) {
        StartEditor();
        OpenWindow({"text"});
        Remember("foo", "bar");
        // Tab must neither close the prompt nor enter anything: the row read below still shows the
        // search prompt with "foo" followed by a blank.
        ScriptType(TabKey);
        ScriptType(EscKey);
        KeyEvent event = c.event;
        EXPECT_EQ(CmdFind(editor, event), CurrentLine);
        const std::string row = ScriptRowText(0);
        EXPECT_EQ(Head(row, c.prompt), "");
        EXPECT_EQ(row.substr(static_cast<std::size_t>(c.fieldX), 4), "foo ");
        EXPECT_TRUE(CellsIn(c.fieldX, 0, 32, editor.screenConfig.statusColour));
        if (c.highlightX >= 0) {
            EXPECT_TRUE(CellsIn(c.highlightX, 0, 2, editor.screenConfig.statusHighlightColour));
            EXPECT_TRUE(CellsIn(c.highlightX + 2, 0, 1, editor.screenConfig.statusColour));
        }
    }
    // Goes on with the editor of the last case, where Esc left "foo" and "bar" remembered. Enter
    // keeps the search text and opens the replacement prompt, which Esc then leaves on the row to
    // be read.
    ScriptType(EnterKey);
    ScriptType(EscKey);
    KeyEvent event = CtrlF;
    CmdFind(editor, event);
    const std::string row = ScriptRowText(0);
    EXPECT_EQ(Head(row, " Replace with : bar "), "") << "the field at x 16 starts with the remembered text";
}

TEST_F(SearchTest, CaseRules)
{
    struct Case {
        const char* line;
        const char* pattern;
        bool exact;
        int found; // column of the match, 0 for none
    };
    // Only the letters A to Z fold. "[" and "{", like "@" and "`", are 20h apart just as the two
    // cases of a letter are, so folding by that bit alone would wrongly match them.
    const Case cases[] = {
        {"xx ABC", "abc", false, 4}, {"aBc", "abc", false, 1},   {"aBc", "ABC", false, 1},
        {"ABC", "abc", true, 0},     {"x abc", "abc", true, 3},  {"\x84", "\x8E", false, 0},
        {"\x8E", "\x84", false, 0},  {"a\x84", "A\x84", false, 1}, {"[", "{", false, 0},
        {"@", "`", false, 0},
    };
    for (const Case& c : cases) {
        StartEditor();
        EditWindow& w = OpenWindow({"start", c.line});
        Remember(c.pattern, "", c.exact);
        // A failed search shows a message that waits for a key, so one is queued for the cases
        // that find nothing.
        if (!c.found) ScriptType(SpaceKey);
        const Ran ran = RunCommand(CmdFindAgain, CtrlK);
        if (c.found) {
            EXPECT_EQ(ran.level, FullScreen) << c.line << " / " << c.pattern;
            EXPECT_EQ(LineNumberOf(w.currentLine), 2);
            EXPECT_EQ(w.cursorColumn, c.found + static_cast<int>(std::string(c.pattern).size()));
        } else {
            EXPECT_EQ(ran.level, CurrentLine) << c.line << " / " << c.pattern;
            EXPECT_EQ(LineNumberOf(w.currentLine), 1);
        }
    }
}

// Lines of every length up to 80 holding the pattern at many places, among
// bytes that begin it, end it or fold to it, or among bytes it has none of: Ctrl+K from the top visits the
// matches a plain left-to-right search of each line finds, one after another.
TEST_F(SearchTest, RepeatedSearchVisitsEveryMatchInOrder)
{
    struct Case {
        const char* pattern;
        bool exact;
        const char* filler; // repeated to make up the rest of each line
    };
    // The fillers are near misses: "xyzzxyzz" keeps starting "xyzzy" without finishing it, and
    // "Qq" matches at every byte when case is ignored. The last two hold no byte of their pattern,
    // so the planted copies are the sole matches.
    const Case cases[] = {
        {"needle_42", false, "nEeDlE_4 _42 x"},
        {"needle_42", true, "NEEDLE_42 needle_4"},
        {"q", false, "Qq"},
        {"Q\x84z", false, "q\x84Z\x8E q\x84"},
        {"xyzzy", true, "xyzzxyzz"},
        {"ab", false, "aAbBa"},
        {"needle_42", false, "."},
        {"q", true, " "},
    };
    // The reference search compares upper-cased copies, which is enough to ignore case here
    // because bytes outside a to z are left as they are.
    const auto folded = [](std::string text, bool exact) {
        if (!exact)
            for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const std::string pattern = c.pattern;
        std::vector<std::string> lines;
        for (std::size_t length = 0; length <= 80; ++length) {
            std::string line;
            while (line.size() < length) line += c.filler;
            line.resize(length);
            if (length >= pattern.size() && length % 3 == 0) {
                // The remainder is at most length minus pattern size, so the planted copy fits and
                // the line keeps its length. For a 9-byte pattern in a line of 21 the start is 147
                // % 13 = 4, covering offsets 4 to 12.
                const std::size_t at = length * 7 % (length - pattern.size() + 1);
                // When case is ignored the copy goes in upper case, so a lower-case pattern is
                // found only by folding.
                line.replace(at, pattern.size(), folded(pattern, c.exact));
            }
            lines.push_back(line);
        }
        std::vector<std::pair<int, int>> expected; // line, column just past the match
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const std::string text = folded(lines[n], c.exact);
            for (std::size_t from = 0;;) {
                const std::size_t at = text.find(folded(pattern, c.exact), from);
                if (at == std::string::npos) break;
                // Continuing behind the match mirrors the cursor, which stops there. A match at
                // offset 4 of 9 bytes gives from = 13 and the 1-based column 14.
                from = at + pattern.size();
                expected.emplace_back(static_cast<int>(n) + 1, static_cast<int>(from) + 1);
            }
        }
        // Keeps the loop below from passing with little or nothing to visit. With the "." filler,
        // lengths 9, 12 and so on to 78 give 24 matches.
        ASSERT_GT(expected.size(), 20u);
        StartEditor();
        EditWindow& w = OpenWindow(lines);
        Remember(c.pattern, "", c.exact);
        for (const auto& [line, column] : expected) {
            ASSERT_EQ(RunCommand(CmdFindAgain, CtrlK).level, FullScreen) << "line " << line;
            ASSERT_EQ(LineNumberOf(w.currentLine), line);
            ASSERT_EQ(w.cursorColumn, column) << "line " << line;
        }
        ScriptType(SpaceKey);
        EXPECT_EQ(RunCommand(CmdFindAgain, CtrlK).level, CurrentLine) << "no match after the last";
    }
}

TEST_F(SearchTest, TypedBlanksAreStrippedAndEnterWithEmptyReplacementJustSearches)
{
    EditWindow& w = OpenWindow({"one", "two foo"});
    Remember("", "stale");
    TypeText("  foo  ");
    ScriptType(EnterKey);
    // The replacement field opens with the remembered "stale"; five backspaces empty it.
    for (int i = 0; i < 5; ++i) ScriptType(BackspaceKey);
    ScriptType(EnterKey);
    EXPECT_EQ(RunCommand(CmdFind, CtrlShiftF).level, FullScreen);
    EXPECT_EQ(ScriptKeysLeft(), 0u) << "no replace question";
    EXPECT_EQ(editor.searchText.View(), "foo");
    EXPECT_TRUE(editor.replaceText.Empty());
    EXPECT_TRUE(editor.searchCaseSensitive);
    EXPECT_EQ(LineNumberOf(w.currentLine), 2);
    EXPECT_EQ(w.cursorColumn, 8);
}

TEST_F(SearchTest, EscOrAnEmptySearchTextStoresNothing)
{
    EditWindow& w = OpenWindow({"one new", "two"});
    struct Case {
        const char* typed;
        std::uint16_t endSearch, endReplace;
    };
    // The second key is 0 where the command must end at the first prompt: after Esc there, or
    // after Enter on nothing but blanks. The line holds "new", so a search run by mistake would
    // move the cursor.
    for (const Case& c : {Case{"new", EnterKey, EscKey}, Case{"new", EscKey, 0}, Case{"", EnterKey, 0}}) {
        // The flag is set to true while CtrlF asks for a search that ignores case, so a cancelled
        // command that stored its mode would show.
        Remember(c.typed[0] ? "old" : "", "r0", true);
        if (!c.typed[0]) TypeText("   ");
        TypeText(c.typed);
        ScriptType(c.endSearch);
        if (c.endReplace) ScriptType(c.endReplace);
        EXPECT_EQ(RunCommand(CmdFind, CtrlF).level, CurrentLine);
        EXPECT_EQ(ScriptKeysLeft(), 0u);
        EXPECT_EQ(editor.searchText.View(), c.typed[0] ? "old" : "");
        EXPECT_EQ(editor.replaceText.View(), "r0");
        EXPECT_TRUE(editor.searchCaseSensitive);
        EXPECT_EQ(w.cursorColumn, 1);
    }
}

TEST_F(SearchTest, ReplaceAsksMatchByMatch)
{
    EditWindow& w = OpenWindow({"first", "foo foo", "last"});
    Remember("foo", "bar"); // the match line is shown on the cursor's row, screen row 1
    const std::uint8_t selection = editor.screenConfig.selectionColour;

    ScriptType(YKey);
    KeyEvent event = CtrlK;
    // Called directly rather than through RunCommand, so the question and the selected match can
    // still be read from the screen afterwards.
    EXPECT_EQ(CmdFindAgain(editor, event), FullScreen);
    EXPECT_EQ(Head(ScriptRowText(0), " Replace it? (Y/N)"), "");
    EXPECT_TRUE(CellsIn(0, 1, 3, selection)) << "the first foo is shown selected";
    EXPECT_FALSE(CellsIn(3, 1, 1, selection));
    EXPECT_EQ(w.lineBuffer.View(), "bar foo");
    EXPECT_EQ(w.cursorColumn, 4);
    EXPECT_FALSE(w.selecting);
    // Repaints the window, since the check that the first foo is no longer in the selection colour
    // needs a fresh screen.
    Redraw(editor, NormaliseView(editor, FullScreen));

    ScriptType(NKey);
    EXPECT_EQ(CmdFindAgain(editor, event), FullScreen);
    EXPECT_TRUE(CellsIn(4, 1, 3, selection)) << "then the second";
    EXPECT_FALSE(CellsIn(0, 1, 3, selection));
    EXPECT_EQ(w.lineBuffer.View(), "bar foo") << "No leaves the text";
    EXPECT_EQ(w.cursorColumn, 8);
    Redraw(editor, NormaliseView(editor, FullScreen));

    ScriptType(SpaceKey);
    EXPECT_EQ(RunCommand(CmdFindAgain, CtrlK).level, CurrentLine) << "no third match";
    EXPECT_EQ(Lines(w), (std::vector<std::string>{"first", "bar foo", "last"}));
    EXPECT_TRUE(w.modified);
}

TEST_F(SearchTest, EscAnswersNoAndOtherKeysAreIgnored)
{
    EditWindow& w = OpenWindow({"a foo"});
    Remember("FOO", "bar");
    // The space must be passed over and leave the question open; Esc then counts as No, which
    // still moves the cursor past the match but changes nothing.
    ScriptType(SpaceKey);
    ScriptType(EscKey);
    EXPECT_EQ(RunCommand(CmdFindAgain, CtrlK).level, FullScreen);
    EXPECT_EQ(w.lineBuffer.View(), "a foo");
    EXPECT_EQ(w.cursorColumn, 6);
    EXPECT_FALSE(w.modified);
}

TEST_F(SearchTest, ReplacementCutsTheLineAt255)
{
    EditWindow& w = OpenWindow({"foo" + std::string(250, 'x')});
    Remember("foo", "0123456789");
    ScriptType(YKey);
    RunCommand(CmdFindAgain, CtrlK);
    // The 253 bytes lose 3 and gain 10, which makes 260; the last five x are cut to stay within
    // 255. The cursor still lands behind the whole replacement.
    EXPECT_EQ(w.lineBuffer.View(), "0123456789" + std::string(245, 'x'));
    EXPECT_EQ(w.cursorColumn, 11);
}

TEST_F(SearchTest, NotFoundAfterTheCursor)
{
    struct Case {
        const char* search;
        int column;
    };
    // The search does not wrap round: from column 2 the foo at column 1 is out of reach. An empty
    // text, or one of blanks that strip to empty, ends in the same message.
    for (const Case& c : {Case{"foo", 2}, Case{"", 1}, Case{"  ", 1}}) {
        StartEditor();
        EditWindow& w = OpenWindow({"foo bar", "bar"});
        PlaceCursor(1, c.column, 0);
        Remember(c.search, "");
        ScriptTypeAhead('x'); // typed before the message: discarded
        ScriptType(SpaceKey);
        KeyEvent event = CtrlK;
        EXPECT_EQ(CmdFindAgain(editor, event), CurrentLine);
        EXPECT_EQ(ScriptKeysLeft(), 0u);
        EXPECT_FALSE(KeyPressed());
        const std::string row = ScriptRowText(0);
        EXPECT_EQ(Head(row, " Substring not found. Press any key. "), "");
        // "not" stands at x 11 to 13 of the message and is highlighted.
        EXPECT_TRUE(CellsIn(11, 0, 3, editor.screenConfig.statusHighlightColour));
        EXPECT_TRUE(CellsIn(14, 0, 1, editor.screenConfig.statusColour));
        EXPECT_EQ(LineNumberOf(w.currentLine), 1);
        EXPECT_EQ(w.cursorColumn, c.column);
        EXPECT_TRUE(editor.searchText.Empty() || editor.searchText == "foo") << "blanks stripped";
    }
}

TEST_F(SearchTest, PastedTextIsTypedIntoTheSearchField)
{
    EditWindow& w = OpenWindow({"one", "a foo"});
    // The line end inside the paste must not act as Enter, so both prompts still need the Enter
    // keys queued after it.
    ScriptPaste("fo\r\no\t");
    ScriptType(EnterKey);
    ScriptType(EnterKey);
    EXPECT_EQ(RunCommand(CmdFind, CtrlF).level, FullScreen);
    EXPECT_EQ(editor.searchText.View(), "foo") << "line ends and TAB are not typed";
    EXPECT_EQ(LineNumberOf(w.currentLine), 2);
    EXPECT_EQ(Lines(w), (std::vector<std::string>{"one", "a foo"})) << "the text is not pasted";
}

// In a UTF-8 window the cursor lands on the match's first byte, or just past
// the bytes the match covers in the text, which the Kelvin sign (3 bytes)
// makes longer than the pattern "km".
TEST_F(SearchTest, Utf8WindowSearchesAndReplacesWholeCharacters)
{
    struct Case {
        const char* replacement;
        std::vector<std::string> lines; // after Ctrl+K, answered Y when replacing
        int cursorColumn;
    };
    const std::string kelvinKm = "\xE2\x84\xAAm";
    const std::string line = "e\xCC\x81 " + kelvinKm + " km";
    // The accented e takes bytes 1 to 3 and the blank byte 4, so the match covers 5 to 8 and the
    // cursor goes to 9. Adding the pattern's own 2 bytes would give 7, inside the Kelvin sign. The
    // Cyrillic replacement is also 4 bytes long, hence 9 again.
    for (const Case& c : {Case{"", {line}, 9}, Case{"\xD0\xBA\xD0\xBC", {"e\xCC\x81 \xD0\xBA\xD0\xBC km"}, 9}}) {
        StartEditor();
        EditWindow& w = OpenWindow({line});
        w.textMode = TextMode::Utf8;
        Remember("KM", c.replacement);
        if (*c.replacement) ScriptType(YKey);
        ASSERT_EQ(RunCommand(CmdFindAgain, CtrlK).level, FullScreen);
        EXPECT_EQ(Lines(w), c.lines);
        EXPECT_EQ(w.cursorColumn, c.cursorColumn);
    }
    StartEditor();
    EditWindow& w = OpenWindow({line});
    w.textMode = TextMode::Utf8;
    // Byte 1 is a plain "e", but the combining accent after it belongs to the same character, so a
    // match there would split it.
    Remember("e", "", true);
    ScriptType(SpaceKey);
    EXPECT_EQ(RunCommand(CmdFindAgain, CtrlK).level, CurrentLine) << "not the e of e + accent";
}

TEST_F(SearchTest, Utf8ReplacementCutsTheLineBeforeACharacterThatDoesNotFit)
{
    EditWindow& w = OpenWindow({std::string(250, 'x') + "foo"});
    w.textMode = TextMode::Utf8;
    Remember("foo", "abc\xE4\xB8\xAD"); // its last character would end at byte 256
    ScriptType(YKey);
    RunCommand(CmdFindAgain, CtrlK);
    // "abc" fills bytes 251 to 253, and the 3-byte character would need 254 to 256. It is dropped
    // whole, because a cut at 255 would leave two bytes of a broken sequence.
    EXPECT_EQ(w.lineBuffer.View(), std::string(250, 'x') + "abc");
}
