// Line numbers as the commands and the screen read them after random edits of
// a long text, with nothing in between that counts the lines: the status bar,
// the line count, go to line, where a search stops and the saved file must all
// see every line where it is. Two windows take turns, so the text being edited
// changes now and then.
#include "clipboard_fixture.h"

#include "shell/main_loop.h"
#include "tests/editor_invariants.h"
#include "tests/temp_dir.h"
#include "text/text_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

using namespace editing_test;

namespace {

// The keys of the session, as the user presses them.
constexpr KeyEvent SessionKeys[] = {
    {0x1C0D, 0, 0, 0}, // Enter
    {0x0E08, 0, 0, 0}, // Backspace
    {0x5300, 0, 0, 0}, // Del
    {0x1519, 1, 0, 0}, // Ctrl+Y
    {0x2F16, 1, 0, 0}, // Ctrl+V
    {0x2C1A, 1, 0, 0}, // Ctrl+Z
    {0x1312, 1, 0, 0}, // Ctrl+R
    {0x2D78, 0, 0, 0}, // x
    {0x4800, 0, 0, 0}, // Up
    {0x5000, 0, 0, 0}, // Down
    {0x4B00, 0, 0, 0}, // Left
    {0x4900, 0, 0, 0}, // PgUp
    {0x5100, 0, 0, 0}, // PgDn
    {0x7700, 1, 0, 0}, // Ctrl+Home
    {0x7500, 1, 0, 0}, // Ctrl+End
};
constexpr KeyEvent CtrlL{0x260C, 1, 0, 0}, CtrlF{0x2106, 1, 0, 0};

// Where the cursor line is and how many lines there are, counted by walking.
struct Place {
    std::int32_t line = 0, count = 0;
};

Place Walked(const EditWindow& w)
{
    Place place;
    for (LineHandle line = w.firstLine; line; line = LineNext(line)) {
        ++place.count;
        if (line == w.currentLine) place.line = place.count;
    }
    return place;
}

std::int32_t WalkedIndexOfText(const EditWindow& w, const std::string& text, int& matches)
{
    std::int32_t n = 0, found = 0;
    matches = 0;
    for (const std::string& line : WindowText(w)) {
        ++n;
        if (line.find(text) != std::string::npos && ++matches == 1) found = n;
    }
    return found;
}

void Press(KeyEvent key) { DispatchKey(editor, key); }

// The status bar's "line/count" as drawn.
std::string StatusPlace()
{
    editor.statusMessage = {}; // a notice ("Nothing to undo") stands in the bar's place
    Redraw(editor, FullScreen);
    const std::string row = ScriptRowText(0);
    const std::size_t slash = row.find('/');
    if (slash == std::string::npos) return row;
    std::size_t start = row.rfind(' ', slash) + 1, end = row.find(' ', slash);
    return row.substr(start, end - start);
}

std::string Expected(const Place& place) { return std::to_string(place.line) + "/" + std::to_string(place.count); }

void ExpectPlaceShown(const char* after)
{
    const Place place = Walked(*editor.currentWindow);
    ASSERT_EQ(editor.currentWindow->lineCount, place.count) << after;
    ASSERT_EQ(StatusPlace(), Expected(place)) << after;
}

void GoTo(std::int32_t number)
{
    TypeText(std::to_string(number));
    ScriptType(EnterKey);
    Press(CtrlL);
}

// Searches from the first line for the text of a line further down that no
// other line holds: the search stops on that line.
void ExpectSearchFinds(std::mt19937& random)
{
    const EditWindow& w = *editor.currentWindow;
    const Text text = WindowText(w);
    const std::string wanted = text[1 + random() % (text.size() - 1)];
    int matches = 0;
    const std::int32_t at = WalkedIndexOfText(w, wanted, matches);
    if (wanted.empty() || wanted.size() > 64 || matches != 1) return;
    Press({0x7700, 1, 0, 0});
    editor.searchText = {}; // the prompt starts from the remembered text
    TypeText(wanted);
    ScriptType(EnterKey);
    ScriptType(EnterKey); // no replacement
    Press(CtrlF);
    ASSERT_EQ(Walked(w).line, at) << wanted;
    ExpectPlaceShown("search");
}

std::string SavedText(const EditWindow& w)
{
    TempDir dir;
    const std::string name = dir.Path("saved.txt");
    std::uint16_t error = 0;
    SaveTextFile(name, w.firstLine, error);
    std::ifstream in(name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string JoinedWithCrLf(const Text& lines)
{
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\r\n" : "") + lines[i];
    return joined;
}

} // namespace

TEST(LazyNumbering, WhatTheCommandsReadAfterRandomEditsIsWhereTheLinesAre)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        StartEditor();
        EditWindow* windows[] = {&OpenWindow(NumberedLines(3000, 20)), &OpenWindow(NumberedLines(2000, 30))};
        SetClipboard("pasted\r\ntwo lines\r\n");
        for (int key = 0; key < 3000; ++key) {
            if (key % 700 == 699) SwitchTo(*windows[random() % 2]);
            if (key % 9 == 0) {
                GoTo(1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(editor.currentWindow->lineCount)));
                ASSERT_EQ(Walked(*editor.currentWindow).line, LineNumberOf(editor.currentWindow->currentLine));
            }
            const KeyEvent& pressed = SessionKeys[random() % std::size(SessionKeys)];
            Press(pressed);
            ExpectPlaceShown(("key " + std::to_string(key)).c_str());
            if (key % 150 == 0) ExpectSearchFinds(random);
        }
        CommitLineBuffer(*editor.currentWindow);
        for (EditWindow* w : windows) {
            EXPECT_EQ(SavedText(*w), JoinedWithCrLf(WindowText(*w)));
            EXPECT_EQ(BrokenInvariant(*w, w == editor.currentWindow), "");
        }
    }
}
