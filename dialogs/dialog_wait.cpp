/*
 * Wraps ReadKey for dialogs: a change of the screen size redraws what lies under the dialog in the
 * ShadowScreen and comes back as ScreenSizeKeyWord, leaving the flush to the caller.
 */
#include "dialogs/dialog_wait.h"

#include "console/keyboard.h"
#include "console/mouse_clicks.h"
#include "console/text_screen.h"

namespace {

ScreenPainter painter = nullptr;
StatusRowText keptText{nullptr, nullptr};

void RepaintUnderDialog()
{
    if (painter) painter();
    else if (!ShadowFitsScreen()) ResizeScreen();
    // Drawn last, because ResizeScreen clears row 0 as well.
    if (keptText.draw) keptText.draw(keptText.context);
}

} // namespace

void SetScreenPainter(ScreenPainter routine) { painter = routine; }

void KeepStatusRowText(const StatusRowText& text) { keptText = text; }

void ForgetStatusRowText() { keptText = {nullptr, nullptr}; }

std::uint16_t ReadDialogKeyOrMouse()
{
    // FlushKeys may have dropped the size change's key word, so the sizes are compared before
    // ReadKey can block.
    if (ShadowFitsScreen()) {
        std::uint16_t keyWord = ReadKey();
        if (keyWord != ScreenSizeKeyWord) return keyWord;
    }
    RepaintUnderDialog();
    return ScreenSizeKeyWord;
}

// Prompts and messages take no mouse input: its events are read and forgotten.
std::uint16_t ReadDialogKey()
{
    for (;;) {
        std::uint16_t keyWord = ReadDialogKeyOrMouse();
        if (keyWord != MouseKeyWord) return keyWord;
        DiscardMouseEvents();
    }
}
