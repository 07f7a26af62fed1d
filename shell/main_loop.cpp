#include "shell/main_loop.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "display/renderer.h"
#include "editing/edit_buffer.h"
#include "editing/text_entry.h"
#include "editing/undo.h"
#include "shell/key_bindings.h"
#include "text/error_box.h"
#include "text/line_cells.h"
#include "text/line_store.h"
#include "text/load_notice.h"

#include <algorithm>

namespace {

// Keys queued ahead are worked off in batches of at most this many per redraw.
constexpr int BatchSize = 8;

// Reads one key, taking over a screen size change first.
RedrawLevel ReadAndDispatch(Editor& editor)
{
    KeyEvent event{};
    ReadKeyEvent(event);
    bool resized = FollowScreenSize(editor);
    const ScreenConfig before = editor.screenConfig;
    RedrawLevel level = DispatchKey(editor, event);
    // A command that waits for keys itself (Alt+F5, a dialog) may have seen a
    // resize, and a dialog may have taken it over already.
    resized = FollowScreenSize(editor) || resized || before.width != editor.screenConfig.width ||
              before.height != editor.screenConfig.height;
    return resized && level != Quit ? std::max(level, FullScreen) : level;
}

} // namespace

void ReadKeyEvent(KeyEvent& event)
{
    event.key = ReadKey();
    event.shift = ShiftHeld();
    event.alt = AltHeld();
    event.ctrl = CtrlHeld();
    event.codePoint = KeyCodePoint();
}

RedrawLevel DispatchKey(Editor& editor, KeyEvent& event)
{
    std::int16_t scrollBefore = editor.currentWindow->scrollColumn;
    // A notice on the status row lasts until the next key.
    const bool hadNotice = !editor.statusMessage.Empty();
    editor.statusMessage = {};
    const KeyBinding* binding = FindKeyBinding(event);
    UndoBeforeCommand(editor, binding ? binding->command : CmdTypeChar);
    RedrawLevel level;
    if (binding) {
        level = binding->command(editor, event);
        if (binding->dropSelection && editor.currentWindow->selecting) {
            editor.currentWindow->selecting = false;
            level = FullScreen;
        }
    } else {
        level = CmdTypeChar(editor, event);
    }
    UndoAfterCommand(editor);
    if (hadNotice && level != Quit) level = std::max(level, StatusBar);
    // A line store operation that found no memory stopped with the text whole;
    // the user is told here, once, whichever command it was.
    if (std::uint16_t error = LineStoreTakeError()) {
        ShowErrorBox(editor, static_cast<std::int16_t>(error));
        level = FullScreen;
    }
    // A Quit stays a Quit: the view may have scrolled while the command waited
    // in a dialog (the screen changed size), but nothing is drawn any more.
    RedrawLevel normalised = NormaliseView(editor, level);
    if (editor.currentWindow->scrollColumn != scrollBefore) normalised = FullScreen;
    return level == Quit ? Quit : normalised;
}

RedrawLevel NormaliseView(Editor& editor, RedrawLevel level)
{
    EditWindow& w = *editor.currentWindow;
    std::int16_t scrollBefore = w.scrollColumn;
    w.topLine = w.currentLine;
    w.scrollColumn = std::max<std::int16_t>(w.scrollColumn, 0);
    w.cursorRow = std::max<std::int16_t>(w.cursorRow, 0);
    // Clamped to the line and, in a UTF-8 window, to the start of a character.
    const ColumnPlace place = PlaceOfColumn(w.textMode, w.lineBuffer.View(), w.cursorColumn);
    w.cursorColumn = static_cast<std::int16_t>(place.column);
    for (int steps = 0; steps < w.cursorRow; ++steps) {
        if (LineIsFirst(w.topLine)) {
            w.cursorRow = static_cast<std::int16_t>(steps);
            break;
        }
        w.topLine = LinePrev(w.topLine);
    }
    // scrollColumn counts cells; the view shows every cell of the cursor's
    // character, and at least its first when the text area is narrower than it.
    const int cell = place.cell;
    const int lastCell = cell + std::max(place.cells, 1) - 1;
    if (lastCell - w.scrollColumn >= w.config->width)
        w.scrollColumn = static_cast<std::int16_t>(lastCell + 1 - w.config->width);
    if (w.scrollColumn > cell) w.scrollColumn = static_cast<std::int16_t>(cell);
    return w.scrollColumn != scrollBefore ? FullScreen : level;
}

bool FollowScreenSize(Editor& editor)
{
    ScreenConfig& c = editor.screenConfig;
    if (ScreenColumns() == c.width && ScreenRows() == c.height && ShadowFitsScreen()) return false;
    ResizeScreen();
    c.width = static_cast<std::int16_t>(ScreenColumns());
    c.height = static_cast<std::int16_t>(ScreenRows());
    // Every window keeps its cursor inside the new text area.
    std::int16_t bottomRow = static_cast<std::int16_t>(std::max(c.height - 2, 0));
    for (EditWindow* w = editor.windowList; w; w = w->next) w->cursorRow = std::min(w->cursorRow, bottomRow);
    if (editor.currentWindow) NormaliseView(editor, FullScreen);
    return true;
}

void RepaintEditorScreen(Editor& editor)
{
    FollowScreenSize(editor);
    if (!editor.currentWindow) return;
    DrawTextArea(editor);
    DrawCursorRow(editor);
    DrawStatusBar(editor);
}

void RunMainLoop(Editor& editor)
{
    SaveUserScreen();
    ShowPendingLoadNotices(editor); // over the windows' text, now that the DOS screen is kept
    RedrawLevel level = FullScreen;
    while (level != Quit) {
        Redraw(editor, level);
        level = NoRedraw;
        if (!KeyPressed()) {
            level = ReadAndDispatch(editor);
            continue;
        }
        for (int count = 0; KeyPressed() && count < BatchSize; ++count) {
            RedrawLevel r = ReadAndDispatch(editor);
            if (r == Quit) {
                level = Quit;
                break;
            }
            level = std::max(level, r);
        }
    }
    RestoreUserScreen();
}
