// Breaking and joining lines: Enter, Backspace and Del. Edits inside the line
// touch only the line buffer; breaks and joins go through the line store after
// the buffer is committed, and end with a renumbering and a buffer reload.
#include "editing/text_entry.h"

#include "editing/edit_buffer.h"
#include "editing/selection.h"
#include "editing/window_lines.h"
#include "text/line_cells.h"
#include "text/line_store.h"
#include "text/string_utils.h"

#include <string_view>

namespace {

// The run of blanks at the start of a line; a line of blanks is all indent.
std::string_view IndentOf(const String255& line)
{
    std::string_view text = line.View();
    return text.substr(0, text.find_first_not_of(' ')); // npos: the whole line
}

RedrawLevel DeleteSelectedText(Editor& editor)
{
    CommitLineBuffer(*editor.currentWindow);
    DeleteSelection(editor);
    RenumberLines(*editor.currentWindow);
    return FullScreen;
}

} // namespace

// Breaks the line at the cursor; the new line gets the indent of the old one
// in front of its text without leading blanks. Without an indent the new line
// keeps its own leading blanks. A selection stays as it is.
RedrawLevel CmdEnter(Editor& editor, KeyEvent&)
{
    EditWindow& w = *editor.currentWindow;
    if (!CommitBeforeLeaving(*editor.currentWindow)) return NoRedraw;
    String255 indent = IndentOf(w.lineBuffer);
    LineHandle following = LineNext(w.currentLine);
    ReplaceLine(w, w.currentLine, LineSplitAt(w.currentLine, w.cursorColumn));
    if (LineNext(w.currentLine) == following) {
        // No memory for the new line: the list is as it was and the cursor
        // stays; the store holds the error for the caller to show.
        LoadLineBuffer(*editor.currentWindow);
        return StatusBar;
    }
    if (w.cursorRow != BottomRow(w)) ++w.cursorRow; // on the bottom row the view scrolls instead
    w.currentLine = LineNext(w.currentLine);
    RenumberLines(w);
    LoadLineBuffer(*editor.currentWindow);
    if (!indent.Empty()) {
        String255 text = indent;
        text.Append(StripLeading(w.lineBuffer));
        w.lineBuffer = text;
    }
    w.modified = true;
    w.bufferDirty = !indent.Empty();
    w.cursorColumn = static_cast<std::int16_t>(indent.Length() + 1);
    w.scrollColumn = 0;
    return FullScreen;
}

// At column 1 the line is joined to the one above, the cursor going where that
// line ended; when the two do not fit in one line nothing is joined, but the
// cursor still moves up and the window counts as modified.
RedrawLevel CmdBackspace(Editor& editor, KeyEvent&)
{
    EditWindow& w = *editor.currentWindow;
    if (w.selecting) return DeleteSelectedText(editor);
    if (w.cursorColumn != 1) {
        // The whole character before the cursor goes, with its marks.
        const int start = PreviousColumn(w.textMode, w.lineBuffer.View(), w.cursorColumn);
        w.lineBuffer.Delete(start, w.cursorColumn - start);
        w.cursorColumn = static_cast<std::int16_t>(start);
        w.bufferDirty = true;
        return CurrentLine;
    }
    if (LineIsFirst(w.currentLine)) return NoRedraw;
    if (!CommitBeforeLeaving(*editor.currentWindow)) return NoRedraw;
    LineHandle upper = LinePrev(w.currentLine);
    w.currentLine = upper;
    String255 upperText = LineGetText(upper);
    ReplaceLine(w, upper, LineJoinNext(upper));
    // The lower line's record may be gone with the join; the joined line is
    // on the row above, or on the top row when the cursor was there.
    if (w.cursorRow > 0) --w.cursorRow;
    if (w.cursorRow == 0) w.topLine = w.currentLine;
    RenumberLines(w);
    w.modified = true;
    w.cursorColumn = static_cast<std::int16_t>(upperText.Length() + 1);
    LoadLineBuffer(*editor.currentWindow);
    return FullScreen;
}

// Just past the end of a line the next line is joined to it; at the end of the
// last line, or when the two do not fit, nothing is joined, but the window
// still counts as modified.
RedrawLevel CmdDelete(Editor& editor, KeyEvent&)
{
    EditWindow& w = *editor.currentWindow;
    if (w.selecting) return DeleteSelectedText(editor);
    if (w.cursorColumn <= w.lineBuffer.Length()) {
        const int end = NextColumn(w.textMode, w.lineBuffer.View(), w.cursorColumn);
        w.lineBuffer.Delete(w.cursorColumn, end - w.cursorColumn);
        w.bufferDirty = true;
        return CurrentLine;
    }
    if (!CommitBeforeLeaving(*editor.currentWindow)) return NoRedraw;
    ReplaceLine(w, w.currentLine, LineJoinNext(w.currentLine));
    RenumberLines(w);
    w.modified = true;
    LoadLineBuffer(*editor.currentWindow);
    return FullScreen;
}
