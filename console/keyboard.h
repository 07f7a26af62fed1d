// Keyboard access through the BIOS keyboard service and the keyboard flag byte.
// A key word has the scan code in its high byte and the character in its low byte.
#pragma once

#include "platform/key_words.h"

#include <cstdint>

std::uint16_t ReadKey();  // waits for a key and takes it out of the buffer
bool KeyPressed();        // a key is waiting; it stays in the buffer
// The character of the key ReadKey gave last when that was KeyBeyondCp437 (a
// character code page 437 lacks), 0 for every other key.
std::uint32_t KeyCodePoint();
// The Unicode character a key types as UTF-8 text: the code point that came
// with KeyBeyondCp437, else the key word's code page 437 character as Unicode
// (82h is é); 0 for a key without a printable character.
std::uint32_t TypedCodePoint(std::uint16_t keyWord, std::uint32_t codePoint);
bool ShiftHeld();         // either Shift key, as the flag byte shows it now
bool CtrlHeld();
bool AltHeld();
void FlushKeys();         // drops every key already waiting
// Drops the keys already waiting and waits for one key, passing over the word
// a change of the screen size stores: for the waits that any key ends.
std::uint16_t WaitForAnyKey();

// ReadKey gives ScreenSizeKeyWord after the screen has changed size.
