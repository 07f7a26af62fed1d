// The key binding list: which command runs for a key. Only the scan code and the
// three modifier flags take part in matching, never the character, so the keypad
// digits with NumLock on move the cursor like the arrows.
#pragma once

#include "shell/commands.h"

#include <cstdint>

struct KeyBinding {
    std::uint16_t key; // as registered; only the scan code (high byte) is matched
    std::uint8_t ctrl, shift, alt;
    std::uint8_t dropSelection; // end an active selection after the command
    Command command;
    KeyBinding* next;
};

// The list head; the last registered binding comes first.
KeyBinding* KeyBindingList();
void BindKey(std::uint16_t key, std::uint8_t ctrl, std::uint8_t shift, std::uint8_t alt, std::uint8_t dropSelection,
             Command command);
// Registers the editor's bindings in table order (once, at start-up).
void RegisterKeyBindings();
bool KeyMatches(const KeyEvent& event, const KeyBinding& binding);
// The first binding of the list that matches, or null.
const KeyBinding* FindKeyBinding(const KeyEvent& event);
void ClearKeyBindings();
