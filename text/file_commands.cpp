#include "text/file_commands.h"

#include "console/text_screen.h"
#include "dialogs/prompts.h"
#include "dialogs/status_message.h"
#include "dialogs/status_question.h"
#include "display/renderer.h"
#include "editing/edit_buffer.h"
#include "platform/dos.h"
#include "platform/dos_error_codes.h"
#include "text/cut_lines_question.h"
#include "text/edit_windows.h"
#include "text/error_box.h"
#include "text/line_store.h"
#include "text/load_notice.h"
#include "text/long_names.h"
#include "text/shown_names.h"
#include "text/string_utils.h"
#include "text/text_file.h"

namespace {

constexpr std::string_view SaveAsPrompt = " Save file to :";
constexpr std::string_view LoadPrompt = " Load file :";
constexpr std::string_view QuestionTail = " ? (~Y~/~N~/~C~)";
constexpr int QuestionTailCells = 10; // QuestionTail without its tildes
constexpr int NameFieldWidth = 32;

const ScreenConfig& ConfigOf(const Editor& editor) { return *editor.currentWindow->config; }

// Clears the status row, writes text at column in statusColour and shows it.
void ShowStatusText(const Editor& editor, int column, std::string_view text)
{
    const ScreenConfig& config = ConfigOf(editor);
    ClearToRowEnd(0, 0, config.statusColour);
    WriteName(column, 0, config.statusColour, text, ScreenColumns() - column);
    FlushScreen();
}

String255 QuotedTitle(std::string_view lead, const EditWindow& window)
{
    String255 text(lead);
    text.Append('"');
    text.Append(window.title.View());
    text.Append('"');
    return text;
}

// The title is written plainly, not as marked text: a title may hold a "~"
// (short names such as PROGRA~1.TXT), which must be shown, not switch colours.
void DrawSaveQuestion(const void* context)
{
    const EditWindow& window = *static_cast<const EditWindow*>(context);
    const ScreenConfig& config = *window.config;
    constexpr int Column = 1;
    String255 head = QuotedTitle("Do you want save ", window);
    ClearToRowEnd(0, 0, config.statusColour);
    const int room = ScreenColumns() - Column - QuestionTailCells;
    int tailColumn = Column + WriteName(Column, 0, config.statusColour, head.View(), room);
    if (tailColumn + QuestionTailCells <= ScreenColumns())
        WriteMarkedText(tailColumn, 0, config.statusColour, config.statusHighlightColour, QuestionTail);
}

// Modified, or holding edits in a buffer that could not be stored.
bool HasUnsavedWork(const EditWindow& window) { return window.modified || window.bufferDirty; }

// The code a save of window to name must fail with before anything is written:
// a window whose file could not be read (for a reason other than its absence)
// holds no copy of that file, so writing it back to that file, under whatever
// name reaches it, would destroy the file. 0 when the save may go ahead.
std::uint16_t OverwriteGuardError(const EditWindow& window, std::string_view name)
{
    std::uint16_t code = window.loadError;
    if (code == 0 || code == FileNotFoundError || code == PathNotFoundError) return 0;
    return DosSameFile(ShortNameOf(name), ShortNameOf(window.fileName.View())) ? code : 0;
}

// Shows the progress message and writes window's text to name; a failure is
// shown in the error box. The caller updates the window on success.
bool SaveWindowTo(Editor& editor, EditWindow& window, std::string_view name)
{
    const bool cutLinesToOwnFile =
        window.cutLinesUnsaved && DosSameFile(ShortNameOf(name), ShortNameOf(window.fileName.View()));
    if (cutLinesToOwnFile && !AskToSaveCutLines(editor, window)) return false;
    ShowStatusText(editor, 1, QuotedTitle("Save ", window).View());
    std::uint16_t error = OverwriteGuardError(window, name);
    // An edit buffer that could not be stored (no memory for the line) is not in
    // the list: writing the list would lose it and call the window saved.
    if (error == 0 && window.bufferDirty) {
        LineStoreTakeError(); // reported here
        error = HeapOverflowError;
    }
    if (error == 0) SaveTextFile(name, window.firstLine, error);
    if (error != 0) {
        ShowErrorBox(editor, static_cast<std::int16_t>(error));
        return false;
    }
    window.cutLinesUnsaved = false; // the window's file now holds the text with its lines cut
    return true;
}

bool SaveWindow(Editor& editor, EditWindow& window)
{
    if (!SaveWindowTo(editor, window, window.fileName.View())) return false;
    window.modified = false;
    UndoMarkSaved(window.history);
    return true;
}

// Asks for a file name after prompt; true for Enter on a name that is not empty.
bool AskForName(Editor& editor, std::string_view prompt, String255& name)
{
    return AskOnStatusRow(editor, prompt, name, NameFieldWidth, MaxNameLength) && !name.Empty();
}

enum class QuitStep { GoOn, Stop };

QuitStep AskToSave(Editor& editor, EditWindow& window)
{
    Redraw(editor, FullScreen);
    ShowOnStatusRow({DrawSaveQuestion, &window});
    switch (AskYesNoCancel()) {
    case Yes: return SaveWindow(editor, window) ? QuitStep::GoOn : QuitStep::Stop;
    case No: return QuitStep::GoOn;
    case Cancel: break;
    }
    return QuitStep::Stop;
}

} // namespace

RedrawLevel CmdQuit(Editor& editor, KeyEvent&)
{
    RedrawLevel result = Quit;
    CommitLineBuffer(*editor.currentWindow);
    EditWindow* saved = editor.currentWindow;
    for (EditWindow* w = editor.windowList; w != nullptr && result == Quit; w = w->next) {
        editor.currentWindow = w; // the window asked about is the one drawn, also after a resize
        CommitLineBuffer(*w);
        if (HasUnsavedWork(*w) && AskToSave(editor, *w) == QuitStep::Stop) result = FullScreen;
    }
    editor.currentWindow = saved;
    return result;
}

RedrawLevel CmdSave(Editor& editor, KeyEvent& event)
{
    EditWindow& current = *editor.currentWindow;
    CommitLineBuffer(current);
    if (!event.shift) {
        SaveWindow(editor, current);
        return CurrentLine;
    }
    for (EditWindow* w = editor.windowList; w != nullptr; w = w->next) {
        CommitLineBuffer(*w);
        if (HasUnsavedWork(*w)) SaveWindow(editor, *w);
    }
    return CurrentLine;
}

RedrawLevel CmdSaveAs(Editor& editor, KeyEvent&)
{
    CommitLineBuffer(*editor.currentWindow);
    EditWindow& window = *editor.currentWindow;
    String255 name = window.fileName;
    if (!AskForName(editor, SaveAsPrompt, name)) return CurrentLine;
    if (!SaveWindowTo(editor, window, name.View())) return CurrentLine;
    window.modified = false;
    UndoMarkSaved(window.history);
    window.fileName = name;
    window.title = WindowTitleOf(name.View());
    window.loadError = 0; // the window's text is now what that file holds
    return CurrentLine;
}

RedrawLevel CmdLoadFile(Editor& editor, KeyEvent&)
{
    CommitLineBuffer(*editor.currentWindow);
    String255 name;
    if (!AskForName(editor, LoadPrompt, name)) return CurrentLine;
    std::uint16_t error = 0;
    OpenFileWindow(editor, name.View(), error);
    if (error != 0) ShowErrorBox(editor, static_cast<std::int16_t>(error));
    ShowPendingLoadNotices(editor);
    return FullScreen;
}
