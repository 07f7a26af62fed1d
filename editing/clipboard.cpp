#include "editing/clipboard.h"

#include "console/desktop_share.h"
#include "console/keyboard.h"
#include "console/text_screen.h"
#include "dialogs/status_message.h"
#include "display/renderer.h"
#include "editing/edit_buffer.h"
#include "editing/selection.h"
#include "editing/window_lines.h"
#include "shell/main_loop.h"
#include "text/error_box.h"
#include "text/line_store.h"
#include "text/string_utils.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The text, its line breaks and the NUL stay within this many bytes.
constexpr std::size_t ClipboardRoom = ClipboardTextLimit + 1;

struct SelectionEnds {
    std::int16_t startColumn = 1;
    std::int32_t startLine = 0;
    std::int16_t endColumn = 1;
    std::int32_t endLine = 0;
};

SelectionEnds BoundsOf(EditWindow& window)
{
    SelectionEnds ends;
    SelectionBounds(window, ends.startColumn, ends.startLine, ends.endColumn, ends.endLine);
    return ends;
}

// The characters at 1-based columns from .. to - 1 that text has.
std::string_view Columns(std::string_view text, int from, int to)
{
    from = std::max(from, 1);
    to = std::min(to, static_cast<int>(text.size()) + 1);
    if (to <= from) return {};
    return text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from));
}

void Append(Editor& editor, std::size_t& n, std::string_view bytes)
{
    if (bytes.empty()) return; // an empty view may hold no address at all
    std::memcpy(editor.clipboard.data() + n, bytes.data(), bytes.size());
    n += bytes.size();
}

// Fills the clipboard with the text between ends. Returns the number of the line
// whose piece did not fit, or 0 when the whole selection was copied.
std::int32_t CopyPieces(Editor& editor, const SelectionEnds& ends)
{
    constexpr std::string_view lineBreak = "\r\n";
    std::size_t n = 0;
    std::int32_t stoppedAt = 0;
    LineHandle line = LineFindNumber(editor.currentWindow->firstLine, ends.startLine);
    if (ends.startLine == ends.endLine) {
        Append(editor, n, Columns(LineGetText(line), ends.startColumn, ends.endColumn));
    } else {
        for (; line != 0; line = LineNext(line)) {
            const std::int32_t number = LineNumberOf(line);
            const String255 text = LineGetText(line);
            if (number == ends.startLine) {
                Append(editor, n, Columns(text, ends.startColumn, text.Length() + 1));
                Append(editor, n, lineBreak);
            } else if (number == ends.endLine) {
                if (n + static_cast<std::size_t>(ends.endColumn) > ClipboardRoom) stoppedAt = number;
                else Append(editor, n, Columns(text, 1, ends.endColumn));
                break;
            } else {
                if (n + static_cast<std::size_t>(text.Length()) + 3 > ClipboardRoom) {
                    stoppedAt = number;
                    break;
                }
                Append(editor, n, text);
                Append(editor, n, lineBreak);
            }
        }
    }
    editor.clipboard[n] = 0;
    return stoppedAt;
}

// After a copy that stopped at line stoppedAt: deletes only what the clipboard
// holds (the selection's start up to column 1 of that line) and keeps the rest
// selected, from the cursor, now at the start, to the selection's old end.
void CutCopiedPart(Editor& editor, const SelectionEnds& ends, std::int32_t stoppedAt)
{
    EditWindow& w = *editor.currentWindow;
    const std::int32_t linesBefore = LineRenumber(w.firstLine);
    w.anchorLine = ends.startLine;
    w.anchorColumn = ends.startColumn;
    w.currentLine = LineFindNumber(w.firstLine, stoppedAt);
    w.cursorColumn = 1;
    LoadLineBuffer(*editor.currentWindow);
    DeleteSelection(editor);
    w.lineCount = LineRenumber(w.firstLine);

    // The old end moved up by the removed line breaks; when its line was joined
    // to the cursor line, its column moved right by the head kept before it.
    const std::int32_t restEndLine = ends.endLine - (linesBefore - w.lineCount);
    std::int32_t restEndColumn = ends.endColumn;
    if (restEndLine == LineNumberOf(w.currentLine)) restEndColumn += w.cursorColumn - 1;
    w.selecting = true;
    w.anchorLine = restEndLine;
    w.anchorColumn = static_cast<std::int16_t>(restEndColumn);
}

// Shows the cut on screen with the status row saying how much was cut, until a
// key is pressed; the key is consumed.
void ReportPartialCut(Editor& editor, const SelectionEnds& ends, std::int32_t stoppedAt)
{
    const std::int32_t cutLines = stoppedAt - ends.startLine;
    const std::int32_t selectedLines = ends.endLine - ends.startLine + (ends.endColumn > 1 ? 1 : 0);
    String255 message{" Clipboard full: ~"};
    message.Append(LongText(cutLines));
    message.Append("~ of ~");
    message.Append(LongText(selectedLines));
    message.Append("~ lines cut, the rest stays selected");

    NormaliseView(editor, FullScreen);
    Redraw(editor, FullScreen);
    const ScreenConfig& config = *editor.currentWindow->config;
    ShowNotice(StatusRowTextOf({config.statusColour, config.statusHighlightColour, message.View()}));
}

// The lines that inserting text at column of a line of lineLength characters
// makes longer than a line holds: the first takes the characters before the
// column, the last those from it on.
std::int32_t LinesCutByInsertion(std::size_t lineLength, std::int16_t column, const std::uint8_t* text)
{
    const std::size_t before = std::min<std::size_t>(static_cast<std::size_t>(std::max<int>(column, 1) - 1), lineLength);
    std::int32_t cut = 0;
    std::size_t length = before; // of the line being built
    for (const std::uint8_t* p = text; *p; ++p) {
        if (*p == '\n') {
            if (length > MaxLineLength) ++cut;
            length = 0;
        } else if (*p != '\r') {
            ++length;
        }
    }
    if (length + (lineLength - before) > MaxLineLength) ++cut;
    return cut;
}

} // namespace

void CopySelection(Editor& editor)
{
    if (!editor.currentWindow->selecting) return;
    CopyPieces(editor, BoundsOf(*editor.currentWindow));
}

// The clipboard holds at most ClipboardTextLimit bytes, well under what the
// desktop takes, so what was copied is always sent whole.
static_assert(ClipboardTextLimit <= DesktopShareMostBytes);

namespace {

// The clipboard's text reaches the desktop read as the window it was copied
// from reads it; it is shared by every window, so this is done at the copy.
void ShareClipboard(const Editor& editor)
{
    bool utf8 = editor.currentWindow->textMode == TextMode::Utf8;
    ShareWithDesktop(editor.clipboard.data(), utf8 ? CopiedBytes::Utf8 : CopiedBytes::Cp437);
}

} // namespace

std::int32_t InsertTextAtCursor(Editor& editor, const std::uint8_t* text)
{
    EditWindow& w = *editor.currentWindow;
    // A cursor line whose edits the store could not take stays as it is: the
    // insertion would load the stored text over those edits. The main loop
    // shows the store's error.
    if (!CommitBeforeLeaving(w)) return 0;
    if (w.selecting) {
        DeleteSelection(editor);
        RenumberLines(w);
        w.selecting = false;
    }
    LineStoreTakeError(); // a failure reported here must be this insertion's
    std::int32_t linesCut = LinesCutByInsertion(LineGetText(w.currentLine).Length(), w.cursorColumn, text);
    w.currentLine = LineInsertText(w.currentLine, w.cursorColumn, text, w.textMode);
    if (w.cursorRow == 0) w.topLine = w.currentLine;
    w.firstLine = LineIsFirst(w.currentLine) ? w.currentLine : LineFirst(w.currentLine);
    RenumberLines(w);
    w.modified = true;
    LoadLineBuffer(*editor.currentWindow);
    if (std::uint16_t error = LineStoreTakeError()) {
        ShowErrorBox(editor, static_cast<std::int16_t>(error));
        linesCut = 0; // the text stayed as it was
    }
    return linesCut;
}

RedrawLevel CmdCopy(Editor& editor, KeyEvent&)
{
    if (!editor.currentWindow->selecting) return NoRedraw;
    CopySelection(editor);
    ShareClipboard(editor);
    return NoRedraw;
}

RedrawLevel CmdCut(Editor& editor, KeyEvent&)
{
    EditWindow& w = *editor.currentWindow;
    if (!w.selecting) return NoRedraw;
    const SelectionEnds ends = BoundsOf(w);
    const std::int32_t stoppedAt = CopyPieces(editor, ends);
    ShareClipboard(editor);
    if (stoppedAt == 0) {
        DeleteSelection(editor);
        RenumberLines(w);
    } else {
        CutCopiedPart(editor, ends, stoppedAt);
        ReportPartialCut(editor, ends, stoppedAt);
    }
    return FullScreen;
}

RedrawLevel CmdCutLine(Editor& editor, KeyEvent& event)
{
    EditWindow& w = *editor.currentWindow;
    if (w.selecting || LineIsLast(w.currentLine)) return NoRedraw;
    CommitLineBuffer(*editor.currentWindow);
    const std::int32_t cutLine = LineNumberOf(w.currentLine);
    const std::int16_t savedColumn = w.cursorColumn;
    MoveHome(*editor.currentWindow);
    MoveDown(*editor.currentWindow); // advances cursorRow unless the cursor is on the bottom row
    w.selecting = true;
    w.anchorColumn = 1;
    w.anchorLine = cutLine;
    const RedrawLevel level = CmdCut(editor, event); // a line and its break always fit
    w.cursorColumn = savedColumn;
    return level;
}

RedrawLevel CmdPaste(Editor& editor, KeyEvent&)
{
    InsertTextAtCursor(editor, editor.clipboard.data());
    FlushKeys(); // keys repeated during a long paste are not executed afterwards
    return FullScreen;
}
