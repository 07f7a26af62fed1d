// Test fixture of the editing commands: the global editor on an 80 x 25 (or
// other) scripted screen with one window on given lines, and a runner that
// normalises the view after each command, as the main loop does, and checks
// the window's invariants.
#pragma once

#include "console/text_screen.h"
#include "editing/edit_buffer.h"
#include "editing/text_entry.h"
#include "platform/heap.h"
#include "platform/scripted/scripted.h"
#include "shell/commands.h"
#include "shell/editor.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "shell/the_editor.h"
#include "text/edit_windows.h"
#include "text/line_cells.h"
#include "text/line_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

class EditorFixture : public ::testing::Test {
protected:
    EditWindow* window = nullptr;
    RedrawLevel commandLevel = NoRedraw; // what the last command returned before normalisation

    // A fresh machine and editor with one window on lines, as a new window is;
    // heapLimit > 0 caps the heap (see OpenAtFullHeap).
    EditWindow& Open(const std::vector<std::string>& lines, int columns = 80, int rows = 25,
                     std::uint64_t heapLimit = 0)
    {
        ScriptStart(columns, rows);
        HeapReset(heapLimit);
        ClearGlobalState(); // what earlier tests left in the heap just reset is gone
        InitScreen();
        InitEditor(editor);
        LineHandle first = 0, last = 0;
        for (const std::string& text : lines) {
            last = LineCreate(0, last, text);
            if (first == 0) first = last;
        }
        EditWindow* w = HeapNew<EditWindow>();
        w->fileName = std::string_view("TEST.TXT");
        w->firstLine = first;
        ResetWindowState(*w);
        w->config = &editor.screenConfig;
        editor.windowList = editor.currentWindow = w;
        LoadLineBuffer(*editor.currentWindow);
        window = w;
        return *w;
    }

    // As Open, on a heap that holds exactly what the window needs: the next
    // line record that the line store asks for is refused.
    EditWindow& OpenAtFullHeap(const std::vector<std::string>& lines)
    {
        Open(lines);
        std::uint64_t used = HeapBytesInUse();
        return Open(lines, 80, 25, used);
    }

    static KeyEvent Key(std::uint16_t word, bool ctrl = false, bool shift = false, bool alt = false)
    {
        return KeyEvent{word, std::uint8_t(ctrl), std::uint8_t(shift), std::uint8_t(alt)};
    }

    // Runs a command as the main loop does, checks the window and gives the
    // level after the normalisation.
    RedrawLevel Run(Command command, KeyEvent event = Key(0))
    {
        commandLevel = command(editor, event);
        ExpectHandlesInList();
        RedrawLevel level = NormaliseView(editor, commandLevel);
        ExpectInvariants();
        return level;
    }
    RedrawLevel Type(char c) { return Run(CmdTypeChar, Key(static_cast<unsigned char>(c))); }

    // Moves the cursor as a test setup step (not a command): line and column
    // 1-based, row defaulting to as far down as the line allows.
    void PlaceCursor(std::int32_t line, int column, int row = -1)
    {
        EditWindow& w = *window;
        CommitLineBuffer(*editor.currentWindow);
        w.currentLine = LineFindNumber(w.firstLine, line);
        ASSERT_NE(w.currentLine, 0u) << "no line " << line;
        LoadLineBuffer(*editor.currentWindow);
        w.cursorColumn = static_cast<std::int16_t>(column);
        int bottom = w.config->height - 2;
        w.cursorRow = static_cast<std::int16_t>(row >= 0 ? row : std::min<std::int32_t>(line - 1, bottom));
        NormaliseView(editor, NoRedraw);
        ExpectInvariants();
    }

    // The lines as the user sees them: the cursor line from the line buffer.
    std::vector<std::string> Text() const
    {
        std::vector<std::string> lines;
        for (LineHandle line = window->firstLine; line != 0; line = LineNext(line))
            lines.emplace_back(line == window->currentLine ? std::string(window->lineBuffer.View())
                                                           : std::string(LineGetText(line).View()));
        return lines;
    }
    std::string StoredText(std::int32_t line) const
    {
        return std::string(LineGetText(LineFindNumber(window->firstLine, line)).View());
    }
    std::int32_t CursorLine() const { return LineNumberOf(window->currentLine); }
    std::int32_t TopLineNumber() const { return LineNumberOf(window->topLine); }

    // Numbered lines "line 1", "line 2", ...
    static std::vector<std::string> NumberedLines(int count)
    {
        std::vector<std::string> lines;
        for (int n = 1; n <= count; ++n) lines.push_back("line " + std::to_string(n));
        return lines;
    }

    // Right after a command, before the normalisation: the window's handles
    // name lines of its list (no released record is kept anywhere).
    void ExpectHandlesInList() const
    {
        bool current = false, top = false;
        for (LineHandle line = window->firstLine; line != 0; line = LineNext(line)) {
            current = current || line == window->currentLine;
            top = top || line == window->topLine;
        }
        EXPECT_TRUE(LineIsFirst(window->firstLine)) << "firstLine is not the first line";
        EXPECT_TRUE(current) << "currentLine is not in the list";
        EXPECT_TRUE(top) << "topLine is not in the list";
    }

    // What every command leaves behind once the view is normalised.
    void ExpectInvariants() const
    {
        const EditWindow& w = *window;
        ASSERT_EQ(editor.currentWindow, window);
        ASSERT_TRUE(LineIsFirst(w.firstLine));
        std::int32_t count = 0, currentIndex = 0, topIndex = 0;
        for (LineHandle line = w.firstLine; line != 0; line = LineNext(line)) {
            ++count;
            EXPECT_EQ(LineNumberOf(line), count) << "stale line numbers";
            if (line == w.currentLine) currentIndex = count;
            if (line == w.topLine) topIndex = count;
        }
        EXPECT_EQ(w.lineCount, count);
        ASSERT_NE(currentIndex, 0) << "currentLine is not in the list";
        EXPECT_EQ(topIndex, currentIndex - w.cursorRow) << "topLine is not cursorRow lines above the cursor";
        EXPECT_GE(w.cursorRow, 0);
        EXPECT_LE(w.cursorRow, w.config->height - 2);
        EXPECT_GE(w.cursorColumn, 1);
        EXPECT_LE(w.cursorColumn, w.lineBuffer.Length() + 1);
        EXPECT_GE(w.scrollColumn, 0);
        // The view counts cells (in a code page 437 window, bytes); the cursor
        // stands at the start of a character.
        const int cell = CellOfColumn(w.textMode, w.lineBuffer.View(), w.cursorColumn);
        EXPECT_LE(w.scrollColumn, cell);
        EXPECT_LT(cell, w.scrollColumn + w.config->width);
        EXPECT_EQ(CharacterColumnAt(w.textMode, w.lineBuffer.View(), w.cursorColumn), w.cursorColumn);
        if (!w.bufferDirty) {
            EXPECT_EQ(LineGetText(w.currentLine).View(), w.lineBuffer.View()) << "stale line buffer";
        }
    }
};
