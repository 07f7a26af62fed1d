#include "dialogs/input_line.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "platform/paste.h"
#include "text/string_utils.h"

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

void DrawField(int x, int y, std::uint8_t colour, const String255& text, int width)
{
    std::string_view shown = ShownPart(text, width);
    SetCursorPos(x + static_cast<int>(shown.size()), y);
    WriteText(x, y, colour, PadRightTo(shown, width));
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
        std::uint16_t keyWord = ReadKey();
        if (keyWord == KeyBackspace) {
            text.Delete(text.Length(), 1);
        } else if (keyWord == PasteKeyWord) {
            // A terminal paste is typed into the field: its line ends and other
            // control characters are left out, as they are when typed.
            for (char c : TakePastedText())
                if (static_cast<unsigned char>(c) >= 32 && text.Length() < maxLength) text.Append(c);
        } else if (CharacterOf(keyWord) >= 32) {
            if (text.Length() < maxLength) text.Append(static_cast<char>(CharacterOf(keyWord)));
        } else if (EndsInput(keyWord)) {
            SetCursorShape(savedStart, savedEnd);
            return keyWord;
        }
    }
}
