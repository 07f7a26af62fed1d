/*
 * Turns a typed number into a cursor position: the answer is parsed and range-checked, pending
 * edits are stored, and the line list is searched from firstLine for the matching record.
 */
#include "editing/goto_line.h"

#include "editing/edit_buffer.h"
#include "dialogs/status_question.h"
#include "shell/editor.h"
#include "text/line_store.h"
#include "text/string_utils.h"

namespace {

constexpr int LineNumberFieldWidth = 12;
constexpr int LineNumberMaxLength = 12;

} // namespace

RedrawLevel CmdGotoLine(Editor& editor, KeyEvent&)
{
    EditWindow& w = *editor.currentWindow;
    String255 prompt{" Goto line (1-"};
    prompt.Append(LongText(w.lineCount));
    prompt.Append(") :");
    String255 answer;
    if (!AskOnStatusRow(editor, prompt, answer, LineNumberFieldWidth, LineNumberMaxLength)) return CurrentLine;
    // The fallback -1 fails the range test below, so text that is no number leaves by the same
    // exit as 0 or lineCount + 1.
    const std::int32_t number = ParseLongOr(answer, -1);
    if (number < 1 || number > w.lineCount) return CurrentLine;
    // Commit first: the commit may replace the record that the walk would find.
    CommitLineBuffer(*editor.currentWindow);
    const LineHandle line = LineFindNumber(w.firstLine, number);
    if (line == 0) return CurrentLine;
    w.currentLine = line;
    LoadLineBuffer(*editor.currentWindow);
    return FullScreen;
}
