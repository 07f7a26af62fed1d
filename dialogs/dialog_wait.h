// How every dialog waits for a key. The terminal may change size while a
// dialog is open: the dialog's wait then has the screen laid out for the new
// size and drawn again under the dialog, and the dialog draws itself over it.
#pragma once

#include <cstdint>

// Takes over the screen size the BIOS reports and draws the program's own
// picture, the one under every dialog, into the ShadowScreen without showing
// it. Set once by the program; without one only the ShadowScreen is resized.
using ScreenPainter = void (*)();
void SetScreenPainter(ScreenPainter painter);

// A question or notice on the status row, drawn by a routine for the screen's
// current width, so that it can be drawn again at a new size.
struct StatusRowText {
    void (*draw)(const void* context); // writes row 0 of the ShadowScreen, no flush
    const void* context;
};
// The status row's text that a waiting prompt draws again after a change of
// the screen size, until ForgetStatusRowText. The context must live as long.
void KeepStatusRowText(const StatusRowText& text);
void ForgetStatusRowText();

// Waits for one key (ReadKey). After a change of the screen size, whether its
// key word came or was dropped with the type-ahead, the screen is drawn again
// under the dialog (the painter, then the kept status-row text) and the word
// of the change is returned: the dialog then draws itself and shows the screen.
// The mouse driver's event word is passed over (what the mouse did forgotten).
std::uint16_t ReadDialogKey();
// As ReadDialogKey, but the mouse driver's event word comes back too, for a
// dialog that reads the mouse itself.
std::uint16_t ReadDialogKeyOrMouse();
