// Helpers the editing commands share for keeping a window's line handles and
// view rows right across line store calls. Used inside editing/ only.
#pragma once

#include "shell/editor.h"
#include "text/line_handle.h"

#include <cstdint>
#include <string_view>

// The 0-based row of the last text row: the text area has height - 1 rows.
inline std::int16_t BottomRow(const EditWindow& window)
{
    return static_cast<std::int16_t>(window.config->height - 2);
}
// Lines of one page step: one less than the text area, so that the line at one
// edge of the view is at the other edge after the step.
inline std::int16_t PageLines(const EditWindow& window) { return BottomRow(window); }

// A line store call on the line `old` gave `now` as the handle to use from then
// on (old may be released): every handle field of the window that named old
// takes now, and firstLine follows when now is the first line. A null result
// (the store did not act) leaves the fields as they were.
void ReplaceLine(EditWindow& window, LineHandle old, LineHandle now);

// LineSetText with ReplaceLine; returns the handle the line lives under now.
LineHandle StoreLineText(EditWindow& window, LineHandle line, std::string_view text);

// lineCount := the count of a renumbering from firstLine.
void RenumberLines(EditWindow& window);

// Commits the line buffer before the cursor leaves its line. False when the
// line store could not take the text (out of memory: the buffer stays dirty
// and the store holds the error); the caller must then stay on the line, or
// the edits in the buffer would be lost.
bool CommitBeforeLeaving(EditWindow& window);
