/*
 * Asks for the search and replacement texts, finds the next match and moves the cursor to it.
 * CmdFind stores its answers in the Editor and hands over to CmdFindAgain, which searches from
 * those stored values and so also works alone. An empty replacement means a plain search;
 * otherwise AskToReplace takes over with the cursor on the match.
 */
#include "editing/search.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "dialogs/prompts.h"
#include "dialogs/status_message.h"
#include "dialogs/status_question.h"
#include "display/renderer.h"
#include "editing/edit_buffer.h"
#include "editing/line_search.h"
#include "editing/selection.h"
#include "editing/undo.h"
#include "shell/editor.h"
#include "shell/main_loop.h"
#include "text/line_cells.h"
#include "text/line_store.h"
#include "text/string_utils.h"

#include <algorithm>
#include <string>

namespace {

constexpr int SearchFieldWidth = 32;
// In bytes. It also bounds the text taken from a selection, so a proposal keeps to the prompt's
// limit.
constexpr int SearchMaxLength = 64;

void ReportNotFound(Editor& editor)
{
    const ScreenConfig& config = *editor.currentWindow->config;
    SetCursorPos(0, 0);
    ShowNotice(StatusRowTextOf(
        {config.statusColour, config.statusHighlightColour, " Substring ~not~ found. Press any key."}));
}

// The matchLength bytes at the cursor replaced by replacement in the line
// buffer. The line is cut at 255 bytes; in a UTF-8 window before the first
// character that would not fit whole.
void ReplaceMatch(EditWindow& w, int matchLength, std::string_view replacement)
{
    // The match goes first, so the length test below counts only what remains. With 250 bytes, a
    // match of 4 and a replacement of 12, that is 246 + 12 = 258, and the line must be cut.
    w.lineBuffer.Delete(w.cursorColumn, matchLength);
    if (w.textMode == TextMode::Utf8 && w.lineBuffer.Length() + replacement.size() > MaxLineLength) {
        std::string whole(w.lineBuffer.View());
        whole.insert(static_cast<std::size_t>(w.cursorColumn - 1), replacement);
        w.lineBuffer = std::string_view(whole).substr(0, LengthWithin(TextMode::Utf8, whole, MaxLineLength));
        return;
    }
    w.lineBuffer.Insert(w.cursorColumn, replacement); // cut at 255
}

// The cursor is on a match of matchLength bytes: shows it selected and asks
// whether to replace it. Either way the cursor ends just past the replacement or
// the match, so the next search goes on after it.
void AskToReplace(Editor& editor, int matchLength)
{
    EditWindow& w = *editor.currentWindow;
    NormaliseView(editor, FullScreen);
    LoadLineBuffer(*editor.currentWindow);
    // Called while the line buffer still holds the line without the replacement.
    UndoBeforeReplace(editor);
    // Set by hand because BeginSelection would anchor at the cursor. Here the cursor stays on the
    // match's start and the anchor goes past its end: 3 bytes at column 5 put the anchor at 8, and
    // columns 5 to 7 show as selected.
    w.selecting = true;
    w.anchorLine = LineNumberOf(w.currentLine);
    w.anchorColumn = static_cast<std::int16_t>(w.cursorColumn + matchLength);
    Redraw(editor, FullScreen);
    const ScreenConfig& config = *w.config;
    const MarkedStatusText question{config.statusColour, config.statusHighlightColour, " Replace it? (~Y~/~N~)"};
    ShowOnStatusRow(StatusRowTextOf(question));
    if (AskYesNo() == Yes) {
        ReplaceMatch(w, matchLength, editor.replaceText);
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
    // The columns are 1-based and the end is exclusive: 3 to 7 gives offset 2 and 4 bytes. The
    // offset is held to the line's size because substr throws beyond it, and a selection may start
    // past the end of the text.
    const std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(std::max(startColumn - 1, 0)), line.size());
    const std::size_t count = static_cast<std::size_t>(std::max(endColumn - startColumn, 0));
    const String255 selected = StripBlanks(line.substr(from, count));
    editor.searchText = selected.View().substr(0, LengthWithin(w.textMode, selected, SearchMaxLength));
}

} // namespace

RedrawLevel CmdFind(Editor& editor, KeyEvent& event)
{
    const bool exact = event.shift != 0;
    if (editor.currentWindow->selecting) TakeSelectedText(editor);
    // The prompts edit copies. Cancelling either one leaves the stored replacement and case
    // setting as they were, though a selection's text has already become the search text.
    String255 search = editor.searchText;
    const std::string_view prompt = exact ? " Search (case-sens) :" : " Search (case-~in~sens) :";
    if (!AskOnStatusRow(editor, prompt, search, SearchFieldWidth, SearchMaxLength)) return CurrentLine;
    search = StripBlanks(search);
    if (search.Empty()) return CurrentLine;
    String255 replacement = editor.replaceText;
    if (!AskOnStatusRow(editor, " Replace with :", replacement, SearchFieldWidth, SearchMaxLength)) return CurrentLine;
    editor.searchText = search;
    editor.searchCaseSensitive = exact;
    // A replacement of blanks alone becomes empty, and CmdFindAgain then only searches.
    editor.replaceText = StripBlanks(replacement);
    return CmdFindAgain(editor, event);
}

RedrawLevel CmdFindAgain(Editor& editor, KeyEvent&)
{
    EditWindow& w = *editor.currentWindow;
    // The search reads the stored lines, so edits still in the line buffer must be stored first.
    CommitLineBuffer(*editor.currentWindow);
    editor.searchText = StripBlanks(editor.searchText);
    const TextMatch match = FindForward(w.textMode, w.currentLine, w.cursorColumn, editor.searchText,
                                        editor.searchCaseSensitive);
    if (match.line == 0) {
        ReportNotFound(editor);
        return CurrentLine;
    }
    w.currentLine = match.line;
    w.scrollColumn = 0;
    w.cursorColumn = static_cast<std::int16_t>(match.at.column);
    const bool replacing = !editor.replaceText.Empty();
    // The search includes the cursor's own column, so stepping over the match keeps the next call
    // from finding it again. The length is that of the text found, which may differ from the
    // pattern's.
    if (!replacing) w.cursorColumn = static_cast<std::int16_t>(w.cursorColumn + match.at.length);
    LoadLineBuffer(*editor.currentWindow);
    if (replacing) AskToReplace(editor, match.at.length);
    return FullScreen;
}
