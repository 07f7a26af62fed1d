#include "editing/undo.h"

#include "editing/clipboard.h"
#include "editing/edit_buffer.h"
#include "editing/paste_text.h"
#include "editing/search.h"
#include "editing/text_entry.h"
#include "editing/window_lines.h"
#include "text/line_store.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---- reading a window's text ----

// The text of a line as the user sees it: the edit buffer for the cursor line
// while it holds edits not yet stored.
std::string_view ShownText(const EditWindow& w, LineHandle line)
{
    return line == w.currentLine && w.bufferDirty ? w.lineBuffer.View() : LineTextView(line);
}

// The line carrying number, found from the cursor line (numbered cursorNumber)
// or from the first line, whichever is nearer (the numbers are current between
// commands): after a jump across a long file the lines around the old cursor
// are near the start, not near the cursor. 0 when there is none.
LineHandle LineNear(const EditWindow& w, std::int32_t cursorNumber, std::int32_t number)
{
    LineHandle line = w.currentLine;
    std::int32_t at = cursorNumber;
    if (number < at - number) {
        line = w.firstLine;
        at = 1;
    }
    for (; line && at < number; ++at) line = LineNext(line);
    for (; line && at > number; --at) line = LinePrev(line);
    return line;
}

LineHandle LineAt(const EditWindow& w, std::int32_t number) { return LineNear(w, LineNumberOf(w.currentLine), number); }

void Keep(std::string& kept, std::string_view text)
{
    kept.clear(); // then appended: cheaper than assigned, the room being there
    kept.append(text);
}
void Keep(std::string_view& kept, std::string_view text) { kept = text; }

// Fills lines with the shown text of lines first..last (the cursor line being
// numbered cursorNumber): copies (std::string, which keep their room from one
// command to the next: this runs for every key typed) or views
// (std::string_view, valid until the text next changes).
template <typename Text>
void ReadShownLines(const EditWindow& w, std::int32_t cursorNumber, std::int32_t first, std::int32_t last,
                    std::vector<Text>& lines)
{
    std::size_t count = 0;
    LineHandle line = LineNear(w, cursorNumber, first);
    for (std::int32_t n = first; n <= last && line; ++n, line = LineNext(line), ++count) {
        if (count == lines.size()) lines.emplace_back();
        Keep(lines[count], ShownText(w, line));
    }
    lines.resize(count);
}

UndoCursor CursorOf(const EditWindow& w)
{
    return {LineNumberOf(w.currentLine), w.cursorColumn, w.cursorRow, w.scrollColumn,
            w.selecting, w.anchorLine, w.anchorColumn};
}

// ---- what a command changed ----

// The lines a command may change, as they were before it ran.
struct Capture {
    EditWindow* window = nullptr;
    Command command = nullptr;
    bool changesText = false;  // a command made to change text (else: only its own line is watched)
    UndoCursor before;
    std::int32_t first = 0;    // number of the first line kept
    std::int32_t lineCount = 0;
    std::vector<std::string> lines;
};
Capture capture;
// The lines after the command, and the step it made: kept between commands
// for their room.
std::vector<std::string_view> linesAfter;
UndoStep recorded;

// Commands that change text, and so look at every selected line too.
bool ChangesText(Command command)
{
    static constexpr Command editing[] = {CmdTypeChar, CmdEnter, CmdBackspace, CmdDelete, CmdTab,       CmdShiftTab,
                                          CmdCut,      CmdPaste, CmdCutLine,   CmdFind,   CmdFindAgain, CmdPasteText};
    return std::find(std::begin(editing), std::end(editing), command) != std::end(editing);
}

void CaptureAroundCursor(EditWindow& w)
{
    capture.before = CursorOf(w);
    const std::int32_t cursor = capture.before.line;
    std::int32_t first = cursor - 1, last = cursor + 1;
    if (capture.changesText && w.selecting) {
        first = std::min(first, w.anchorLine - 1);
        last = std::max(last, w.anchorLine + 1);
    }
    first = std::max(first, 1);
    last = std::min(last, w.lineCount);
    capture.first = first;
    capture.lineCount = w.lineCount;
    ReadShownLines(w, cursor, first, last, capture.lines);
}

template <typename Text>
std::string Joined(const std::vector<Text>& lines, std::size_t from, std::size_t count)
{
    std::string text;
    for (std::size_t i = from; i < from + count; ++i) {
        if (i > from) text += '\n';
        text += lines[i];
    }
    return text;
}

// The bytes alike at the start of a and b, no more than limit. Mostly a
// keystroke's change lies right at the limit (the cursor), which one
// comparison of the whole run finds.
std::size_t CommonPrefix(std::string_view a, std::string_view b, std::size_t limit)
{
    const std::size_t most = std::min({a.size(), b.size(), limit});
    if (most == 0 || std::memcmp(a.data(), b.data(), most) == 0) return most;
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + most, b.begin()).first - a.begin());
}

// The bytes alike at the end of a and b; mostly all of the shorter one's
// (the rest of the line after the cursor).
std::size_t CommonSuffix(std::string_view a, std::string_view b)
{
    const std::size_t most = std::min(a.size(), b.size());
    if (most == 0 || std::memcmp(a.data() + a.size() - most, b.data() + b.size() - most, most) == 0) return most;
    return static_cast<std::size_t>(std::mismatch(a.rbegin(), a.rbegin() + most, b.rbegin()).first - a.rbegin());
}

// Adds to changes the change that turns before into after (the text of line,
// or of whole lines from it joined by '\n'), starting no later than byte
// prefixLimit: where the cursor stood tells typing "a" into "aa" apart from
// typing it at the end.
void AddChangeBetween(std::vector<UndoChange>& changes, std::int32_t line, std::string_view before,
                      std::string_view after, std::size_t prefixLimit)
{
    const std::size_t prefix = CommonPrefix(before, after, prefixLimit);
    const std::size_t suffix = CommonSuffix(before.substr(prefix), after.substr(prefix));
    std::size_t column = prefix + 1;
    const std::string_view head = before.substr(0, prefix);
    if (head.find('\n') != std::string_view::npos) {
        line += static_cast<std::int32_t>(std::count(head.begin(), head.end(), '\n'));
        column = prefix - head.rfind('\n');
    }
    changes.push_back({line, static_cast<std::int16_t>(column),
                       std::string(before.substr(prefix, before.size() - prefix - suffix)),
                       std::string(after.substr(prefix, after.size() - prefix - suffix))});
}

// Fills changes with the changes from the lines before (first numbered first)
// to the lines after.
void ChangesBetween(std::int32_t first, const std::vector<std::string>& before,
                    const std::vector<std::string_view>& after, const UndoCursor& from, const UndoCursor& to,
                    std::vector<UndoChange>& changes)
{
    changes.clear();
    const std::size_t noLimit = std::string::npos;
    if (before.size() == after.size()) { // lines changed in place: one change each
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i] == after[i]) continue;
            const std::int32_t line = first + static_cast<std::int32_t>(i);
            const bool cursorLine = line == from.line && line == to.line;
            const std::size_t limit = cursorLine ? std::size_t(std::min(from.column, to.column) - 1) : noLimit;
            AddChangeBetween(changes, line, before[i], after[i], limit);
        }
        return;
    }
    // Lines came or went: one change over the lines between the alike ones at
    // either end, with a line kept on either side when one side would be
    // empty, so both are whole lines.
    std::size_t same = 0; // leading lines alike
    while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
    std::size_t tail = 0; // trailing lines alike
    while (tail < before.size() - same && tail < after.size() - same &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    std::size_t removed = before.size() - same - tail, inserted = after.size() - same - tail;
    if (removed == 0 || inserted == 0) {
        if (same > 0) --same;
        else --tail;
        ++removed;
        ++inserted;
    }
    AddChangeBetween(changes, first + static_cast<std::int32_t>(same), Joined(before, same, removed),
                     Joined(after, same, inserted), noLimit);
}

bool HasLineBreak(const UndoChange& change)
{
    return change.removed.find('\n') != std::string::npos || change.inserted.find('\n') != std::string::npos;
}

// Keystrokes that may merge with the step before them.
UndoGroup GroupOf(Command command, const UndoStep& step)
{
    if (step.changes.size() != 1 || step.before.selecting || HasLineBreak(step.changes[0])) return UndoGroup::None;
    const UndoChange& c = step.changes[0];
    // One character typed: a byte, or in a UTF-8 window up to four bytes, which
    // in overwrite mode may take the place of a character of other length.
    if (command == CmdTypeChar && c.inserted.size() <= 4 && !(c.inserted.empty() && c.removed.empty()))
        return UndoGroup::Typing;
    if ((command == CmdBackspace || command == CmdDelete) && c.inserted.empty() && c.removed.size() == 1)
        return UndoGroup::Deleting;
    return UndoGroup::None;
}

// Merges step into the current step when it goes on where that one stopped:
// typing goes on to the end of a word (a blank after a non-blank starts a new
// step), deleting goes on in either direction.
bool MergeIntoCurrent(UndoHistory& history, const UndoStep& step)
{
    if (step.group == UndoGroup::None || history.openGroup != step.group) return false;
    UndoChangeView a;
    if (!UndoNewestChange(history, a)) return false;
    const UndoChange& b = step.changes[0];
    if (a.line != b.line) return false;
    UndoGrowth growth;
    growth.column = a.column;
    growth.after = step.after;
    const auto end = static_cast<std::size_t>(a.column) + a.inserted.size();
    if (step.group == UndoGroup::Typing) {
        if (static_cast<std::size_t>(b.column) != end) return false;
        if (b.inserted == " " && !a.inserted.empty() && a.inserted.back() != ' ') return false;
        growth.removedBack = b.removed;
        growth.insertedBack = b.inserted;
    } else if (b.column + b.removed.size() == static_cast<std::size_t>(a.column)) { // Backspace
        growth.column = b.column;
        growth.removedFront = b.removed;
    } else if (b.column == a.column) { // Del
        growth.removedBack = b.removed;
    } else {
        return false;
    }
    UndoGrowNewest(history, growth);
    return true;
}

// ---- applying a step ----

// A change within one line (most are: typing, a block indent's lines), without
// copying the line more than once.
bool ReplaceInLine(EditWindow& w, LineHandle line, std::int16_t column, const std::string& from,
                   const std::string& to)
{
    const std::string_view text = LineTextView(line);
    const auto at = static_cast<std::size_t>(column - 1);
    if (at > text.size() || text.substr(at).substr(0, from.size()) != from) return false;
    String255 changed{text.substr(0, at)};
    changed.Append(to);
    changed.Append(text.substr(at + from.size()));
    const LineHandle stored = StoreLineText(w, line, changed);
    w.currentLine = stored; // the next change is found from here: steps change lines in order
    return LineTextView(stored) == changed.View();
}

// Replaces from by to at (line, column) of the window's stored text and moves
// the cursor line there. False when the text there is not from (the history no
// longer fits the text) or the heap could not take the new lines (then nothing
// changed).
bool Replace(EditWindow& w, std::int32_t number, std::int16_t column, const std::string& from, const std::string& to)
{
    const auto count = 1 + std::count(from.begin(), from.end(), '\n');
    LineHandle line = LineAt(w, number);
    if (line && count == 1 && to.find('\n') == std::string::npos) return ReplaceInLine(w, line, column, from, to);
    std::vector<std::string> lines;
    LineHandle last = line;
    for (LineHandle l = line; l && static_cast<std::int64_t>(lines.size()) < count; last = l, l = LineNext(l))
        lines.emplace_back(LineTextView(l));
    if (static_cast<std::int64_t>(lines.size()) < count) return false;
    std::string text = Joined(lines, 0, lines.size());
    const auto at = static_cast<std::size_t>(column - 1);
    if (at > text.size() || text.compare(at, from.size(), from) != 0) return false;
    text.replace(at, from.size(), to);
    std::vector<std::string> now;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        now.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // New records first, the old ones released after: an exhausted heap leaves
    // the text as it was.
    const LineHandle after = LineNext(last);
    std::vector<LineHandle> made;
    for (const std::string& t : now) {
        const LineHandle n = LineCreate(after, made.empty() ? last : made.back(), t);
        if (!n) {
            for (LineHandle m : made) LineRemove(m);
            return false;
        }
        made.push_back(n);
    }
    for (auto i = count; i > 0; --i) line = LineRemove(line);
    if (number == 1) w.firstLine = made.front();
    w.currentLine = w.topLine = made.front();
    w.lineCount = LineRenumberAfterEdit(made.front());
    return true;
}

void PlaceCursor(Editor& editor, const UndoCursor& c)
{
    EditWindow& w = *editor.currentWindow;
    if (LineHandle line = LineAt(w, std::clamp(c.line, 1, w.lineCount))) w.currentLine = line;
    w.topLine = w.currentLine;
    w.cursorColumn = c.column;
    w.cursorRow = c.row;
    w.scrollColumn = c.scrollColumn;
    w.selecting = c.selecting;
    w.anchorLine = c.anchorLine;
    w.anchorColumn = c.anchorColumn;
    LoadLineBuffer(*editor.currentWindow);
    w.bufferDirty = false;
}

// The message for an undo or redo that has nothing to do; it stays until the
// next key.
RedrawLevel NothingTo(Editor& editor, std::string_view what)
{
    editor.statusMessage = what;
    return StatusBar;
}

// Applies step backwards (undo) or forwards (redo) to the current window.
RedrawLevel ApplyStep(Editor& editor, const UndoStep& step, bool backwards)
{
    EditWindow& w = *editor.currentWindow;
    UndoHistory& history = w.history;
    const UndoStepRecord* current = history.current;
    bool whole = true;
    if (backwards) {
        for (auto c = step.changes.rbegin(); whole && c != step.changes.rend(); ++c)
            whole = Replace(w, c->line, c->column, c->inserted, c->removed);
    } else {
        for (auto c = step.changes.begin(); whole && c != step.changes.end(); ++c)
            whole = Replace(w, c->line, c->column, c->removed, c->inserted);
    }
    // The heap may have taken the step back while the text changed: the text is
    // in the state the step names all the same, but the history is forgotten.
    if (whole && history.current == current) {
        if (backwards) UndoStepBack(history);
        else UndoStepForward(history);
    } else {
        if (whole) history.currentNumber = backwards ? history.currentNumber - 1 : history.currentNumber + 1;
        else history.savedReachable = false; // a text half-way between two states
        UndoForgetAll(history);
    }
    history.openGroup = UndoGroup::None;
    PlaceCursor(editor, backwards ? step.before : step.after);
    w.modified = !UndoAtSavedState(history);
    return FullScreen;
}

// The Editor whose windows' histories give memory back when the heap is short.
Editor* reclaimedEditor = nullptr;

// Gives the oldest step back: of the current window while it has one, then of
// the others.
bool ReclaimHistory()
{
    if (!reclaimedEditor) return false;
    const Editor& editor = *reclaimedEditor;
    if (editor.currentWindow && UndoForgetOldest(editor.currentWindow->history)) return true;
    for (EditWindow* w = editor.windowList; w; w = w->next)
        if (UndoForgetOldest(w->history)) return true;
    return false;
}

} // namespace

void UndoBeforeCommand(Editor& editor, Command command)
{
    capture.window = nullptr;
    if (command == CmdUndo || command == CmdRedo || !editor.currentWindow) return;
    capture.window = editor.currentWindow;
    capture.command = command;
    capture.changesText = ChangesText(command);
    capture.lineCount = editor.currentWindow->lineCount;
    if (capture.changesText) CaptureAroundCursor(*capture.window);
}

void UndoBeforeReplace(Editor& editor)
{
    if (capture.window != editor.currentWindow) return;
    CaptureAroundCursor(*capture.window);
}

void UndoAfterCommand(Editor& editor)
{
    if (!capture.window) return;
    const Capture& c = capture;
    EditWindow& w = *c.window;
    capture.window = nullptr;
    UndoHistory& history = w.history;
    const std::int32_t delta = w.lineCount - c.lineCount;
    const std::int32_t last = c.first + static_cast<std::int32_t>(c.lines.size()) - 1 + delta;
    // A command that changes no text ends the group of keystrokes. Should it
    // have made or removed lines all the same, the history no longer fits the
    // text. (A change within a line that nothing recorded is met when a step
    // is applied: it checks the text it replaces, and the history is forgotten.)
    if (!c.changesText || &w != editor.currentWindow || last < c.first) {
        if (delta != 0) UndoForgetAll(history);
        history.openGroup = UndoGroup::None;
        return;
    }
    UndoStep& step = recorded;
    step.before = c.before;
    step.after = CursorOf(w);
    ReadShownLines(w, step.after.line, c.first, last, linesAfter);
    ChangesBetween(c.first, c.lines, linesAfter, step.before, step.after, step.changes);
    linesAfter.clear(); // views of text that the next command may change
    if (step.changes.empty()) {
        history.openGroup = UndoGroup::None;
        return;
    }
    step.group = GroupOf(c.command, step);
    if (!MergeIntoCurrent(history, step)) UndoRecord(history, step);
    history.openGroup = step.group;
}

void InstallUndoReclaimer(Editor& editor)
{
    reclaimedEditor = &editor;
    HeapSetReclaimer(ReclaimHistory);
}

// The edit buffer is stored first: that may make the heap take steps back,
// so the step is read after it.
RedrawLevel CmdUndo(Editor& editor, KeyEvent&)
{
    if (!CommitBeforeLeaving(*editor.currentWindow)) return CurrentLine;
    UndoStep step;
    if (!UndoCurrentStep(editor.currentWindow->history, step)) return NothingTo(editor, " Nothing to undo");
    return ApplyStep(editor, step, true);
}

RedrawLevel CmdRedo(Editor& editor, KeyEvent&)
{
    if (!CommitBeforeLeaving(*editor.currentWindow)) return CurrentLine;
    UndoStep step;
    if (!UndoNextStep(editor.currentWindow->history, step)) return NothingTo(editor, " Nothing to redo");
    return ApplyStep(editor, step, false);
}
