// The key words that the standard BIOS keyboard service (interrupt 16h, function
// 00h) reports for the keys of a US keyboard, one row per key with a column per
// modifier state. The BIOS picks one column per keystroke by priority
// Alt > Ctrl > Shift; a 0 cell is a combination the service does not report,
// and such a keystroke is dropped.
#pragma once

#include <cstdint>

struct KeyWordRow {
    std::uint16_t plain, shift, ctrl, alt;
};

// Modifiers as a terminal reports them for one key.
struct KeyModifiers {
    bool shift = false, alt = false, ctrl = false;
};

enum class NamedKey : std::uint8_t {
    Escape, Enter, Backspace, Tab, Space,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete, Begin,
    // The numeric keypad with Num Lock on (only kitty tells these apart).
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadDecimal, KeypadDivide, KeypadMultiply, KeypadSubtract, KeypadAdd, KeypadEnter,
    Count
};

const KeyWordRow& KeyWordsOf(NamedKey key);
// The row of a printable ASCII character's key (0x20..0x7E), and whether the
// character is the key's shifted one ('A', '!'). Null for other characters.
const KeyWordRow* KeyWordsOfCharacter(char32_t character, bool& shifted);

// The word for a character without a key of its own on the US keyboard,
// typed as text: its code page 437 code with scan code 00h, the form the BIOS
// gives for a character entered with Alt and the keypad, or KeyBeyondCp437
// when code page 437 lacks it (its code point then goes with it into the
// keyboard buffer). 0 for C0 and C1 controls and for what is no character.
std::uint16_t OtherCharacterKeyWord(char32_t character);

// The word the BIOS reports for the row under these modifiers; 0 when none.
std::uint16_t ChooseKeyWord(const KeyWordRow& row, KeyModifiers modifiers);
// The flag byte bits (left Shift, Ctrl, Alt) for the modifiers.
std::uint8_t FlagBitsOf(KeyModifiers modifiers);
