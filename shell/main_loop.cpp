#include "shell/main_loop.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "display/renderer.h"
#include "editing/text_entry.h"
#include "editing/undo.h"
#include "shell/key_bindings.h"
#include "text/error_box.h"
#include "text/line_store.h"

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
    RedrawLevel level = DispatchKey(editor, event);
    // A command that waits for keys itself (Alt+F5, a prompt) may have seen a resize.
    resized = FollowScreenSize(editor) || resized;
    return resized && level != Quit ? std::max(level, FullScreen) : level;
}

} // namespace

void ReadKeyEvent(KeyEvent& event)
{
    event.key = ReadKey();
    event.shift = ShiftHeld();
    event.alt = AltHeld();
    event.ctrl = CtrlHeld();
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
    level = NormaliseView(editor, level);
    if (editor.currentWindow->scrollColumn != scrollBefore) level = FullScreen;
    return level;
}

RedrawLevel NormaliseView(Editor& editor, RedrawLevel level)
{
    EditWindow& w = *editor.currentWindow;
    std::int16_t scrollBefore = w.scrollColumn;
    w.topLine = w.currentLine;
    w.scrollColumn = std::max<std::int16_t>(w.scrollColumn, 0);
    w.cursorRow = std::max<std::int16_t>(w.cursorRow, 0);
    w.cursorColumn = std::clamp<std::int16_t>(w.cursorColumn, 1, static_cast<std::int16_t>(w.lineBuffer.Length() + 1));
    for (int steps = 0; steps < w.cursorRow; ++steps) {
        if (LineIsFirst(w.topLine)) {
            w.cursorRow = static_cast<std::int16_t>(steps);
            break;
        }
        w.topLine = LinePrev(w.topLine);
    }
    if (w.scrollColumn >= w.cursorColumn) w.scrollColumn = static_cast<std::int16_t>(w.cursorColumn - 1);
    if (w.cursorColumn - w.scrollColumn - 1 >= w.config->width)
        w.scrollColumn = static_cast<std::int16_t>(w.cursorColumn - w.config->width);
    return w.scrollColumn != scrollBefore ? FullScreen : level;
}

bool FollowScreenSize(Editor& editor)
{
    ScreenConfig& c = editor.screenConfig;
    if (ScreenColumns() == c.width && ScreenRows() == c.height) return false;
    ResizeScreen();
    c.width = static_cast<std::int16_t>(ScreenColumns());
    c.height = static_cast<std::int16_t>(ScreenRows());
    // Every window keeps its cursor inside the new text area.
    std::int16_t bottomRow = static_cast<std::int16_t>(std::max(c.height - 2, 0));
    for (EditWindow* w = editor.windowList; w; w = w->next) w->cursorRow = std::min(w->cursorRow, bottomRow);
    NormaliseView(editor, FullScreen);
    return true;
}

void RunMainLoop(Editor& editor)
{
    SaveUserScreen();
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
