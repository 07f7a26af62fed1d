// Questions and notices on the status row (row 0), drawn so that a change of
// the screen size while they wait draws them again for the new width.
#pragma once

#include "dialogs/dialog_wait.h"

#include <cstdint>
#include <string_view>

// A marked text (each "~" switches between the two colours and takes no cell)
// on the status row cleared in the first colour, cut to the row.
struct MarkedStatusText {
    std::uint8_t colour, highlight;
    std::string_view text;
};
StatusRowText StatusRowTextOf(const MarkedStatusText& marked);

// Draws text, shows the screen and keeps the text for the next AskYesNo,
// AskYesNoCancel or ShowNotice, which draw it again after a change of the
// screen size and forget it when they return.
void ShowOnStatusRow(const StatusRowText& text);
// Shows text and waits for any key; the keys already waiting are dropped first
// and the key that ends the wait is consumed.
void ShowNotice(const StatusRowText& text);
