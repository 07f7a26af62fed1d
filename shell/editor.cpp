/*
 * Holds the program's one Editor and sets its start state; running this after windows open would
 * drop them from the list.
 */
#include "shell/editor.h"

#include "console/text_screen.h"

Editor editor;

void InitEditor(Editor& e)
{
    e.insertMode = true;
    // DispatchKey dereferences this unchecked, so a window must exist before the main loop.
    e.currentWindow = nullptr;
    e.windowList = nullptr;
    e.clipboard[0] = 0;
    e.searchText = {};
    e.replaceText = {};
    ScreenConfig& c = e.screenConfig;
    c.width = static_cast<std::int16_t>(ScreenColumns());
    c.height = static_cast<std::int16_t>(ScreenRows());
    // High digit background, low digit text: 0x70 is black on light grey.
    c.statusColour = 0x70;
    c.statusHighlightColour = 0x74;
    c.textColour = 0x87;
    c.syntaxColour = 0x83;
    c.selectionColour = 0x17;
    c.windowListColour = 0x70;
    c.windowListCurrentColour = 0x0F;
    c.helpListColour = 0x87;
    c.helpListCurrentColour = 0x07;
    c.helpTextColour = 0x87;
    c.helpHighlightColour = 0x83;
    c.tabSize = 8;
    e.helpTopic = 0;
    e.statusMessage = {};
}
