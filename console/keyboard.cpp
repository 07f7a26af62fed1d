/*
 * Reads keys from the BIOS queue, where paste, mouse and screen-size words arrive among the typed
 * ones, and turns key words into code points.
 */
#include "console/keyboard.h"

#include "console/mouse_clicks.h"

#include "platform/bios.h"
#include "platform/cp437.h"
#include "platform/paste.h"

std::uint16_t ReadKey() { return BiosReadKey(); }

bool KeyPressed() { return BiosKeyWaiting(); }

std::uint32_t KeyCodePoint() { return BiosReadKeyCodePoint(); }

std::uint32_t TypedCodePoint(std::uint16_t keyWord, std::uint32_t codePoint)
{
    const unsigned char c = CharacterOf(keyWord);
    if (keyWord == KeyBeyondCp437) return codePoint;
    if (c < 32) return 0;
    // 7Fh and up go through the table: 82h gives U+00E9, while 41h stays 41h.
    return c < 0x7F ? c : Cp437ToUnicode(c);
}

bool ShiftHeld() { return (PeekBiosByte(BiosKeyboardFlags) & (FlagLeftShift | FlagRightShift)) != 0; }

bool CtrlHeld() { return (PeekBiosByte(BiosKeyboardFlags) & FlagCtrl) != 0; }

bool AltHeld() { return (PeekBiosByte(BiosKeyboardFlags) & FlagAlt) != 0; }

void FlushKeys()
{
    // A dropped paste takes its text with it, so a later paste gets its own.
    while (KeyPressed())
        if (ReadKey() == PasteKeyWord) TakePastedText();
}

std::uint16_t WaitForAnyKey()
{
    // Keys already waiting must not end the wait.
    FlushKeys();
    std::uint16_t key;
    for (;;) {
        key = ReadKey();
        // The events behind a mouse word are held apart from the keys, so they are dropped with
        // it.
        if (key == MouseKeyWord) DiscardMouseEvents();
        else if (key != ScreenSizeKeyWord) return key;
    }
}
