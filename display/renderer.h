// Draws the current window into the ShadowScreen and copies it to the display:
// the status bar on row 0 and the text area on rows 1 .. height - 1. Screen
// column x of a text row shows text column scrollColumn + x + 1. In a UTF-8
// window the rows show characters (console/utf8_text.h) and scrollColumn
// counts the cells hidden at the left.
#pragma once

#include "shell/commands.h"
#include "shell/editor.h"

#include <cstdint>
#include <string_view>

// Draws what the level names (each level includes the smaller ones), sets the
// cursor shape by insert mode and flushes. NoRedraw does nothing at all.
void Redraw(Editor& editor, RedrawLevel level);
// Every text row, from the line list (commits the edit buffer first).
void DrawTextArea(Editor& editor);
// The cursor row from lineBuffer; places the hardware cursor.
void DrawCursorRow(Editor& editor);
void DrawStatusBar(Editor& editor);
// The part of a line that the view shows (a view into text).
std::string_view VisiblePart(const Editor& editor, std::string_view text);
constexpr bool StrictlyBetween(std::int32_t n, std::int32_t lo, std::int32_t hi) { return lo < n && n < hi; }
