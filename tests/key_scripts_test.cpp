// Key scripts: editor sessions kept as data, one driver for all of them.
//
// Each file tests/keys/*.keys holds cases. A case starts with "== Name" (the
// test is named File_Name) and is a list of lines "word: value"; a line starting
// with "#" is a comment. In a case:
//   size: 80x25        the screen (default 80x25)
//   text: one          a line of a.txt, which the editor opens (default an empty file);
//   text*3: one        "text*n" gives n such lines
//                      in text, expect and row values {a*40} stands for 40 times "a"
//   file: b.txt=x\n    another file in the working directory; \n \r \t \\ \xHH escapes
//   args: a.txt b.txt  the command line (default a.txt)
//   keys: ab<C-y>      keys typed after start-up; lines of keys follow each other
//   expect: one        a line of the current window's text after the keys ("expect:" an empty one)
//   row 24: text       a screen row, blanks at its end ignored
//   attr 3 10: 1E      the colour byte at row 3, column 10 (0-based), in hex
//   cursor: 2 5        the cursor's line and column (1-based)
//   windows: 2         how many windows are open
//   disk: a.txt=one\n  a file's bytes afterwards; "disk: a.txt" without "=" says it is absent
//   redraw: line       what the last key asked to draw: none, status, line, all, quit
//   waiting: yes       the keys ran out inside a command (a prompt or box still waits)
// Without "waiting: yes" the last key must have been taken by the main loop: a
// command that asks for more keys than the script gives fails the case.
//
// Keys are plain characters and names in angle brackets: <Esc> <Enter> <Tab>
// <BS> <Ins> <Del> <Home> <End> <PgUp> <PgDn> <Up> <Down> <Left> <Right> <F1>..
// <F10> <Space> <lt> (a "<"), a letter or digit, each after modifiers C- S- A-
// (<C-y>, <S-F2>, <C-S-Left>, <A-BS>), and *n after a name repeats it (<BS*5>).
// A character beyond ASCII is typed as the terminal delivers it, written as
// itself in UTF-8 (é, €) or by its code point (<U+20AC>).
#include "display/renderer.h"
#include "platform/bios.h"
#include "platform/scripted/scripted.h"
#include "shell/editor.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "tests/case_name.h"
#include "tests/editor_session.h"
#include "tests/temp_dir.h"
#include "text/line_store.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {

struct KeyScriptCase {
    std::string name, source;                               // source: file and line, for the failure message
    std::vector<std::pair<std::string, std::string>> lines; // word, value in order
};

// A failing case names its file and line.
void PrintTo(const KeyScriptCase& c, std::ostream* out) { *out << c.source; }

// ---- Key names ----

constexpr std::string_view LetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr std::uint8_t LetterRowScans[] = {0x10, 0x1E, 0x2C};

// The BIOS scan code of a letter or digit key, 0 for any other character.
std::uint8_t ScanOfCharacter(char c)
{
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::size_t row = 0; row < std::size(LetterRows); ++row)
        if (std::size_t at = LetterRows[row].find(c); at != std::string_view::npos)
            return static_cast<std::uint8_t>(LetterRowScans[row] + at);
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(0x02 + (c - '1'));
    if (c == '0') return 0x0B;
    if (c == ' ') return 0x39;
    return 0;
}

ScriptKey CharacterKey(char c)
{
    const std::uint8_t scan = ScanOfCharacter(c);
    return {static_cast<std::uint16_t>((scan ? scan : 0x1E) << 8 | static_cast<unsigned char>(c))};
}

struct NamedKey {
    std::string_view name;
    std::uint16_t word, shiftWord, ctrlWord, altWord; // the key word with each modifier held
};

// clang-format off
constexpr NamedKey NamedKeys[] = {
    {"Esc", 0x011B, 0x011B, 0x011B, 0x0100},    {"Enter", 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    {"Tab", 0x0F09, 0x0F00, 0x9400, 0xA500},    {"BS", 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    {"Ins", 0x5200, 0x5230, 0x9200, 0xA200},    {"Del", 0x5300, 0x532E, 0x9300, 0xA300},
    {"Home", 0x4700, 0x4737, 0x7700, 0x9700},   {"End", 0x4F00, 0x4F31, 0x7500, 0x9F00},
    {"PgUp", 0x4900, 0x4939, 0x8400, 0x9900},   {"PgDn", 0x5100, 0x5133, 0x7600, 0xA100},
    {"Up", 0x4800, 0x4838, 0x8D00, 0x9800},     {"Down", 0x5000, 0x5032, 0x9100, 0xA000},
    {"Left", 0x4B00, 0x4B34, 0x7300, 0x9B00},   {"Right", 0x4D00, 0x4D36, 0x7400, 0x9D00},
    {"Space", 0x3920, 0x3920, 0x3920, 0x3920},  {"lt", 0x333C, 0x333C, 0x333C, 0x333C},
};
// clang-format on

std::uint16_t FunctionKeyWord(int n, bool shift, bool ctrl, bool alt)
{
    const int base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B;
    return static_cast<std::uint16_t>((base + n - 1) << 8);
}

// The key word and modifier flags of a name between angle brackets.
bool ParseKeyName(std::string_view name, ScriptKey& key)
{
    bool shift = false, ctrl = false, alt = false;
    while (name.size() > 2 && name[1] == '-') {
        shift = shift || name[0] == 'S';
        ctrl = ctrl || name[0] == 'C';
        alt = alt || name[0] == 'A';
        name.remove_prefix(2);
    }
    key.modifiers = static_cast<std::uint8_t>((shift ? keys::Shift : 0) | (ctrl ? keys::Ctrl : 0) |
                                              (alt ? keys::Alt : 0));
    if (name.size() == 1 && ScanOfCharacter(name[0])) {
        const std::uint16_t scan = static_cast<std::uint16_t>(ScanOfCharacter(name[0]) << 8);
        const char c = name[0];
        const bool letter = std::isalpha(static_cast<unsigned char>(c));
        key.word = alt ? scan
                   : ctrl && letter
                       ? static_cast<std::uint16_t>(scan | (std::tolower(c) - 'a' + 1))
                       : static_cast<std::uint16_t>(scan | static_cast<unsigned char>(shift ? std::toupper(c) : c));
        return true;
    }
    if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        const int n = std::stoi(std::string(name.substr(1)));
        key.word = FunctionKeyWord(n, shift, ctrl, alt);
        return n >= 1 && n <= 10;
    }
    if (name.size() > 2 && name.starts_with("U+")) {
        key.character = static_cast<char32_t>(std::stoul(std::string(name.substr(2)), nullptr, 16));
        return true;
    }
    for (const NamedKey& named : NamedKeys)
        if (named.name == name) {
            key.word = alt ? named.altWord : ctrl ? named.ctrlWord : shift ? named.shiftWord : named.word;
            return true;
        }
    return false;
}

// The keys of a "keys:" value, or an error message.
std::string ParseKeys(std::string_view text, std::vector<ScriptKey>& typed)
{
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) >= 0x80) {
            const Utf8Character character = DecodeUtf8(text, at);
            if (!character.valid) return "a byte that is no UTF-8";
            typed.push_back({0, 0, character.codePoint});
            at += character.length;
            continue;
        }
        if (text[at] != '<') {
            typed.push_back(CharacterKey(text[at++]));
            continue;
        }
        const std::size_t end = text.find('>', at);
        if (end == std::string_view::npos) return "no > after <";
        std::string_view name = text.substr(at + 1, end - at - 1);
        int count = 1;
        if (std::size_t star = name.find('*'); star != std::string_view::npos) {
            count = std::stoi(std::string(name.substr(star + 1)));
            name = name.substr(0, star);
        }
        ScriptKey key;
        if (!ParseKeyName(name, key)) return "unknown key <" + std::string(name) + ">";
        typed.insert(typed.end(), static_cast<std::size_t>(count), key);
        at = end + 1;
    }
    return "";
}

// ---- The cases ----

std::string Unescaped(std::string_view text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'x' && i + 2 < text.size()) { // a byte in hex: invalid UTF-8 and the like
            bytes += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
            continue;
        }
        bytes += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return bytes;
}

// A value with each {c*n} replaced by n times the character c.
std::string Expanded(const std::string& value)
{
    std::string text;
    for (std::size_t at = 0; at < value.size();) {
        const std::size_t end = value.find('}', at);
        if (value[at] == '{' && end != std::string::npos && value[at + 2] == '*') {
            text.append(std::stoul(value.substr(at + 3, end - at - 3)), value[at + 1]);
            at = end + 1;
        } else {
            text += value[at++];
        }
    }
    return text;
}

std::vector<KeyScriptCase> ReadCases()
{
    std::vector<KeyScriptCase> cases;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(MIRO_KEY_SCRIPT_DIR))
        if (entry.path().extension() == ".keys") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            if (line.empty() || line[0] == '#') continue;
            if (line.rfind("== ", 0) == 0) {
                const std::string source = file.filename().string() + ":" + std::to_string(number);
                cases.push_back({file.stem().string() + "_" + line.substr(3), source, {}});
                continue;
            }
            if (line.back() == ':') line += ' '; // "expect:" is an empty line
            const std::size_t colon = line.find(": ");
            if (cases.empty() || colon == std::string::npos) {
                ADD_FAILURE() << file.filename() << ":" << number << ": not \"word: value\": " << line;
                continue;
            }
            cases.back().lines.emplace_back(line.substr(0, colon), line.substr(colon + 2));
        }
    }
    return cases;
}

std::string Trimmed(std::string row)
{
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

const std::map<std::string, RedrawLevel, std::less<>> LevelNames{
    {"none", NoRedraw}, {"status", StatusBar}, {"line", CurrentLine}, {"all", FullScreen}, {"quit", Quit}};

struct Outcome {
    RedrawLevel lastLevel = NoRedraw;
    bool waiting = false; // the keys ran out inside a command
};

// Runs the editor as the main loop does, one key at a time, until the keys run out.
Outcome RunKeys(const std::vector<std::string>& arguments, int columns, int rows, const std::vector<ScriptKey>& typed)
{
    ScriptStart(columns, rows);
    ScriptSetArguments(arguments);
    Outcome outcome;
    if (!StartUpEditor()) {
        ADD_FAILURE() << "the editor did not start";
        return outcome;
    }
    for (const ScriptKey& key : typed) {
        if (key.character) ScriptTypeCharacter(key.character);
        else ScriptType(key.word, key.modifiers);
    }
    Redraw(editor, FullScreen);
    try {
        for (;;) {
            KeyEvent event{};
            ReadKeyEvent(event);
            outcome.waiting = true;
            outcome.lastLevel = DispatchKey(editor, event);
            outcome.waiting = false;
            if (outcome.lastLevel != Quit) Redraw(editor, outcome.lastLevel);
        }
    } catch (const ScriptEnded&) {
    }
    return outcome;
}

std::vector<std::string> CurrentWindowText()
{
    std::vector<std::string> lines;
    const EditWindow& w = *editor.currentWindow;
    for (LineHandle line = w.firstLine; line != 0; line = LineNext(line))
        lines.emplace_back(line == w.currentLine ? w.lineBuffer.View() : LineTextView(line));
    return lines;
}

std::string Hex(int byte)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte & 0xFF);
    return text;
}

int WindowCount()
{
    int count = 0;
    for (const EditWindow* w = editor.windowList; w; w = w->next) ++count;
    return count;
}

class KeyScript : public ::testing::TestWithParam<KeyScriptCase> {};

TEST_P(KeyScript, Runs)
{
    const KeyScriptCase& c = GetParam();
    SCOPED_TRACE(c.source);
    TempDir dir;
    InDirectory inside(dir.Path(""));
    int columns = 80, rows = 25;
    std::string text;
    bool anyText = false;
    std::vector<std::string> arguments{"a.txt"};
    std::vector<ScriptKey> typed;
    for (const auto& [word, value] : c.lines) {
        if (word == "size") {
            ASSERT_EQ(std::sscanf(value.c_str(), "%dx%d", &columns, &rows), 2) << value;
        } else if (word.rfind("text", 0) == 0) {
            const int count = word.size() > 5 && word[4] == '*' ? std::stoi(word.substr(5)) : 1;
            for (int n = 0; n < count; ++n) text += Expanded(value) + "\n";
            anyText = true;
        } else if (word == "file") {
            const std::size_t equals = value.find('=');
            dir.Write(value.substr(0, equals), Unescaped(value.substr(equals + 1)));
        } else if (word == "args") {
            std::istringstream words(value);
            arguments.assign(std::istream_iterator<std::string>(words), {});
        } else if (word == "keys") {
            const std::string error = ParseKeys(value, typed);
            ASSERT_EQ(error, "") << value;
        }
    }
    dir.Write("a.txt", anyText ? text : "");
    const Outcome outcome = RunKeys(arguments, columns, rows, typed);

    std::vector<std::string> expected;
    bool expectsText = false, expectsWaiting = false;
    for (const auto& [word, value] : c.lines) {
        int row = 0, column = 0;
        if (word == "expect") {
            expected.push_back(Expanded(value));
            expectsText = true;
        } else if (std::sscanf(word.c_str(), "row %d", &row) == 1) {
            EXPECT_EQ(Trimmed(ScriptRowText(row)), Expanded(value)) << word;
        } else if (std::sscanf(word.c_str(), "attr %d %d", &row, &column) == 2) {
            EXPECT_EQ(Hex(ScriptAttributeAt(column, row)), Hex(std::stoi(value, nullptr, 16))) << word;
        } else if (word == "cursor") {
            ASSERT_EQ(std::sscanf(value.c_str(), "%d %d", &row, &column), 2) << value;
            EXPECT_EQ(LineNumberOf(editor.currentWindow->currentLine), row) << "cursor line";
            EXPECT_EQ(editor.currentWindow->cursorColumn, column) << "cursor column";
        } else if (word == "windows") {
            EXPECT_EQ(WindowCount(), std::stoi(value));
        } else if (word == "disk") {
            const std::size_t equals = value.find('=');
            if (equals == std::string::npos) {
                EXPECT_FALSE(dir.Exists(value)) << value << " exists";
            } else {
                EXPECT_EQ(dir.Read(value.substr(0, equals)), Unescaped(value.substr(equals + 1)));
            }
        } else if (word == "redraw") {
            const auto level = LevelNames.find(value);
            ASSERT_NE(level, LevelNames.end()) << value;
            EXPECT_EQ(outcome.lastLevel, level->second) << "redraw level of the last key";
        } else if (word == "waiting") {
            expectsWaiting = value == "yes";
        }
    }
    if (expectsText) {
        EXPECT_EQ(CurrentWindowText(), expected);
    }
    EXPECT_EQ(outcome.waiting, expectsWaiting)
        << (expectsWaiting ? "the keys ran out at the main loop" : "a command still waits for keys");
    if (HasFailure()) {
        std::string screen;
        for (int row = 0; row < rows; ++row)
            screen += "row " + std::to_string(row) + ": " + Trimmed(ScriptRowText(row)) + "\n";
        ADD_FAILURE() << "the screen:\n" << screen;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyScript, ::testing::ValuesIn(ReadCases()), CaseName());

} // namespace
