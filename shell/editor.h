// The editing state of the program: one Editor for the whole run, one EditWindow
// per open file, and the ScreenConfig inside the Editor that every window shares.
#pragma once

#include "text/line_handle.h"
#include "text/short_string.h"
#include "text/text_file.h"
#include "text/text_mode.h"
#include "text/undo_history.h"

#include <array>
#include <cstdint>

struct ScreenConfig {
    std::int16_t width;   // cells per row: the BIOS column word
    std::int16_t height;  // rows including the status bar: the BIOS row byte + 1
    // The eleven colour slots, slot 0 first. Blinking is off, so bit 7 selects a
    // bright background (0x87 is light grey on dark grey).
    std::uint8_t statusColour;            // status bar and everything on row 0
    std::uint8_t statusHighlightColour;   // "~"-marked parts of row 0 texts
    std::uint8_t textColour;              // text area
    std::uint8_t syntaxColour;            // keywords and delimiters
    std::uint8_t selectionColour;         // selected text
    std::uint8_t windowListColour;        // window list frame and items
    std::uint8_t windowListCurrentColour; // window list highlighted item
    std::uint8_t helpListColour;          // help topic list frame and items
    std::uint8_t helpListCurrentColour;   // help topic list highlighted item
    std::uint8_t helpTextColour;          // help text area
    std::uint8_t helpHighlightColour;     // "~"-marked words of the help text
    std::int16_t tabSize;                 // blanks a TAB becomes on load, and Tab inserts
};

struct EditWindow {
    String255 fileName;       // exactly as the user typed it
    String255 title;          // fileName after its last ':', '\' or '/'
    std::uint8_t language;    // syntax language id from the title's extension
    bool modified;            // the text differs from the file
    std::int32_t lineCount;   // lines of the text, from the last renumbering
    std::int16_t scrollColumn; // text columns hidden at the left of the view
    std::int16_t cursorRow;   // 0-based row within the text area (screen row - 1)
    EditWindow* next;         // next window of the window list
    LineHandle firstLine;     // first line of the window's line list
    LineHandle currentLine;   // the cursor line
    LineHandle topLine;       // the line on screen row 1
    std::int16_t cursorColumn; // 1-based column in the line; may be length + 1
    String255 lineBuffer;     // working copy of the cursor line
    bool bufferDirty;         // lineBuffer differs from the stored currentLine
    bool selecting;           // a selection is active
    std::int32_t anchorLine;  // 1-based line number where the selection began
    std::int16_t anchorColumn; // column where the selection began
    ScreenConfig* config;     // always the Editor's screenConfig
    std::uint16_t loadError;  // DOS code of the failed load of fileName, 0 when it loaded
    TextLoadNotes loadNotice; // what the load changed, until the load notice has shown it (then all 0)
    // The load cut lines and no save has written the text since: the next save
    // under fileName asks first, as it loses the lines' ends in that file.
    bool cutLinesUnsaved;
    UndoHistory history;      // the steps undo can take back, and those redo can apply again
    TextMode textMode;        // how the text's bytes are read, chosen when it is loaded
};


inline constexpr std::size_t ClipboardBytes = 32769;

struct Editor {
    bool insertMode;              // typing inserts (true) or overwrites
    EditWindow* currentWindow;    // the window commands work on; never null after start-up
    EditWindow* windowList;       // most recently opened window first
    String64 searchText;
    bool searchCaseSensitive;
    String64 replaceText;
    ScreenConfig screenConfig;
    std::int16_t helpTopic;       // index of the help topic shown last
    String64 statusMessage;       // a short notice shown in place of the status bar until the next key
    // Last, so that the fields every key reads share a page (and mostly a
    // cache line) ahead of its 32 KiB.
    std::array<std::uint8_t, ClipboardBytes> clipboard; // NUL-terminated, shared by all windows
};

// Sets every start value of the Editor: insert mode, no windows, an empty
// clipboard and search texts, the screen size read from the BIOS, the default
// colours, tabSize 8 and help topic 0. searchCaseSensitive keeps its zero.
void InitEditor(Editor& editor);
