// A scripted editor with windows on given texts, for the clipboard, search and
// go-to-line tests. Commands run as the main loop runs them: the command, the
// view normalisation, then the redraw at the level it asked for.
#pragma once

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "display/renderer.h"
#include "editing/edit_buffer.h"
#include "platform/heap.h"
#include "platform/paste.h"
#include "platform/scripted/scripted.h"
#include "shell/commands.h"
#include "shell/editor.h"
#include "shell/key_bindings.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "shell/the_editor.h"
#include "text/line_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace editing_test {

inline constexpr std::uint16_t EnterKey = 0x1C0D;
inline constexpr std::uint16_t EscKey = 0x011B;
inline constexpr std::uint16_t TabKey = 0x0F09;
inline constexpr std::uint16_t YKey = 0x1579;
inline constexpr std::uint16_t NKey = 0x316E;
inline constexpr std::uint16_t SpaceKey = 0x3920;

// A fresh program state on a scripted screen, with the key bindings.
inline void StartEditor(int columns = 80, int rows = 25)
{
    ScriptStart(columns, rows);
    while (!TakePastedText().empty()) {} // pastes an earlier test left unread
    ClearGlobalState();
    InitScreen();
    RegisterKeyBindings();
    SetMemoryKind(0);
    InitEditor(editor);
}

// A new window on lines (at least one), made current, the cursor at line 1 column 1.
inline EditWindow& OpenWindow(const std::vector<std::string>& lines)
{
    if (editor.currentWindow) CommitLineBuffer(*editor.currentWindow);
    EditWindow& w = *HeapNew<EditWindow>();
    w.fileName = std::string_view{"TEST.TXT"};
    w.title = std::string_view{"TEST.TXT"};
    w.firstLine = LineNewList();
    w.firstLine = LineSetText(w.firstLine, lines.empty() ? std::string_view{} : lines.front());
    LineHandle last = w.firstLine;
    for (std::size_t i = 1; i < lines.size(); ++i) last = LineCreate(0, last, lines[i]);
    w.currentLine = w.topLine = w.firstLine;
    w.cursorColumn = 1;
    w.lineCount = LineRenumber(w.firstLine);
    w.next = editor.windowList;
    w.config = &editor.screenConfig;
    editor.windowList = editor.currentWindow = &w;
    LoadLineBuffer(*editor.currentWindow);
    return w;
}

// Makes w current (committing the window that was).
inline void SwitchTo(EditWindow& w)
{
    CommitLineBuffer(*editor.currentWindow);
    editor.currentWindow = &w;
}

// Puts the cursor of the current window on line at column, on text row row.
inline void PlaceCursor(std::int32_t line, int column, int row = 0)
{
    EditWindow& w = *editor.currentWindow;
    CommitLineBuffer(*editor.currentWindow);
    w.currentLine = LineFindNumber(w.firstLine, line);
    w.cursorColumn = static_cast<std::int16_t>(column);
    w.cursorRow = static_cast<std::int16_t>(row);
    LoadLineBuffer(*editor.currentWindow);
    NormaliseView(editor, FullScreen);
}

// A selection from the anchor to the cursor, made as Shift+movement makes it.
inline void Select(std::int32_t anchorLine, int anchorColumn, std::int32_t cursorLine, int cursorColumn)
{
    PlaceCursor(cursorLine, cursorColumn);
    EditWindow& w = *editor.currentWindow;
    w.selecting = true;
    w.anchorLine = anchorLine;
    w.anchorColumn = static_cast<std::int16_t>(anchorColumn);
}

// The text of a window, the cursor line as edited.
inline std::vector<std::string> Lines(EditWindow& w)
{
    std::vector<std::string> lines;
    for (LineHandle line = w.firstLine; line != 0; line = LineNext(line)) {
        if (line == w.currentLine) lines.emplace_back(w.lineBuffer.View());
        else lines.emplace_back(LineGetText(line).View());
    }
    return lines;
}

inline std::string ClipboardText()
{
    return std::string(reinterpret_cast<const char*>(editor.clipboard.data()));
}

inline void SetClipboard(std::string_view text)
{
    std::copy(text.begin(), text.end(), editor.clipboard.begin());
    editor.clipboard[text.size()] = 0;
}

// Keys the user types once the program waits: each character as a key.
inline void TypeText(std::string_view text)
{
    for (char c : text) ScriptType(static_cast<std::uint8_t>(c));
}

struct Ran {
    RedrawLevel level;     // what the command returned
    std::string statusRow; // screen row 0 as the command left it on the display
};

// "" when row starts with text, else the row, so that a failure shows it.
inline std::string Head(const std::string& row, std::string_view text)
{
    return row.starts_with(text) ? std::string{} : row;
}

// Runs a command as the main loop does; the row 0 text is read before the redraw.
inline Ran RunCommand(Command command, KeyEvent event = {})
{
    Ran ran{command(editor, event), {}};
    ran.statusRow = ScriptRowText(0);
    Redraw(editor, NormaliseView(editor, ran.level));
    return ran;
}

// A line of width characters that names its number: "17:" then letters.
inline std::string NumberedLine(int n, int width)
{
    std::string line = std::to_string(n) + ":";
    while (static_cast<int>(line.size()) < width) line.push_back(static_cast<char>('a' + line.size() % 26));
    return line;
}

inline std::vector<std::string> NumberedLines(int count, int width)
{
    std::vector<std::string> lines;
    for (int n = 1; n <= count; ++n) lines.push_back(NumberedLine(n, width));
    return lines;
}

} // namespace editing_test
