#include "editing/search.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "dialogs/prompts.h"
#include "dialogs/status_message.h"
#include "display/renderer.h"
#include "editing/edit_buffer.h"
#include "editing/selection.h"
#include "editing/undo.h"
#include "dialogs/status_question.h"
#include "shell/editor.h"
#include "shell/main_loop.h"
#include "text/line_store.h"
#include "text/string_utils.h"

#include <algorithm>

namespace {

constexpr int SearchFieldWidth = 32;
constexpr int SearchMaxLength = 64;

// Folds a..z to A..Z in place, as UpperCased does (bytes 128..255 stay). The
// fixed-size blocks let the compiler fold 16 bytes in one step.
constexpr char Folded(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return static_cast<char>(byte - (static_cast<unsigned char>(byte - 'a') < 26 ? 32 : 0));
}

// Copies text folded into chars (room for 255). The blocks of 16 and the
// pointers that cannot overlap let the compiler fold 16 bytes in one step.
std::string_view FoldedCopy(std::string_view text, char* __restrict chars)
{
    constexpr std::size_t Block = 16;
    const char* __restrict from = text.data();
    const std::size_t length = text.size();
    std::size_t i = 0;
    for (; i + Block <= length; i += Block)
        for (std::size_t j = 0; j < Block; ++j) chars[i + j] = Folded(from[i + j]);
    for (; i < length; ++i) chars[i] = Folded(from[i]);
    return {chars, length};
}

struct Match {
    LineHandle line = 0;
    int column = 0; // 1-based column of the match's first character
};

// The first match at or after column of line, in line or the lines after it.
Match FindForward(LineHandle line, int column, std::string_view pattern, bool exact)
{
    if (pattern.empty()) return {};
    char folded[MaxLineLength];
    for (; line != 0; line = LineNext(line), column = 1) {
        std::string_view text = LineTextView(line);
        if (static_cast<int>(text.size()) - column + 1 < static_cast<int>(pattern.size())) continue;
        // Each line is read once: folded into a copy, or in place when exact.
        if (!exact) text = FoldedCopy(text, folded);
        if (int at = FindInLine(text, column, pattern)) return {line, at};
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
    SelectionBounds(editor, startColumn, startLine, endColumn, endLine);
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
    if (pattern.empty() || column < 1) return 0;
    const std::size_t at = text.find(pattern, static_cast<std::size_t>(column - 1));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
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
