#include "shell/key_bindings.h"

#include "editing/clipboard.h"
#include "editing/clipboard_files.h"
#include "editing/goto_line.h"
#include "editing/movement_commands.h"
#include "editing/paste_text.h"
#include "editing/search.h"
#include "editing/selection.h"
#include "editing/text_entry.h"
#include "editing/undo.h"
#include "help/help_viewer.h"
#include "platform/heap.h"
#include "platform/paste.h"
#include "text/edit_windows.h"
#include "text/file_commands.h"
#include "text/window_list.h"

#include <array>

namespace {

KeyBinding* bindingList = nullptr;

struct BindingRow {
    std::uint16_t key;
    std::uint8_t ctrl, shift, alt, dropSelection;
    Command command;
};

// The editor's keys, registered in this order. No two rows share a scan code
// and all three flags, so the search order never decides between two matches.
constexpr std::array<BindingRow, 51> BindingTable{{
    {0x011B, 0, 0, 0, 0, CmdQuit},            // Esc
    {0x5500, 0, 1, 0, 0, CmdSaveAs},          // Shift+F2
    {0x3B00, 0, 0, 0, 0, CmdHelp},            // F1
    {0x3C00, 0, 0, 0, 0, CmdSave},            // F2
    {0x3D00, 0, 0, 0, 0, CmdLoadFile},        // F3
    {0x4000, 0, 0, 0, 0, CmdNextWindow},      // F6
    {0x6D00, 0, 0, 1, 0, CmdWindowList},      // Alt+F6
    {0x6900, 0, 0, 1, 0, CmdSaveClipboard},   // Alt+F2
    {0x6A00, 0, 0, 1, 0, CmdLoadClipboard},   // Alt+F3
    {0x7300, 1, 0, 0, 1, CmdWordLeft},        // Ctrl+Left
    {0x7400, 1, 0, 0, 1, CmdWordRight},       // Ctrl+Right
    {0x7300, 1, 1, 0, 0, CmdSelectWordLeft},  // Ctrl+Shift+Left
    {0x7400, 1, 1, 0, 0, CmdSelectWordRight}, // Ctrl+Shift+Right
    {0x0F09, 0, 0, 0, 0, CmdTab},             // Tab
    {0x0F00, 0, 1, 0, 0, CmdShiftTab},        // Shift+Tab
    {0x4800, 0, 1, 0, 0, CmdSelectUp},        // Shift+Up
    {0x5000, 0, 1, 0, 0, CmdSelectDown},      // Shift+Down
    {0x4B00, 0, 1, 0, 0, CmdSelectLeft},      // Shift+Left
    {0x4D00, 0, 1, 0, 0, CmdSelectRight},     // Shift+Right
    {0x4939, 0, 1, 0, 0, CmdSelectPageUp},    // Shift+PgUp
    {0x5133, 0, 1, 0, 0, CmdSelectPageDown},  // Shift+PgDn
    {0x4737, 0, 1, 0, 0, CmdSelectHome},      // Shift+Home
    {0x4F31, 0, 1, 0, 0, CmdSelectEnd},       // Shift+End
    {0x4800, 0, 0, 0, 1, CmdUp},              // Up
    {0x5000, 0, 0, 0, 1, CmdDown},            // Down
    {0x4B00, 0, 0, 0, 1, CmdLeft},            // Left
    {0x4D00, 0, 0, 0, 1, CmdRight},           // Right
    {0x4900, 0, 0, 0, 1, CmdPageUp},          // PgUp
    {0x5100, 0, 0, 0, 1, CmdPageDown},        // PgDn
    {0x4700, 0, 0, 0, 1, CmdHome},            // Home
    {0x4F00, 0, 0, 0, 1, CmdEnd},             // End
    {0x7700, 1, 0, 0, 1, CmdFileStart},       // Ctrl+Home
    {0x7500, 1, 0, 0, 1, CmdFileEnd},         // Ctrl+End
    {0x5300, 0, 0, 0, 0, CmdDelete},          // Del
    {0x0E08, 0, 0, 0, 0, CmdBackspace},       // Backspace
    {0x1C0D, 0, 0, 0, 0, CmdEnter},           // Enter
    {0x1F13, 1, 0, 0, 1, CmdSave},            // Ctrl+S
    {0x1F13, 1, 1, 0, 1, CmdSave},            // Ctrl+Shift+S: save every modified window
    {0x5200, 0, 0, 0, 0, CmdToggleInsert},    // Ins
    {0x6C00, 0, 0, 1, 0, CmdUserScreen},      // Alt+F5
    {0x2D18, 1, 0, 0, 0, CmdCut},             // Ctrl+X
    {0x2E03, 1, 0, 0, 0, CmdCopy},            // Ctrl+C
    {0x2F16, 1, 0, 0, 0, CmdPaste},           // Ctrl+V
    {0x1519, 1, 0, 0, 0, CmdCutLine},         // Ctrl+Y
    {0x1615, 1, 0, 0, 0, CmdPaste},           // Ctrl+U
    {0x260C, 1, 0, 0, 1, CmdGotoLine},        // Ctrl+L
    {0x2106, 1, 0, 0, 1, CmdFind},            // Ctrl+F: case-insensitive
    {0x2106, 1, 1, 0, 1, CmdFind},            // Ctrl+Shift+F: case-sensitive
    {0x250B, 1, 0, 0, 1, CmdFindAgain},       // Ctrl+K
    {0x5200, 0, 1, 0, 0, CmdPaste},           // Shift+Ins
    {0x5300, 0, 1, 0, 0, CmdCut},             // Shift+Del
}};

// Keys the editor gained later, registered after the table above so that its
// rows keep their places in the list.
constexpr std::array<BindingRow, 4> LaterBindings{{
    {0x2C1A, 1, 0, 0, 0, CmdUndo},            // Ctrl+Z
    {0x0E00, 0, 0, 1, 0, CmdUndo},            // Alt+Backspace
    {0x2C1A, 1, 1, 0, 0, CmdRedo},            // Ctrl+Shift+Z
    {0x1312, 1, 0, 0, 0, CmdRedo},            // Ctrl+R
}};

} // namespace

KeyBinding* KeyBindingList() { return bindingList; }

void BindKey(std::uint16_t key, std::uint8_t ctrl, std::uint8_t shift, std::uint8_t alt, std::uint8_t dropSelection,
             Command command)
{
    KeyBinding* binding = HeapNew<KeyBinding>();
    if (!binding) return;
    *binding = {key, ctrl, shift, alt, dropSelection, command, bindingList};
    bindingList = binding;
}

void RegisterKeyBindings()
{
    // A paste from the terminal arrives as a key of its own; registered first, it
    // is searched last and shares no scan code with the table.
    BindKey(PasteKeyWord, 0, 0, 0, 0, CmdPasteText);
    for (const BindingRow& row : BindingTable)
        BindKey(row.key, row.ctrl, row.shift, row.alt, row.dropSelection, row.command);
    for (const BindingRow& row : LaterBindings)
        BindKey(row.key, row.ctrl, row.shift, row.alt, row.dropSelection, row.command);
}

bool KeyMatches(const KeyEvent& event, const KeyBinding& binding)
{
    return (event.key >> 8) == (binding.key >> 8) && event.shift == binding.shift && event.alt == binding.alt &&
           event.ctrl == binding.ctrl;
}

const KeyBinding* FindKeyBinding(const KeyEvent& event)
{
    for (const KeyBinding* binding = bindingList; binding; binding = binding->next)
        if (KeyMatches(event, *binding)) return binding;
    return nullptr;
}

void ClearKeyBindings() { bindingList = nullptr; }
