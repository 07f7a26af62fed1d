#include "dialogs/input_line.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "dialogs/dialog_wait.h"
#include "platform/paste.h"
#include "text/string_utils.h"

#include <algorithm>

namespace {

bool EndsInput(std::uint16_t keyWord)
{
    return keyWord == KeyEnter || keyWord == KeyEsc || keyWord == KeyTab || keyWord == KeyShiftTab;
}

// The end of the text, the last typed character included, always stays visible.
std::string_view ShownPart(const String255& text, int width)
{
    std::string_view all = text.View();
    if (width < 0) width = 0;
    if (all.size() <= static_cast<std::size_t>(width)) return all;
    return all.substr(all.size() - static_cast<std::size_t>(width));
}

// The field never runs past the end of its row: on a narrow screen it is cut
// to the cells left, still showing the end of the text, and the cursor stays
// on the screen.
void DrawField(int x, int y, std::uint8_t colour, const String255& text, int width)
{
    const int columns = ScreenColumns();
    width = std::min(width, columns - x);
    std::string_view shown = ShownPart(text, width);
    SetCursorPos(std::min(x + static_cast<int>(shown.size()), columns - 1), y);
    if (width > 0) WriteText(x, y, colour, PadRightTo(shown, width));
    FlushScreen();
}

} // namespace

std::uint16_t InputLine(int x, int y, std::uint8_t colour, String255& text, int width, int maxLength)
{
    FlushKeys();
    return ResumeInputLine(x, y, colour, text, width, maxLength);
}

std::uint16_t ResumeInputLine(int x, int y, std::uint8_t colour, String255& text, int width, int maxLength)
{
    std::uint8_t savedStart = CursorStartLine();
    std::uint8_t savedEnd = CursorEndLine();
    SetCursorShape(startupCursorStart, startupCursorEnd);
    for (;;) {
        DrawField(x, y, colour, text, width);
        std::uint16_t keyWord = ReadDialogKey();
        if (keyWord == KeyBackspace) {
            text.Delete(text.Length(), 1);
        } else if (keyWord == PasteKeyWord) {
            // A terminal paste is typed into the field: its line ends and other
            // control characters are left out, as they are when typed.
            for (char c : TakePastedText())
                if (static_cast<unsigned char>(c) >= 32 && text.Length() < maxLength) text.Append(c);
        } else if (CharacterOf(keyWord) >= 32) {
            if (text.Length() < maxLength) text.Append(static_cast<char>(CharacterOf(keyWord)));
        } else if (EndsInput(keyWord) || keyWord == ScreenSizeKeyWord) {
            SetCursorShape(savedStart, savedEnd);
            return keyWord;
        }
    }
}
