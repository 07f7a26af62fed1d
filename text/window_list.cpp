/*
 * Turns the linked list of windows into one block of text, runs the list dialog over it and maps
 * the chosen row back to a window. Sizing, filling and both position lookups walk the same next
 * chain, so row n of the text is window n, counted from 0. That holds only while the chain stays
 * unchanged between them.
 */
#include "text/window_list.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "dialogs/input_line.h"
#include "dialogs/list_window.h"
#include "editing/edit_buffer.h"
#include "platform/heap.h"

#include <algorithm>

namespace {

constexpr std::uint8_t UnsavedMarker = 3; // a heart in code page 437
constexpr std::uint8_t LineFeed = 10;

constexpr int ListX = 1, ListY = 2, ListWidth = 32, ListHeight = 16;

// Bytes of the list text: per window a space, the marker, the title and an LF
// (the last one's place holds the closing NUL).
std::uint32_t ListTextBytes(const Editor& editor)
{
    std::uint32_t bytes = 0;
    for (const EditWindow* w = editor.windowList; w != nullptr; w = w->next) bytes += w->title.Length() + 3u;
    return bytes;
}

// The caller provides ListTextBytes(editor) bytes; the room is not checked here. Titles AB and C
// fill 5 + 4 = 9 bytes, the last one the NUL.
void FillListText(const Editor& editor, std::uint8_t* text)
{
    for (const EditWindow* w = editor.windowList; w != nullptr; w = w->next) {
        *text++ = ' ';
        *text++ = w->modified || w->bufferDirty ? UnsavedMarker : ' ';
        std::string_view title = w->title.View();
        text = std::copy(title.begin(), title.end(), text);
        *text++ = w->next != nullptr ? LineFeed : 0;
    }
}

// A window not in the list gives the number of windows, one past the last row.
std::int16_t PositionOf(const Editor& editor, const EditWindow* window)
{
    std::int16_t position = 0;
    for (const EditWindow* w = editor.windowList; w != nullptr && w != window; w = w->next) ++position;
    return position;
}

// Inverse of PositionOf; a position past the last window gives null.
EditWindow* WindowAt(const Editor& editor, std::int16_t position)
{
    EditWindow* w = editor.windowList;
    for (; w != nullptr && position > 0; --position) w = w->next;
    return w;
}

} // namespace

void ShowWindowList(Editor& editor)
{
    HideCursor();
    std::uint32_t bytes = ListTextBytes(editor);
    HeapHandle block = HeapAllocate(bytes);
    if (block == 0) return; // no room for the list: nothing changes
    std::uint8_t* text = HeapAddress(block);
    FillListText(editor, text);
    const ScreenConfig& config = *editor.currentWindow->config;
    const std::int16_t start = PositionOf(editor, editor.currentWindow);
    std::int16_t selected = start;
    for (;;) {
        // Any key not handled below shows the list again with the row held in selected.
        std::uint16_t key = ListWindow(ListX, ListY, ListWidth, ListHeight, config.windowListColour,
                                       config.windowListCurrentColour, text, selected, ListRows::FileNames);
        if (key == KeyEsc) break;
        if (key == KeyEnter || CharacterOf(key) == ' ') {
            if (selected != start) editor.currentWindow = WindowAt(editor, selected);
            break;
        }
    }
    // Esc and a choice both break to here, so the block is released once, with its allocated size.
    HeapRelease(block, bytes);
}

RedrawLevel CmdWindowList(Editor& editor, KeyEvent&)
{
    CommitLineBuffer(*editor.currentWindow);
    ShowWindowList(editor);
    return FullScreen;
}
