#include "console/keyboard.h"

#include "platform/bios.h"

std::uint16_t ReadKey() { return BiosReadKey(); }

bool KeyPressed() { return BiosKeyWaiting(); }

bool ShiftHeld() { return (PeekBiosByte(BiosKeyboardFlags) & (FlagLeftShift | FlagRightShift)) != 0; }

bool CtrlHeld() { return (PeekBiosByte(BiosKeyboardFlags) & FlagCtrl) != 0; }

bool AltHeld() { return (PeekBiosByte(BiosKeyboardFlags) & FlagAlt) != 0; }

void FlushKeys()
{
    while (KeyPressed()) ReadKey();
}
