#include "shell/key_bindings.h"

#include "editing/clipboard.h"
#include "editing/clipboard_files.h"
#include "editing/goto_line.h"
#include "editing/mouse.h"
#include "editing/movement_commands.h"
#include "editing/paste_text.h"
#include "editing/search.h"
#include "editing/selection.h"
#include "editing/text_entry.h"
#include "editing/text_mode_switch.h"
#include "editing/undo.h"
#include "help/help_viewer.h"
#include "platform/heap.h"
#include "platform/key_words.h"
#include "platform/mouse.h"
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
    {KeyEsc, 0, 0, 0, 0, CmdQuit},                     // Esc
    {KeyShiftF2, 0, 1, 0, 0, CmdSaveAs},               // Shift+F2
    {KeyF1, 0, 0, 0, 0, CmdHelp},                      // F1
    {KeyF2, 0, 0, 0, 0, CmdSave},                      // F2
    {KeyF3, 0, 0, 0, 0, CmdLoadFile},                  // F3
    {KeyF6, 0, 0, 0, 0, CmdNextWindow},                // F6
    {KeyAltF6, 0, 0, 1, 0, CmdWindowList},             // Alt+F6
    {KeyAltF2, 0, 0, 1, 0, CmdSaveClipboard},          // Alt+F2
    {KeyAltF3, 0, 0, 1, 0, CmdLoadClipboard},          // Alt+F3
    {KeyCtrlLeft, 1, 0, 0, 1, CmdWordLeft},            // Ctrl+Left
    {KeyCtrlRight, 1, 0, 0, 1, CmdWordRight},          // Ctrl+Right
    {KeyCtrlLeft, 1, 1, 0, 0, CmdSelectWordLeft},      // Ctrl+Shift+Left
    {KeyCtrlRight, 1, 1, 0, 0, CmdSelectWordRight},    // Ctrl+Shift+Right
    {KeyTab, 0, 0, 0, 0, CmdTab},                      // Tab
    {KeyShiftTab, 0, 1, 0, 0, CmdShiftTab},            // Shift+Tab
    {KeyUp, 0, 1, 0, 0, CmdSelectUp},                  // Shift+Up
    {KeyDown, 0, 1, 0, 0, CmdSelectDown},              // Shift+Down
    {KeyLeft, 0, 1, 0, 0, CmdSelectLeft},              // Shift+Left
    {KeyRight, 0, 1, 0, 0, CmdSelectRight},            // Shift+Right
    {KeyShiftPageUp, 0, 1, 0, 0, CmdSelectPageUp},     // Shift+PgUp
    {KeyShiftPageDown, 0, 1, 0, 0, CmdSelectPageDown}, // Shift+PgDn
    {KeyShiftHome, 0, 1, 0, 0, CmdSelectHome},         // Shift+Home
    {KeyShiftEnd, 0, 1, 0, 0, CmdSelectEnd},           // Shift+End
    {KeyUp, 0, 0, 0, 1, CmdUp},                        // Up
    {KeyDown, 0, 0, 0, 1, CmdDown},                    // Down
    {KeyLeft, 0, 0, 0, 1, CmdLeft},                    // Left
    {KeyRight, 0, 0, 0, 1, CmdRight},                  // Right
    {KeyPageUp, 0, 0, 0, 1, CmdPageUp},                // PgUp
    {KeyPageDown, 0, 0, 0, 1, CmdPageDown},            // PgDn
    {KeyHome, 0, 0, 0, 1, CmdHome},                    // Home
    {KeyEnd, 0, 0, 0, 1, CmdEnd},                      // End
    {KeyCtrlHome, 1, 0, 0, 1, CmdFileStart},           // Ctrl+Home
    {KeyCtrlEnd, 1, 0, 0, 1, CmdFileEnd},              // Ctrl+End
    {KeyDelete, 0, 0, 0, 0, CmdDelete},                // Del
    {KeyBackspace, 0, 0, 0, 0, CmdBackspace},          // Backspace
    {KeyEnter, 0, 0, 0, 0, CmdEnter},                  // Enter
    {KeyCtrlS, 1, 0, 0, 1, CmdSave},                   // Ctrl+S
    {KeyCtrlS, 1, 1, 0, 1, CmdSave},                   // Ctrl+Shift+S: save every modified window
    {KeyInsert, 0, 0, 0, 0, CmdToggleInsert},          // Ins
    {KeyAltF5, 0, 0, 1, 0, CmdUserScreen},             // Alt+F5
    {KeyCtrlX, 1, 0, 0, 0, CmdCut},                    // Ctrl+X
    {KeyCtrlC, 1, 0, 0, 0, CmdCopy},                   // Ctrl+C
    {KeyCtrlV, 1, 0, 0, 0, CmdPaste},                  // Ctrl+V
    {KeyCtrlY, 1, 0, 0, 0, CmdCutLine},                // Ctrl+Y
    {KeyCtrlU, 1, 0, 0, 0, CmdPaste},                  // Ctrl+U
    {KeyCtrlL, 1, 0, 0, 1, CmdGotoLine},               // Ctrl+L
    {KeyCtrlF, 1, 0, 0, 1, CmdFind},                   // Ctrl+F: case-insensitive
    {KeyCtrlF, 1, 1, 0, 1, CmdFind},                   // Ctrl+Shift+F: case-sensitive
    {KeyCtrlK, 1, 0, 0, 1, CmdFindAgain},              // Ctrl+K
    {KeyInsert, 0, 1, 0, 0, CmdPaste},                 // Shift+Ins
    {KeyDelete, 0, 1, 0, 0, CmdCut},                   // Shift+Del
}};

// Keys the editor gained later, registered after the table above so that its
// rows keep their places in the list.
constexpr std::array<BindingRow, 7> LaterBindings{{
    {KeyCtrlZ, 1, 0, 0, 0, CmdUndo},          // Ctrl+Z
    {KeyAltBackspace, 0, 0, 1, 0, CmdUndo},   // Alt+Backspace
    {KeyCtrlZ, 1, 1, 0, 0, CmdRedo},          // Ctrl+Shift+Z
    {KeyCtrlR, 1, 0, 0, 0, CmdRedo},          // Ctrl+R
    {MouseKeyWord, 0, 0, 0, 0, CmdMouse},     // the mouse driver's event word, with any modifiers
    {KeyAltM, 0, 0, 1, 0, CmdToggleMouse},    // Alt+M
    {KeyAltU, 0, 0, 1, 1, CmdSwitchTextMode}, // Alt+U: code page 437 or UTF-8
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
    // A mouse event is the mouse command's whatever the modifiers; it reads them itself.
    if (ScanCodeOf(event.key) == ScanCodeOf(MouseKeyWord)) return ScanCodeOf(binding.key) == ScanCodeOf(MouseKeyWord);
    return ScanCodeOf(event.key) == ScanCodeOf(binding.key) && event.shift == binding.shift &&
           event.alt == binding.alt && event.ctrl == binding.ctrl;
}

const KeyBinding* FindKeyBinding(const KeyEvent& event)
{
    for (const KeyBinding* binding = bindingList; binding; binding = binding->next)
        if (KeyMatches(event, *binding)) return binding;
    return nullptr;
}

void ClearKeyBindings() { bindingList = nullptr; }
