// The invariants of an edit window's records, checked after a key: the line
// list sound and numbered, the view inside the text area and the line.
#pragma once

#include "shell/editor.h"
#include "text/line_cells.h"
#include "text/line_store.h"

#include <sstream>
#include <string>
#include <vector>

using Text = std::vector<std::string>; // a window's lines

// A window's text as the user sees it: the cursor line from the line buffer.
inline Text WindowText(const EditWindow& w)
{
    Text lines;
    for (LineHandle line = w.firstLine; line != 0; line = LineNext(line))
        lines.emplace_back(line == w.currentLine ? std::string(w.lineBuffer.View()) : std::string(LineGetText(line).View()));
    return lines;
}

// The first broken invariant of a window, or "".
inline std::string BrokenInvariant(const EditWindow& w, bool current)
{
    if (!w.firstLine || !LineIsFirst(w.firstLine)) return "firstLine is not the first line";
    std::int32_t count = 0, currentIndex = 0, topIndex = 0;
    LineHandle previous = 0;
    for (LineHandle line = w.firstLine; line != 0; previous = line, line = LineNext(line)) {
        ++count;
        if (count > 10'000'000) return "the line list does not end";
        if (LinePrev(line) != previous) return "links disagree at line " + std::to_string(count);
        if (LineNumberOf(line) != count) return "line " + std::to_string(count) + " is numbered " +
                                                   std::to_string(LineNumberOf(line));
        if (LineTextView(line).size() > 255) return "line " + std::to_string(count) + " is too long";
        if (line == w.currentLine) currentIndex = count;
        if (line == w.topLine) topIndex = count;
    }
    if (w.lineCount != count) return "lineCount " + std::to_string(w.lineCount) + " for " + std::to_string(count);
    if (currentIndex == 0) return "currentLine is not in the list";
    if (!w.bufferDirty && LineGetText(w.currentLine).View() != w.lineBuffer.View()) return "stale line buffer";
    if (!current) return "";
    const int width = w.config->width;
    std::ostringstream view;
    view << "row " << w.cursorRow << " column " << w.cursorColumn << " scroll " << w.scrollColumn << " length "
         << w.lineBuffer.Length() << " top " << topIndex << " line " << currentIndex;
    if (w.scrollColumn < 0 || w.cursorRow < 0) return "negative view: " + view.str();
    if (w.cursorRow > w.config->height - 2) return "cursor below the text area: " + view.str();
    if (w.cursorColumn < 1 || w.cursorColumn > w.lineBuffer.Length() + 1) return "cursor off the line: " + view.str();
    const std::string_view text = w.lineBuffer.View();
    if (CharacterColumnAt(w.textMode, text, w.cursorColumn) != w.cursorColumn)
        return "cursor inside a character: " + view.str();
    // scrollColumn counts cells: in a code page 437 window they are the bytes.
    const int cell = CellOfColumn(w.textMode, text, w.cursorColumn);
    if (w.scrollColumn > cell || cell >= w.scrollColumn + width)
        return "cursor outside the visible columns: " + view.str();
    if (topIndex != currentIndex - w.cursorRow) return "topLine is not cursorRow lines up: " + view.str();
    return "";
}
