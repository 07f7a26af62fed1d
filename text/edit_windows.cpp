/*
 * Creates edit windows, links them into the editor's list and steps through them. Both ways of
 * making a window set its file name and first line before AddWindow, which derives the remaining
 * state from those two and fills the line buffer last.
 */
#include "text/edit_windows.h"

#include "display/syntax_languages.h"
#include "editing/edit_buffer.h"
#include "platform/dos_error_codes.h"
#include "platform/heap.h"
#include "text/line_store.h"
#include "text/string_utils.h"
#include "text/text_file.h"

namespace {

// Links a window whose text is set into the list and makes it current.
void AddWindow(Editor& editor, EditWindow* window)
{
    // Must come before the links are set, because it clears next; run later, it would cut off the
    // older windows.
    ResetWindowState(*window);
    window->next = editor.windowList;
    window->config = &editor.screenConfig;
    editor.windowList = window;
    editor.currentWindow = window;
    LoadLineBuffer(*editor.currentWindow);
}

} // namespace

String255 WindowTitleOf(std::string_view name) { return BaseNameOf(name); }

void ResetWindowState(EditWindow& window)
{
    window.title = WindowTitleOf(window.fileName);
    // Uses the title set just above, so the order matters.
    window.language = LanguageForExtension(ExtensionOf(window.title));
    window.modified = false;
    window.currentLine = window.firstLine;
    window.topLine = window.firstLine;
    window.bufferDirty = false;
    window.cursorColumn = 1;
    window.selecting = false;
    window.scrollColumn = 0;
    window.cursorRow = 0;
    window.lineCount = LineRenumber(window.firstLine);
    window.next = nullptr;
}

void OpenFileWindow(Editor& editor, std::string_view name, std::uint16_t& error)
{
    EditWindow* window = HeapNew<EditWindow>();
    if (!window) {
        error = HeapOverflowError;
        return;
    }
    window->fileName = name;
    window->firstLine = LoadTextFile(name, editor.screenConfig.tabSize, error);
    window->loadError = error;
    // Describes the latest load, so it is read before another file can be loaded.
    window->loadNotice = LastTextLoadNotes();
    window->cutLinesUnsaved = window->loadNotice.linesCut != 0;
    AddWindow(editor, window);
}

void NewFileWindow(Editor& editor, std::string_view name)
{
    EditWindow* window = HeapNew<EditWindow>();
    if (!window) return;
    window->fileName = name;
    window->firstLine = LineNewList();
    AddWindow(editor, window);
}

RedrawLevel CmdNextWindow(Editor& editor, KeyEvent&)
{
    CommitLineBuffer(*editor.currentWindow);
    // After the last window it wraps to the head: with c, b, a in the list, a leads back to c.
    editor.currentWindow = editor.currentWindow->next ? editor.currentWindow->next : editor.windowList;
    return FullScreen;
}
