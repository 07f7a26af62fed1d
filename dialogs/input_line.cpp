#include "dialogs/input_line.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "console/utf8_text.h"
#include "dialogs/dialog_wait.h"
#include "platform/paste.h"
#include "text/line_cells.h"
#include "text/string_utils.h"
#include "text/utf8.h"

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

// ---- UTF-8 text ----

// Bytes of the field's text that start no valid UTF-8 show in the field's
// colours swapped (without blinking), so nothing typed is hidden.
std::uint8_t InvalidByteColour(std::uint8_t colour)
{
    return static_cast<std::uint8_t>((colour >> 4) | (colour & 0x07) << 4);
}

int CellsOf(std::string_view text) { return CellOfColumn(TextMode::Utf8, text, static_cast<int>(text.size()) + 1); }

// As DrawField, in characters: the last cells of the text that fit.
void DrawUtf8Field(int x, int y, std::uint8_t colour, const String255& text, int width)
{
    const int columns = ScreenColumns();
    width = std::max(std::min(width, columns - x), 0);
    const int cells = CellsOf(text.View());
    const int firstCell = std::max(cells - width, 0);
    SetCursorPos(std::min(x + cells - firstCell, columns - 1), y);
    if (width > 0) {
        const int drawn = WriteUtf8Text(x, y, colour, InvalidByteColour(colour), text.View(), firstCell, width);
        FillCells(x + drawn, y, colour, ' ', width - drawn);
    }
    FlushScreen();
}

// Appends bytes when they fit in maxLength, else leaves text as it is.
bool AppendWhole(String255& text, std::string_view bytes, int maxLength)
{
    if (text.Length() + static_cast<int>(bytes.size()) > maxLength) return false;
    text.Append(bytes);
    return true;
}

// A terminal paste as the terminal sent it: its whole characters up to the
// first that does not fit, leaving out line ends and other control characters.
void AppendPastedUtf8(String255& text, std::string_view pasted, int maxLength)
{
    for (std::size_t at = 0, next = 0; at < pasted.size(); at = next) {
        next = NextCharacterStart(pasted, at);
        const auto lead = static_cast<unsigned char>(pasted[at]);
        if (lead < 32 || lead == 0x7F) next = at + 1;
        else if (!AppendWhole(text, pasted.substr(at, next - at), maxLength)) return;
    }
}

// One key in a UTF-8 field; false for a key that ends the input.
bool EditUtf8Field(String255& text, std::uint16_t keyWord, int maxLength)
{
    if (keyWord == KeyBackspace) {
        const std::size_t start = PreviousCharacterStart(text.View(), text.View().size());
        text.Delete(static_cast<int>(start) + 1, text.Length() - static_cast<int>(start));
    } else if (keyWord == PasteKeyWord) {
        AppendPastedUtf8(text, TakePaste().utf8, maxLength);
    } else if (std::uint32_t codePoint = TypedCodePoint(keyWord, KeyCodePoint())) {
        char bytes[4];
        AppendWhole(text, std::string_view(bytes, EncodeUtf8(codePoint, bytes)), maxLength);
    } else {
        return !EndsInput(keyWord) && keyWord != ScreenSizeKeyWord;
    }
    return true;
}

} // namespace

std::uint16_t InputLine(int x, int y, std::uint8_t colour, String255& text, int width, int maxLength, TextMode mode)
{
    FlushKeys();
    return ResumeInputLine(x, y, colour, text, width, maxLength, mode);
}

std::uint16_t ResumeInputLine(int x, int y, std::uint8_t colour, String255& text, int width, int maxLength,
                              TextMode mode)
{
    std::uint8_t savedStart = CursorStartLine();
    std::uint8_t savedEnd = CursorEndLine();
    SetCursorShape(startupCursorStart, startupCursorEnd);
    for (;;) {
        if (mode == TextMode::Utf8) {
            DrawUtf8Field(x, y, colour, text, width);
            std::uint16_t keyWord = ReadDialogKey();
            if (EditUtf8Field(text, keyWord, maxLength)) continue;
            SetCursorShape(savedStart, savedEnd);
            return keyWord;
        }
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
