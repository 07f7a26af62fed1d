// The selection of a window: the text between the anchor (a line number and a
// column, so it survives the replacement of line records) and the cursor.
#pragma once

#include "shell/commands.h"
#include "shell/editor.h"

#include <cstdint>

// Anchors a selection of the window at its cursor unless one is active.
void BeginSelection(EditWindow& window);
// Commits the window's line buffer (always), then, when a selection is active,
// gives its two ends in text order; the outputs are untouched otherwise.
void SelectionBounds(EditWindow& window, std::int16_t& startColumn, std::int32_t& startLine, std::int16_t& endColumn,
                     std::int32_t& endLine);
// Removes the selected text, leaves the cursor at its start and ends the
// selection. The caller recomputes lineCount.
void DeleteSelection(Editor& editor);

RedrawLevel CmdSelectUp(Editor& editor, KeyEvent& event);
RedrawLevel CmdSelectDown(Editor& editor, KeyEvent& event);
RedrawLevel CmdSelectLeft(Editor& editor, KeyEvent& event);
RedrawLevel CmdSelectRight(Editor& editor, KeyEvent& event);
RedrawLevel CmdSelectPageUp(Editor& editor, KeyEvent& event);
RedrawLevel CmdSelectPageDown(Editor& editor, KeyEvent& event);
RedrawLevel CmdSelectHome(Editor& editor, KeyEvent& event);
RedrawLevel CmdSelectEnd(Editor& editor, KeyEvent& event);
RedrawLevel CmdSelectWordLeft(Editor& editor, KeyEvent& event);
RedrawLevel CmdSelectWordRight(Editor& editor, KeyEvent& event);
