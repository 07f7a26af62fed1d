// The clipboard shared by every window: editor.clipboard, a NUL-terminated text
// of at most 32767 bytes with CR LF between copied lines. Copy, cut, cut line and
// paste. None of the commands' bindings drops the selection.
#pragma once

#include "shell/commands.h"
#include "shell/editor.h"

#include <cstdint>

// The most text bytes the clipboard holds; the NUL follows them.
inline constexpr std::uint16_t ClipboardTextLimit = 32767;

// Replaces the clipboard with the selected text (nothing when no selection is
// active). Lines are copied whole pieces at a time: the copy stops, silently,
// before the first piece that would not fit together with its CR LF and the NUL.
void CopySelection(Editor& editor);

// Inserts NUL-terminated text at the cursor as paste does: an active selection
// is replaced, LF breaks the line, CR is ignored, pieces over 255 characters are
// cut; the cursor ends just after the text. Marks the window modified even for
// an empty text. An allocation failure of the line store is shown with the
// error box. Does not discard waiting keys. Returns how many lines were cut
// (with the text around the cursor, a short piece can make one too long).
std::int32_t InsertTextAtCursor(Editor& editor, const std::uint8_t* text);

RedrawLevel CmdCopy(Editor& editor, KeyEvent& event);    // Ctrl+C: the selection stays
RedrawLevel CmdCut(Editor& editor, KeyEvent& event);     // Ctrl+X, Shift+Del
RedrawLevel CmdCutLine(Editor& editor, KeyEvent& event); // Ctrl+Y: the cursor line with its line break
RedrawLevel CmdPaste(Editor& editor, KeyEvent& event);   // Ctrl+V, Ctrl+U, Shift+Ins
