#include "editing/search.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "dialogs/prompts.h"
#include "dialogs/status_message.h"
#include "dialogs/status_question.h"
#include "display/renderer.h"
#include "editing/edit_buffer.h"
#include "editing/selection.h"
#include "editing/undo.h"
#include "platform/byte_scan.h"
#include "platform/heap.h"
#include "shell/editor.h"
#include "shell/main_loop.h"
#include "text/line_store.h"
#include "text/string_utils.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int SearchFieldWidth = 32;
constexpr int SearchMaxLength = 64;

// Folds a..z to A..Z, as UpperCased does (bytes 128..255 stay).
constexpr char Folded(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return static_cast<char>(byte - (static_cast<unsigned char>(byte - 'a') < 26 ? 32 : 0));
}

// How often a byte is met in text, roughly: the scan looks for the pattern's
// rarest byte, so that few places need the whole pattern compared. Letters
// count both cases.
int Commonness(char c)
{
    constexpr std::string_view LettersByUse = "ZQJXKVBPYGFWMUCLDRHSNIOATE"; // English, rarest first
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 128 || byte < ' ') return 0;
    if (const std::size_t at = LettersByUse.find(Folded(c)); at != std::string_view::npos)
        return 40 + static_cast<int>(at);
    if (c == ' ') return 100;
    if (c >= '0' && c <= '9') return 30;
    if (std::string_view{".,;:()-_=\"'/*"}.find(c) != std::string_view::npos) return 20;
    return 10;
}

// The pattern ready for the scan: upper-cased unless exact, and the two bytes
// of it least often met, looked for first (with their other case when letters
// fold). A pattern of one byte looks for that byte twice.
struct Needle {
    std::string_view pattern;
    bool exact = true;
    std::size_t rareAt = 0; // the offset in pattern of pair.first
    BytePair pair{};
};

// The offset of the byte of pattern least often met, other than the one at skip.
std::size_t RarestByteAt(std::string_view pattern, std::size_t skip)
{
    std::size_t rarest = skip == 0 && pattern.size() > 1 ? 1 : 0;
    for (std::size_t i = rarest + 1; i < pattern.size(); ++i)
        if (i != skip && Commonness(pattern[i]) < Commonness(pattern[rarest])) rarest = i;
    return rarest;
}

Needle NeedleFor(std::string_view pattern, bool exact)
{
    Needle needle{pattern, exact};
    if (pattern.empty()) return needle;
    const auto twin = [exact](char c) { return !exact && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    needle.rareAt = RarestByteAt(pattern, pattern.size());
    const std::size_t secondAt = RarestByteAt(pattern, needle.rareAt);
    const char first = pattern[needle.rareAt], second = pattern[secondAt];
    needle.pair = {first, twin(first), second, twin(second),
                   static_cast<std::ptrdiff_t>(secondAt) - static_cast<std::ptrdiff_t>(needle.rareAt)};
    return needle;
}

// The pattern stands at text: byte for byte, or with text folded.
bool StandsAt(const char* text, const Needle& needle)
{
    const std::string_view pattern = needle.pattern;
    if (needle.exact) return std::memcmp(text, pattern.data(), pattern.size()) == 0;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (Folded(text[i]) != pattern[i]) return false;
    return true;
}

// The 1-based position of the first occurrence of the needle in text from
// 1-based column on; 0 when there is none. The text is read in place: the scan
// for the rare byte passes over most of it, and only where that byte stands is
// the rest compared.
int FindNeedle(std::string_view text, int column, const Needle& needle)
{
    const std::size_t length = needle.pattern.size();
    const std::size_t from = static_cast<std::size_t>(column - 1);
    if (length == 0 || column < 1 || text.size() < from + length) return 0;
    // Places the rarest byte can stand in a match, from the first to the last.
    std::size_t at = from + needle.rareAt;
    std::size_t places = text.size() - length - from + 1;
    while (places > 0) {
        const std::size_t hit = FindBytePair(text.data() + at, places, needle.pair);
        if (hit == places) return 0;
        const std::size_t start = at + hit - needle.rareAt;
        if (StandsAt(text.data() + start, needle)) return static_cast<int>(start) + 1;
        at += hit + 1;
        places -= hit + 1;
    }
    return 0;
}

struct Match {
    LineHandle line = 0;
    int column = 0; // 1-based column of the match's first character
};

// The first match at or after column of line, in line or the lines after it.
Match FindForward(LineHandle line, int column, std::string_view pattern, bool exact)
{
    if (pattern.empty()) return {};
    const Needle needle = NeedleFor(pattern, exact);
    for (; line != 0; line = LineNext(line), column = 1) {
        const std::string_view text = LineTextView(line);
        // Lines loaded together lie one after the other on the heap: asking for
        // the memory ahead in time keeps the walk from waiting for each line.
        HeapPrefetchAhead(text.data(), 1024);
        HeapPrefetchAhead(text.data(), 1024 + 64);
        if (int at = FindNeedle(text, column, needle)) return {line, at};
    }
    return {};
}

void ReportNotFound(Editor& editor)
{
    const ScreenConfig& config = *editor.currentWindow->config;
    SetCursorPos(0, 0);
    ShowNotice(StatusRowTextOf(
        {config.statusColour, config.statusHighlightColour, " Substring ~not~ found. Press any key."}));
}

// The cursor is on a match of matchLength characters: shows it selected and asks
// whether to replace it. Either way the cursor ends just past the replacement or
// the match, so the next search goes on after it.
void AskToReplace(Editor& editor, int matchLength)
{
    EditWindow& w = *editor.currentWindow;
    NormaliseView(editor, FullScreen);
    LoadLineBuffer(*editor.currentWindow);
    UndoBeforeReplace(editor);
    w.selecting = true;
    w.anchorLine = LineNumberOf(w.currentLine);
    w.anchorColumn = static_cast<std::int16_t>(w.cursorColumn + matchLength);
    Redraw(editor, FullScreen);
    const ScreenConfig& config = *w.config;
    const MarkedStatusText question{config.statusColour, config.statusHighlightColour, " Replace it? (~Y~/~N~)"};
    ShowOnStatusRow(StatusRowTextOf(question));
    if (AskYesNo() == Yes) {
        w.lineBuffer.Delete(w.cursorColumn, matchLength);
        w.lineBuffer.Insert(w.cursorColumn, editor.replaceText); // cut at 255
        w.bufferDirty = true;
        w.cursorColumn = static_cast<std::int16_t>(w.cursorColumn + editor.replaceText.Length());
    } else {
        w.cursorColumn = static_cast<std::int16_t>(w.cursorColumn + matchLength);
    }
    w.selecting = false;
}

// A selection within the cursor line becomes the search text.
void TakeSelectedText(Editor& editor)
{
    EditWindow& w = *editor.currentWindow;
    std::int16_t startColumn = 1, endColumn = 1;
    std::int32_t startLine = 0, endLine = 0;
    SelectionBounds(w, startColumn, startLine, endColumn, endLine);
    const std::int32_t cursorLine = LineNumberOf(w.currentLine);
    if (startLine != cursorLine || endLine != cursorLine) return;
    const std::string_view line = w.lineBuffer;
    const std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(std::max(startColumn - 1, 0)), line.size());
    const std::size_t count = static_cast<std::size_t>(std::max(endColumn - startColumn, 0));
    editor.searchText = StripBlanks(line.substr(from, count)); // cut to 64
}

} // namespace

int FindInLine(std::string_view text, int column, std::string_view pattern)
{
    return FindNeedle(text, column, NeedleFor(pattern, true));
}

RedrawLevel CmdFind(Editor& editor, KeyEvent& event)
{
    const bool exact = event.shift != 0;
    if (editor.currentWindow->selecting) TakeSelectedText(editor);
    String255 search = editor.searchText;
    const std::string_view prompt = exact ? " Search (case-sens) :" : " Search (case-~in~sens) :";
    if (!AskOnStatusRow(editor, prompt, search, SearchFieldWidth, SearchMaxLength)) return CurrentLine;
    search = StripBlanks(search);
    if (search.Empty()) return CurrentLine;
    String255 replacement = editor.replaceText;
    if (!AskOnStatusRow(editor, " Replace with :", replacement, SearchFieldWidth, SearchMaxLength)) return CurrentLine;
    editor.searchText = search;
    editor.searchCaseSensitive = exact;
    editor.replaceText = StripBlanks(replacement);
    return CmdFindAgain(editor, event);
}

RedrawLevel CmdFindAgain(Editor& editor, KeyEvent&)
{
    EditWindow& w = *editor.currentWindow;
    CommitLineBuffer(*editor.currentWindow);
    editor.searchText = StripBlanks(editor.searchText);
    const bool exact = editor.searchCaseSensitive;
    const String64 pattern = exact ? editor.searchText : String64{UpperCased(editor.searchText)};
    const Match match = FindForward(w.currentLine, w.cursorColumn, pattern, exact);
    if (match.line == 0) {
        ReportNotFound(editor);
        return CurrentLine;
    }
    w.currentLine = match.line;
    w.scrollColumn = 0;
    w.cursorColumn = static_cast<std::int16_t>(match.column);
    const bool replacing = !editor.replaceText.Empty();
    if (!replacing) w.cursorColumn = static_cast<std::int16_t>(w.cursorColumn + pattern.Length());
    LoadLineBuffer(*editor.currentWindow);
    if (replacing) AskToReplace(editor, pattern.Length());
    return FullScreen;
}
