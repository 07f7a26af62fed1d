// Long random sessions through the whole editor: every key of the binding list
// the program registers (a binding added later takes part unasked, the text
// mode key among them), typed bytes 32..255, characters beyond code page 437
// and control bytes, terminal pastes of ASCII and of UTF-8, prompts answered or
// cancelled, several windows and small screens. After every key the records of
// every window must hold their invariants, and for the commands that change
// text in a way simple enough to model the text must be what a plain vector of
// strings says.
//
// The session opens a code page 437 file of random bytes, a short one, and a
// UTF-8 file (Latin, Cyrillic, CJK, emoji, combining marks and joined emoji,
// lines up to 255 bytes), which opens in a UTF-8 window.
//
// Modelled exactly (without an active selection unless noted): typing in insert
// and overwrite mode (in a UTF-8 window a character's bytes, overwriting a whole
// character), Tab, Shift+Tab, Enter (also with a selection), Backspace, Del (a
// whole character in a UTF-8 window), Ctrl+Y (with its clipboard), paste of the
// clipboard (a line it makes longer than 255 bytes is cut before the first
// character that does not fit whole in a UTF-8 window); cut without a selection
// and every movement, selection, save, prompt, window and mode command leave
// every text as it was. Search with replace, the terminal's paste and edits of
// a selection are not modelled: after them the model takes the editor's text.
//
// Valid UTF-8 stays valid: when the current window is a UTF-8 window before and
// after a key and its text was valid UTF-8 before it, the text must be valid
// UTF-8 after it, modelled or not. Two keys are let off, as they may bring in
// bytes that are not UTF-8 by design: a paste of the clipboard when the
// clipboard's bytes are not valid UTF-8 (copied in a code page 437 window, or
// loaded from a file), and undo and redo (they go back to earlier texts, which
// the history check compares instead). Every terminal paste the session makes
// is valid UTF-8, so a terminal paste is held to it.
//
// MIRO_RANDOM_SEED=n replays one seed; MIRO_RANDOM_SEEDS=n runs seeds 1..n;
// MIRO_RANDOM_KEYS=n sets the keys per session.
#include "display/renderer.h"
#include "editing/clipboard.h"
#include "editing/clipboard_files.h"
#include "editing/goto_line.h"
#include "editing/movement_commands.h"
#include "editing/paste_text.h"
#include "editing/search.h"
#include "editing/selection.h"
#include "editing/text_entry.h"
#include "editing/undo.h"
#include "help/help_viewer.h"
#include "platform/cp437.h"
#include "platform/heap.h"
#include "platform/key_words.h"
#include "platform/paste.h"
#include "shell/key_bindings.h"
#include "shell/main_loop.h"
#include "shell/the_editor.h"
#include "tests/editor_invariants.h"
#include "tests/editor_session.h"
#include "tests/temp_dir.h"
#include "text/edit_windows.h"
#include "text/file_commands.h"
#include "text/line_store.h"
#include "text/utf8.h"
#include "text/window_list.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>

namespace {

constexpr int MaxLine = 255;

int EnvironmentNumber(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// ---- The keys of a session ----

// A key as the user presses it: a key word and the shift flags held.
struct BoundKey {
    std::uint16_t word;
    std::uint8_t modifiers;
    Command command;
};

// The rows of the binding list the program registered, as the user presses them.
std::vector<BoundKey> RegisteredKeys()
{
    std::vector<BoundKey> bound;
    for (const KeyBinding* b = KeyBindingList(); b; b = b->next) {
        const std::uint8_t modifiers = static_cast<std::uint8_t>(
            (b->ctrl ? keys::Ctrl : 0) | (b->shift ? keys::Shift : 0) | (b->alt ? keys::Alt : 0));
        bound.push_back({b->key, modifiers, b->command});
    }
    return bound;
}

std::vector<BoundKey> KeysOf(const std::vector<BoundKey>& bound, Command command)
{
    std::vector<BoundKey> chosen;
    for (const BoundKey& key : bound)
        if (key.command == command) chosen.push_back(key);
    return chosen;
}

// Names the prompts may be given; the test runs in its temporary directory, so
// every relative name stays inside it. "sub" is a directory.
constexpr std::string_view FileNames[] = {"one.txt",       "two.c", "utf.txt",  "new.txt",
                                          "missing/x.txt", "sub",   "clip.txt", "a.pas"};

// Pieces of UTF-8 text: ASCII, Latin, Cyrillic, CJK, emoji, a letter with a
// combining accent, emoji joined by a zero width joiner.
constexpr std::string_view Utf8Pieces[] = {"ab",
                                           " ",
                                           "x",
                                           "\xC3\xA9" /* é */,
                                           "\xC3\xAF" /* ï */,
                                           "\xD0\x96\xD0\xB8" /* Жи */,
                                           "\xE4\xB8\xAD\xE6\x96\x87" /* 中文 */,
                                           "\xF0\x9F\x98\x80" /* 😀 */,
                                           "e\xCC\x81" /* e + combining acute */,
                                           "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9" /* man ZWJ woman */};

// Characters beyond code page 437 that the user types: the euro sign,
// Cyrillic, CJK, an emoji, a combining accent, a zero width joiner.
constexpr char32_t CharactersBeyondCp437[] = {U'\u20AC', U'\u0416', U'\u4E2D', U'\U0001F600', U'\u0301', U'\u200D'};

// The answers of the yes/no questions, which go by scan code.
constexpr ScriptKey KeyY{0x1579}, KeyN{0x316E}, KeyC{0x2E63};

class SessionKeys {
public:
    // Reads the binding list, so it is made after start-up has registered it.
    explicit SessionKeys(unsigned seed) : random(seed)
    {
        const std::vector<BoundKey> bound = RegisteredKeys();
        undoKeys = KeysOf(bound, CmdUndo);
        redoKeys = KeysOf(bound, CmdRedo);
        for (const BoundKey& key : bound)
            if (key.command != CmdUndo && key.command != CmdRedo && key.command != CmdPasteText)
                commandKeys.push_back(key);
        EXPECT_FALSE(undoKeys.empty() || redoKeys.empty() || commandKeys.empty());
    }

    // Scripts the next step: a key and, for a command that asks, its answers.
    void ScriptStep()
    {
        int pick = Below(100);
        if (pick < 45) return TypeCharacter();
        if (pick < 47) return Push(static_cast<std::uint16_t>(Between(1, 31))); // control bytes without a binding
        if (pick < 49) return Push(static_cast<std::uint16_t>(0x1E00 | Between(97, 122)),
                                         Below(2) ? keys::Ctrl : keys::Alt); // unbound Ctrl or Alt letter
        if (pick < 50) {                                                     // a paste queues its own key
            if (Below(2)) ScriptPaste(RandomText(Between(0, 40), "ab\r\n\t x"));
            else ScriptPasteUtf8(RandomUtf8Text(Between(0, 12)));
            scripted.push_back(PasteKeyWord);
            return;
        }
        if (pick < 56) { // a few undos or redos in a row
            const std::vector<BoundKey>& choice = Below(3) ? undoKeys : redoKeys;
            for (int i = Between(1, 3); i > 0; --i) Press(OneOf(choice));
            return;
        }
        const BoundKey& key = OneOf(commandKeys);
        Press(key);
        Answer(key.command);
    }

    // The keys the editor took since the last call, as key words.
    std::vector<std::uint16_t> TakenKeys()
    {
        std::size_t taken = scripted.size() - ScriptKeysLeft();
        std::vector<std::uint16_t> keysTaken(scripted.begin(), scripted.begin() + static_cast<std::ptrdiff_t>(taken));
        scripted.erase(scripted.begin(), scripted.begin() + static_cast<std::ptrdiff_t>(taken));
        return keysTaken;
    }

private:
    std::mt19937 random;
    std::deque<std::uint16_t> scripted; // scripted and not yet taken
    std::vector<BoundKey> commandKeys, undoKeys, redoKeys; // the terminal's paste is a step of its own

    void Push(std::uint16_t word, std::uint8_t modifiers = 0)
    {
        ScriptType(word, modifiers);
        scripted.push_back(word);
    }

    void Press(const BoundKey& key) { Push(key.word, key.modifiers); }
    const BoundKey& OneOf(const std::vector<BoundKey>& choice)
    {
        return choice[static_cast<std::size_t>(Below(choice.size()))];
    }

    int Below(std::size_t n) { return static_cast<int>(random() % n); }
    int Between(int low, int high) { return low + Below(static_cast<std::size_t>(high - low + 1)); }

    std::string RandomText(int length, std::string_view alphabet)
    {
        std::string text;
        for (int i = 0; i < length; ++i) text += alphabet[static_cast<std::size_t>(Below(alphabet.size()))];
        return text;
    }

    std::string RandomUtf8Text(int pieces)
    {
        std::string text;
        for (int i = 0; i < pieces; ++i) text += Below(5) ? Utf8Pieces[Below(std::size(Utf8Pieces))] : "\r\n";
        return text;
    }

    void TypeCharacter()
    {
        if (Below(6) == 0) { // typed as the terminal delivers it
            ScriptTypeCharacter(CharactersBeyondCp437[Below(std::size(CharactersBeyondCp437))]);
            scripted.push_back(KeyBeyondCp437);
            return;
        }
        // Mostly letters and blanks so that searches find something; every byte 32..255 now and then.
        int c = Below(3) ? static_cast<unsigned char>(RandomText(1, "abcab  xyz")[0]) : Between(32, 255);
        Push(static_cast<std::uint16_t>(0x1E00 | c));
    }

    void Type(std::string_view text)
    {
        for (char c : text) Push(keys::Char(c).word);
    }
    void EndInput() { Push(Below(4) ? keys::Enter.word : keys::Esc.word); }
    void AnyOf(std::initializer_list<ScriptKey> choices)
    {
        const ScriptKey& k = choices.begin()[Below(choices.size())];
        Push(k.word, k.modifiers);
    }
    std::string_view SomeFileName() { return FileNames[Below(std::size(FileNames))]; }

    // Scripts the answers of a command that asks, whichever key it is bound to.
    void Answer(Command command)
    {
        if (command == CmdQuit) { // mostly cancel the quit, sometimes answer every question
            for (int i = Below(3); i > 0; --i) AnyOf({KeyY, KeyN, keys::Enter});
            AnyOf({KeyC, keys::Esc});
        } else if (command == CmdSaveAs) { // clear the name, give another
            for (int i = 0; i < 20; ++i) Push(keys::Backspace.word);
            Type(SomeFileName());
            EndInput();
        } else if (command == CmdLoadFile || command == CmdSaveClipboard || command == CmdLoadClipboard) {
            if (Below(5)) Type(SomeFileName());
            EndInput();
        } else if (command == CmdHelp) { // walk the topics, then leave
            for (int i = Below(4); i > 0; --i) AnyOf({keys::Down, keys::Up, keys::Enter, keys::PgDn});
            Push(keys::Esc.word);
        } else if (command == CmdWindowList) {
            for (int i = Below(3); i > 0; --i) AnyOf({keys::Down, keys::Up});
            EndInput();
        } else if (command == CmdUserScreen) { // any key
            Push(keys::Char(' ').word);
        } else if (command == CmdGotoLine) {
            Type(std::to_string(Between(-1, 60)));
            EndInput();
        } else if (command == CmdFind) { // a search text, a replacement (often none), a yes or no
            Type(RandomText(Between(0, 3), "abx "));
            EndInput();
            Type(Below(2) ? "" : RandomText(Between(0, 4), "XYb"));
            EndInput();
            AnyOf({KeyY, KeyN});
        }
    }
};

// ---- What the editor holds ----

std::string ClipboardText(const Editor& e) { return reinterpret_cast<const char*>(e.clipboard.data()); }

// ---- The model ----

struct Position {
    std::size_t line; // 0-based
    int column;       // 1-based
};

// A line made longer than 255 bytes keeps its first 255; in a UTF-8 window
// only the whole characters (each with its marks) within them.
std::string Cut(std::string text, bool utf8)
{
    if (text.size() <= MaxLine) return text;
    std::size_t kept = 0;
    if (!utf8) kept = MaxLine;
    for (std::size_t next = 0; utf8 && next <= MaxLine; next = NextCharacterStart(text, next)) kept = next;
    return text.substr(0, kept);
}

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Character character = DecodeUtf8(bytes, at);
        if (!character.valid) return false;
        at += character.length;
    }
    return true;
}

bool IsValidUtf8(const Text& text)
{
    return std::all_of(text.begin(), text.end(), [](const std::string& line) { return IsValidUtf8(line); });
}

void TypeInto(std::string& line, int& column, bool insertMode, char c)
{
    const int length = static_cast<int>(line.size());
    if (column == length + 1 && length < MaxLine) line += c;
    else if (insertMode && length < MaxLine) line.insert(static_cast<std::size_t>(column - 1), 1, c);
    else if (!insertMode && column <= length) line[static_cast<std::size_t>(column - 1)] = c;
    else return;
    ++column;
}

// Typing into a UTF-8 window: the character's UTF-8 bytes; overwrite takes
// the place of the whole character at the cursor, marks included; nothing when
// the line's bytes would pass the limit.
void TypeUtf8Into(std::string& line, int& column, bool insertMode, std::uint32_t codePoint)
{
    char bytes[4];
    const std::size_t count = EncodeUtf8(codePoint, bytes);
    const std::size_t at = static_cast<std::size_t>(column - 1);
    const std::size_t replaced = !insertMode && at < line.size() ? NextCharacterStart(line, at) - at : 0;
    if (line.size() - replaced + count > MaxLine) return;
    line.replace(at, replaced, bytes, count);
    column += static_cast<int>(count);
}

// The character a key types into a UTF-8 window (0: none): a code page 437
// key word's character is its Unicode one.
std::uint32_t TypedCharacter(const KeyEvent& event)
{
    if (event.ctrl || event.alt) return 0;
    if (event.key == KeyBeyondCp437) return event.codePoint;
    const unsigned char c = static_cast<unsigned char>(event.key & 0xFF);
    return c < 32 ? 0 : c < 0x7F ? c : static_cast<std::uint32_t>(Cp437ToUnicode(c));
}

void JoinNext(Text& text, std::size_t line)
{
    if (line + 1 >= text.size() || text[line].size() + text[line + 1].size() > MaxLine) return;
    text[line] += text[line + 1];
    text.erase(text.begin() + static_cast<std::ptrdiff_t>(line + 1));
}

void Enter(Text& text, Position at, bool utf8)
{
    std::string& line = text[at.line];
    const std::string indent = line.substr(0, line.find_first_not_of(' ') == std::string::npos
                                                  ? line.size()
                                                  : line.find_first_not_of(' '));
    std::string right = line.substr(std::min(line.size(), std::size_t(at.column - 1)));
    std::string left = line.substr(0, std::min(line.size(), std::size_t(at.column - 1)));
    while (!left.empty() && static_cast<unsigned char>(left.back()) <= 32) left.pop_back();
    line = left;
    // The new line's leading bytes of code 32 or less go, but never its last one.
    std::size_t keep = 0;
    while (keep + 1 < right.size() && static_cast<unsigned char>(right[keep]) <= 32) ++keep;
    if (!indent.empty()) right = Cut(indent + right.substr(keep), utf8);
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at.line + 1), right);
}

// A piece of the clipboard longer than 255 bytes is cut as a line is.
void Paste(Text& text, Position at, const std::string& clipboard, bool utf8)
{
    std::size_t line = at.line;
    int column = at.column;
    std::string pending;
    for (char c : clipboard) {
        if (c == '\r') continue;
        if (c != '\n') {
            pending += c;
            continue;
        }
        std::string& s = text[line];
        std::size_t split = std::min(s.size(), std::size_t(column - 1));
        std::string right = s.substr(split);
        s = Cut(s.substr(0, split) + pending, utf8);
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(++line), right);
        column = 1;
        pending.clear();
    }
    std::string& s = text[line];
    s = Cut(s.insert(std::min(s.size(), std::size_t(column - 1)), pending), utf8);
}

enum class Effect { Modelled, Unchanged, NotModelled };

// Applies the command of a key to the text of the current window as the model
// sees it, or says that it does not model it.
Effect ApplyToModel(Text& text, Position at, const KeyEvent& event, const Editor& e, std::string& clipboard)
{
    const EditWindow& w = *e.currentWindow;
    const KeyBinding* binding = FindKeyBinding(event);
    const Command command = binding ? binding->command : CmdTypeChar;
    std::string& line = text[at.line];
    const int tabSize = w.config->tabSize;
    const bool selecting = w.selecting;
    const bool editsSelection = command == CmdTypeChar || command == CmdTab || command == CmdShiftTab ||
                                command == CmdBackspace || command == CmdDelete || command == CmdPaste ||
                                command == CmdCut;
    const bool utf8 = w.textMode == TextMode::Utf8;
    if (selecting && editsSelection) {
        const bool typesNothing = command == CmdTypeChar && (utf8 ? TypedCharacter(event) == 0
                                                                  : event.ctrl || event.alt || (event.key & 0xFF) < 32);
        return typesNothing ? Effect::Unchanged : Effect::NotModelled;
    }
    int column = at.column;
    const std::size_t offset = std::size_t(column - 1);
    if (command == CmdTypeChar && utf8) {
        if (const std::uint32_t typed = TypedCharacter(event)) TypeUtf8Into(line, column, e.insertMode, typed);
    } else if (command == CmdTypeChar) {
        const unsigned char c = event.ctrl || event.alt ? 0 : static_cast<unsigned char>(event.key & 0xFF);
        if (c >= 32) TypeInto(line, column, e.insertMode, static_cast<char>(c));
    } else if (command == CmdTab && utf8) {
        for (int n = 0; n < tabSize; ++n) TypeUtf8Into(line, column, e.insertMode, ' ');
    } else if (command == CmdTab) {
        for (int n = 0; n < tabSize; ++n) TypeInto(line, column, e.insertMode, ' ');
    } else if (command == CmdShiftTab) {
        line.erase(0, std::min<std::size_t>(std::size_t(tabSize), line.find_first_not_of(' ')));
    } else if (command == CmdEnter) {
        Enter(text, at, utf8);
    } else if (command == CmdBackspace) {
        const std::size_t start = utf8 ? PreviousCharacterStart(line, offset) : offset - 1;
        if (column > 1) line.erase(start, offset - start);
        else if (at.line > 0) JoinNext(text, at.line - 1);
    } else if (command == CmdDelete) {
        const std::size_t end = utf8 ? NextCharacterStart(line, offset) : offset + 1;
        if (column <= static_cast<int>(line.size())) line.erase(offset, end - offset);
        else JoinNext(text, at.line);
    } else if (command == CmdCutLine) {
        if (selecting || at.line + 1 == text.size()) return Effect::Unchanged;
        clipboard = line + "\r\n";
        text.erase(text.begin() + static_cast<std::ptrdiff_t>(at.line));
    } else if (command == CmdPaste) {
        Paste(text, at, clipboard, utf8);
    } else if (command == CmdFind || command == CmdFindAgain || command == CmdPasteText || command == CmdUndo ||
               command == CmdRedo) {
        return Effect::NotModelled;
    } else {
        return Effect::Unchanged; // CmdCut without a selection, movement, files, windows, help
    }
    return Effect::Modelled;
}

std::string Describe(const KeyEvent& event)
{
    std::ostringstream s;
    s << "key 0x" << std::hex << event.key << std::dec << (event.ctrl ? " ctrl" : "") << (event.shift ? " shift" : "")
      << (event.alt ? " alt" : "");
    return s.str();
}

std::string AnswersText(const std::vector<std::uint16_t>& answers)
{
    if (answers.empty()) return "";
    std::ostringstream s;
    s << " answered with" << std::hex;
    for (std::uint16_t word : answers) s << " 0x" << word;
    return s.str();
}

std::string FirstDifference(const Text& expected, const Text& actual)
{
    std::ostringstream s;
    s << expected.size() << " lines expected, " << actual.size() << " found";
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
        if (expected[i] != actual[i]) {
            s << "; line " << i + 1 << " expected \"" << expected[i] << "\" found \"" << actual[i] << "\"";
            break;
        }
    return s.str();
}

std::string FileTextOf(const Text& text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) bytes += text[i] + (i + 1 < text.size() ? "\r\n" : "");
    return bytes;
}

// Lines of random bytes (no TAB, CR, LF or NUL, none over 255), so that loading
// changes nothing and asks nothing.
std::string RandomFile(std::mt19937& random, int lines)
{
    std::string bytes;
    for (int i = 0; i < lines; ++i) {
        int length = random() % 4 == 0 ? 0 : static_cast<int>(random() % (random() % 8 == 0 ? 256 : 40));
        for (int k = 0; k < length; ++k) {
            unsigned c = random() % 3 ? "ab xyz  "[random() % 8] : 32 + random() % 224;
            bytes += static_cast<char>(c);
        }
        if (i + 1 < lines) bytes += random() % 2 ? "\r\n" : "\n";
    }
    return bytes;
}

// Lines of UTF-8 pieces, some filled up to 255 bytes, each piece whole: valid
// UTF-8 with characters of several bytes, so the file opens in a UTF-8 window.
std::string RandomUtf8File(std::mt19937& random, int lines)
{
    std::string bytes = "\xC3\xA9"; // é: the file holds a multi-byte character even if every line is short
    for (int i = 0; i < lines; ++i) {
        const std::size_t wanted = random() % 3 == 0 ? 240 + random() % 16 : random() % 40;
        std::string line;
        for (std::size_t tries = 0; tries < 200 && line.size() < wanted; ++tries) {
            const std::string_view piece = Utf8Pieces[random() % std::size(Utf8Pieces)];
            if (line.size() + piece.size() <= MaxLine - (i == 0 ? 2 : 0)) line += piece;
        }
        bytes += line;
        if (i + 1 < lines) bytes += random() % 2 ? "\r\n" : "\n";
    }
    return bytes;
}

struct ScreenSize {
    int columns, rows;
};
constexpr ScreenSize ScreenSizes[] = {{80, 25}, {20, 5}, {1, 2}, {40, 3}};

// Whether a window's text, as the user sees it, is text.
bool TextIs(const EditWindow& w, const Text& text)
{
    std::size_t i = 0;
    for (LineHandle line = w.firstLine; line != 0; line = LineNext(line), ++i) {
        if (i == text.size()) return false;
        std::string_view shown = line == w.currentLine ? w.lineBuffer.View() : LineTextView(line);
        if (shown != text[i]) return false;
    }
    return i == text.size();
}

// Commands that may visit windows other than the current one; after them every
// window is checked, after the others the window the key was typed in.
bool VisitsWindows(const KeyEvent& event)
{
    const KeyBinding* binding = FindKeyBinding(event);
    const Command command = binding ? binding->command : nullptr;
    return command == CmdQuit || command == CmdSave || command == CmdLoadFile || command == CmdNextWindow ||
           command == CmdWindowList;
}

// The keys after which a UTF-8 window's valid text may hold bytes that are not
// UTF-8 (see the top of the file).
bool MayBringInBytesBeyondUtf8(const KeyEvent& event, const std::string& clipboard)
{
    const KeyBinding* binding = FindKeyBinding(event);
    const Command command = binding ? binding->command : nullptr;
    return (command == CmdPaste && !IsValidUtf8(clipboard)) || command == CmdUndo || command == CmdRedo;
}

std::string FirstInvalidLine(const Text& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!IsValidUtf8(text[i])) {
            std::ostringstream s;
            s << "line " << i + 1 << " \"" << text[i] << "\"";
            return s.str();
        }
    return "";
}

// The key event of the first registered binding of a command.
KeyEvent EventOf(Command command)
{
    for (const KeyBinding* b = KeyBindingList(); b; b = b->next)
        if (b->command == command) return KeyEvent{b->key, b->ctrl, b->shift, b->alt};
    ADD_FAILURE() << "no key is bound to the command";
    return {};
}

// One session of the editor and the model side by side.
class Session {
public:
    // Without a model (withModel false) only the records are checked: for a heap
    // that runs out, where any edit may stop half-way by design.
    Session(unsigned seed, ScreenSize size, bool withModel) : keys(seed), modelled(withModel)
    {
        replay = "seed " + std::to_string(seed) + " (MIRO_RANDOM_SEED=" + std::to_string(seed) +
                 " replays it), screen " + std::to_string(size.columns) + "x" + std::to_string(size.rows);
        for (EditWindow* w = editor.windowList; w; w = w->next) model[w] = states[w][0] = WindowText(*w);
    }

    // Runs one key and gives what went wrong, or "".
    std::string RunKey(int n)
    {
        while (ScriptKeysLeft() < ScriptReserve) keys.ScriptStep();
        KeyEvent event{};
        ReadKeyEvent(event);
        keys.TakenKeys();
        EditWindow& typedIn = *editor.currentWindow;
        Text& text = model[&typedIn];
        std::string clipboard = ClipboardText(editor);
        const Position at{static_cast<std::size_t>(LineNumberOf(typedIn.currentLine) - 1), typedIn.cursorColumn};
        const bool wasModified = typedIn.modified || typedIn.bufferDirty;
        const bool keepsValidUtf8 = typedIn.textMode == TextMode::Utf8 && IsValidUtf8(text) &&
                                    !MayBringInBytesBeyondUtf8(event, clipboard);
        const Effect effect = modelled ? ApplyToModel(text, at, event, editor, clipboard) : Effect::NotModelled;

        const RedrawLevel level = DispatchKey(editor, event);
        where = replay + ", key #" + std::to_string(n) + " " + Describe(event) + AnswersText(keys.TakenKeys());
        if (std::string fault = CheckHistory(typedIn, event); !fault.empty()) return fault;

        if (effect == Effect::Modelled && !TextIs(typedIn, text))
            return "at line " + std::to_string(at.line + 1) + " column " + std::to_string(at.column) + ": " +
                   FirstDifference(text, WindowText(typedIn));
        if (effect == Effect::Modelled && clipboard != ClipboardText(editor))
            return "clipboard \"" + ClipboardText(editor) + "\", expected \"" + clipboard + "\"";
        if (effect == Effect::NotModelled) text = WindowText(typedIn);
        if (keepsValidUtf8 && typedIn.textMode == TextMode::Utf8 && !IsValidUtf8(WindowText(typedIn)))
            return "valid UTF-8 became invalid: " + FirstInvalidLine(WindowText(typedIn));
        const KeyBinding* binding = FindKeyBinding(event);
        if (binding && binding->command == CmdSave && !event.shift && wasModified && !typedIn.modified &&
            !typedIn.bufferDirty &&
            ReadFile(typedIn.fileName.View()) != FileTextOf(text))
            return "the saved file is not the text";
        bool everyWindow = VisitsWindows(event) || n % 97 == 0;
        for (EditWindow* w = editor.windowList; w; w = w->next) {
            if (!everyWindow && w != &typedIn && w != editor.currentWindow) continue;
            std::string broken = BrokenInvariant(*w, w == editor.currentWindow);
            if (!broken.empty()) return broken + " in " + std::string(w->fileName.View());
            auto known = model.find(w);
            if (known == model.end()) model[w] = states[w][0] = WindowText(*w); // opened by this key
            else if (!TextIs(*w, known->second))
                return "the text of " + std::string(w->fileName.View()) +
                       " changed: " + FirstDifference(known->second, WindowText(*w));
        }
        // A quit that the program would end with leaves whole records too; the
        // session goes on with them.
        if (level != Quit) Redraw(editor, level);
        return "";
    }

    const std::string& Where() const { return where; }

    // Undoes every step of every window, then redoes them: the text must go
    // through the states the session saw, back to the file as loaded (when the
    // history kept every step) and forward to the last text (the newest state's).
    std::string UndoAndRedoEverything()
    {
        for (EditWindow* w = editor.windowList; w; w = w->next) {
            editor.currentWindow = w;
            const Text last = WindowText(*w);
            UndoStep pending;
            const bool atNewest = !UndoNextStep(w->history, pending);
            KeyEvent undo = EventOf(CmdUndo), redo = EventOf(CmdRedo);
            while (w->history.current) {
                DispatchKey(editor, undo);
                if (std::string fault = CheckHistory(*w, undo); !fault.empty()) return fault;
            }
            for (UndoStep step; UndoNextStep(w->history, step);) {
                DispatchKey(editor, redo);
                if (std::string fault = CheckHistory(*w, redo); !fault.empty()) return fault;
            }
            if (atNewest && !TextIs(*w, last)) return "redoing every step did not give the last text back";
        }
        return "";
    }

private:
    // Keys scripted ahead: a command that waits for an answer it was not given
    // (type-ahead that went to another prompt) takes the keys that follow.
    static constexpr std::size_t ScriptReserve = 400;

    SessionKeys keys;
    bool modelled;
    std::map<const EditWindow*, Text> model;
    // The text of each state of each window's history, by state number.
    std::map<const EditWindow*, std::map<std::uint32_t, Text>> states;
    std::string replay;

    // After an undo or redo the text is the one the history's state had when
    // the session saw it; after any other key the state's text is noted.
    std::string CheckHistory(const EditWindow& w, const KeyEvent& event)
    {
        const KeyBinding* binding = FindKeyBinding(event);
        const bool travels = binding && (binding->command == CmdUndo || binding->command == CmdRedo);
        auto& known = states[&w];
        const std::uint32_t number = w.history.currentNumber;
        if (travels && known.count(number) && !TextIs(w, known[number]))
            return "undo or redo to state " + std::to_string(number) + ": " +
                   FirstDifference(known[number], WindowText(w));
        if (travels && number == 0 && !TextIs(w, known[0])) return "undoing everything did not give the file back";
        known[number] = WindowText(w);
        return "";
    }
    std::string where;

    static std::string ReadFile(std::string_view name)
    {
        std::ifstream in{std::string(name), std::ios::binary};
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// Runs one session; a broken invariant or a model difference is reported with
// the seed and the key that showed it, and ends the session.
void RunSession(unsigned seed, int keyCount, std::uint64_t heapRoom = 0)
{
    const ScreenSize size = ScreenSizes[seed % std::size(ScreenSizes)];
    TempDir dir;
    InDirectory inside(dir.Path(""));
    std::filesystem::create_directory("sub");
    std::mt19937 random(seed);
    dir.Write("one.txt", RandomFile(random, 1 + static_cast<int>(random() % 60)));
    dir.Write("two.c", RandomFile(random, 1 + static_cast<int>(random() % 5)));
    dir.Write("utf.txt", RandomUtf8File(random, 1 + static_cast<int>(random() % 30)));

    ScriptStart(size.columns, size.rows);
    ScriptSetArguments({"one.txt", "two.c", "utf.txt"});
    ASSERT_TRUE(StartUpEditor());
    if (heapRoom != 0) { // again, on a heap with that much room beyond what start-up takes
        const std::uint64_t startUpBytes = HeapBytesInUse();
        ScriptStart(size.columns, size.rows);
        ScriptSetArguments({"one.txt", "two.c", "utf.txt"});
        HeapReset(startUpBytes + heapRoom);
        ASSERT_TRUE(StartUpEditor());
    }
    Redraw(editor, FullScreen);
    Session session(seed, size, heapRoom == 0);
    try {
        for (int n = 1; n <= keyCount; ++n) {
            std::string fault = session.RunKey(n);
            if (!fault.empty()) FAIL() << session.Where() << ": " << fault;
        }
    } catch (const ScriptEnded&) {
        // A command took every key scripted ahead: the session ends there.
        return;
    }
    if (heapRoom == 0) {
        std::string fault = session.UndoAndRedoEverything();
        if (!fault.empty()) FAIL() << session.Where() << ", undoing and redoing everything: " << fault;
    }
}

} // namespace

TEST(RandomSession, EveryKeyKeepsTheRecordsSoundAndTheTextAsModelled)
{
    const int keyCount = EnvironmentNumber("MIRO_RANDOM_KEYS", 2500);
    if (int seed = EnvironmentNumber("MIRO_RANDOM_SEED", 0)) {
        RunSession(static_cast<unsigned>(seed), keyCount);
        return;
    }
    const int seeds = EnvironmentNumber("MIRO_RANDOM_SEEDS", 12);
    for (int seed = 1; seed <= seeds && !HasFailure(); ++seed) RunSession(static_cast<unsigned>(seed), keyCount);
}

TEST(RandomSession, AHeapThatRunsOutLeavesTheRecordsSound)
{
    const int keyCount = EnvironmentNumber("MIRO_RANDOM_KEYS", 2500);
    if (int seed = EnvironmentNumber("MIRO_RANDOM_SEED", 0)) { // the seeds of this test are above 1000
        if (seed > 1000) RunSession(static_cast<unsigned>(seed), keyCount, 24 * 1024);
        return;
    }
    const int seeds = EnvironmentNumber("MIRO_RANDOM_SEEDS", 4);
    for (int seed = 1; seed <= seeds && !HasFailure(); ++seed)
        RunSession(static_cast<unsigned>(seed) + 1000, keyCount, 24 * 1024);
}
