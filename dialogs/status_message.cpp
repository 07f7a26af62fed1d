/*
 * Puts a text on the status row and registers its draw routine, so that a waiting prompt can
 * repeat it at another width.
 */
#include "dialogs/status_message.h"

#include "console/keyboard.h"
#include "console/text_screen.h"

namespace {

void DrawMarkedStatusText(const void* context)
{
    const auto& marked = *static_cast<const MarkedStatusText*>(context);
    ClearToRowEnd(0, 0, marked.colour);
    WriteMarkedText(0, 0, marked.colour, marked.highlight, FitMarkedText(marked.text, ScreenColumns()));
}

} // namespace

// Only the address of marked is kept, so it must outlive the wait, until ForgetStatusRowText.
StatusRowText StatusRowTextOf(const MarkedStatusText& marked) { return {DrawMarkedStatusText, &marked}; }

void ShowOnStatusRow(const StatusRowText& text)
{
    text.draw(text.context);
    FlushScreen();
    KeepStatusRowText(text);
}

void ShowNotice(const StatusRowText& text)
{
    ShowOnStatusRow(text);
    FlushKeys();
    while (ReadDialogKey() == ScreenSizeKeyWord) FlushScreen();
    ForgetStatusRowText();
}
