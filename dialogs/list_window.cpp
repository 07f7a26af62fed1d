#include "dialogs/list_window.h"

#include "console/keyboard.h"
#include "console/mouse_clicks.h"
#include "console/text_screen.h"
#include "dialogs/dialog_wait.h"
#include "dialogs/prompts.h"
#include "text/short_string.h"
#include "text/shown_names.h"
#include "text/string_utils.h"

#include <algorithm>

namespace {

constexpr std::uint8_t ScanUp = ScanCodeOf(KeyUp);
constexpr std::uint8_t ScanDown = ScanCodeOf(KeyDown);
constexpr std::uint8_t ScanHome = ScanCodeOf(KeyHome);
constexpr std::uint8_t ScanEnd = ScanCodeOf(KeyEnd);
constexpr std::uint8_t ScanPageUp = ScanCodeOf(KeyPageUp);
constexpr std::uint8_t ScanPageDown = ScanCodeOf(KeyPageDown);

constexpr std::uint8_t LineFeed = 10;
constexpr std::uint8_t CarriageReturn = 13;

// The index of the last row: the number of LF characters.
std::int16_t LastRowIndex(const std::uint8_t* items)
{
    std::int16_t count = 0;
    for (const std::uint8_t* p = items; *p != 0; ++p)
        if (*p == LineFeed) ++count;
    return count;
}

// Reads one row from p (up to its LF or the closing NUL) without CR, at most 255
// characters; p moves to the start of the next row, or becomes null after the last.
String255 TakeRow(const std::uint8_t*& p)
{
    String255 row;
    for (; *p != 0 && *p != LineFeed; ++p)
        if (*p != CarriageReturn) row.Append(static_cast<char>(*p));
    p = *p == LineFeed ? p + 1 : nullptr;
    return row;
}

struct ListArea {
    int x, y;          // top-left cell of the inner area
    int width, height; // W and H: the inner size
    std::uint8_t colour, selectedColour;
    ListRows rows;
};

// One row of the list in its colour across the area.
void DrawRow(const ListArea& area, int y, std::uint8_t colour, std::string_view row)
{
    if (area.rows == ListRows::Glyphs || !NamesShowAsCharacters()) {
        WriteText(area.x, y, colour, PadRightTo(row, area.width));
        return;
    }
    FillCells(area.x, y, colour, ' ', area.width);
    WriteName(area.x, y, colour, row, area.width);
}

// Draws the page that holds the selected row; rows before it are skipped.
void DrawPage(const ListArea& area, const std::uint8_t* items, std::int16_t selected)
{
    if (area.width < 1 || area.height < 1) return;
    for (int row = 0; row < area.height; ++row) FillCells(area.x, area.y + row, area.colour, ' ', area.width);
    int pageStart = (selected / area.height) * area.height;
    const std::uint8_t* p = items;
    for (int index = 0; p != nullptr && index < pageStart + area.height; ++index) {
        String255 row = TakeRow(p);
        if (index < pageStart) continue;
        std::uint8_t colour = index == selected ? area.selectedColour : area.colour;
        DrawRow(area, area.y + index - pageStart, colour, row.View());
    }
}

// The new selected index for a movement key; -1 when the key is not one.
int MovedSelection(std::uint8_t scanCode, std::int16_t selected, std::int16_t last, int pageHeight)
{
    switch (scanCode) {
    case ScanUp: return selected > 0 ? selected - 1 : 0;
    case ScanDown: return selected < last ? selected + 1 : last;
    case ScanHome: return 0;
    case ScanEnd: return last;
    case ScanPageUp: return selected < pageHeight ? 0 : selected - pageHeight;
    case ScanPageDown: return last - pageHeight > selected ? selected + pageHeight : last;
    default: return -1;
    }
}

constexpr int WheelRows = 3;

// The cell lies on the frame or inside it.
bool InFrame(const ListArea& area, MouseCell cell)
{
    return cell.column >= area.x - 1 && cell.column <= area.x + area.width && cell.row >= area.y - 1 &&
           cell.row <= area.y + area.height;
}

// The selection after what the mouse did: a click on a row selects it, and a
// double click also chooses it, as Enter does; the wheel moves the selection
// by 3 rows a step. Clicks off the rows do nothing.
std::int16_t MouseSelection(const ListArea& area, const ListMouseInput& input, std::int16_t selected, std::int16_t last,
                            bool& chosen)
{
    static ClickMemory memory;
    int moved = std::clamp(selected + input.wheel * WheelRows, 0, static_cast<int>(last));
    if (!input.pressed) return static_cast<std::int16_t>(moved);
    MouseCell cell = input.press;
    bool inside = cell.column >= area.x && cell.column < area.x + area.width && cell.row >= area.y &&
                  cell.row < area.y + area.height;
    int index = (moved / std::max(area.height, 1)) * area.height + cell.row - area.y;
    if (!inside || index > last) {
        memory = {};
        return static_cast<std::int16_t>(moved);
    }
    chosen = IsDoubleClick(memory, cell);
    return static_cast<std::int16_t>(index);
}

// The frame cut to the screen: whole, or not drawn at all when not even its
// corners and one inner cell fit.
ListArea FittedArea(int x, int y, int width, int height, std::uint8_t colour, std::uint8_t selectedColour,
                    ListRows rows)
{
    width = std::min(width, ScreenColumns() - x);
    height = std::min(height, ScreenRows() - y);
    if (width < 3 || height < 3) return {x + 1, y + 1, 0, 0, colour, selectedColour, rows};
    DrawFrame(x, y, width, height, colour);
    return {x + 1, y + 1, width - 2, height - 2, colour, selectedColour, rows};
}

// The list's key loop. With wheelBeside given, the wheel turned outside the
// frame ends the list with MouseKeyWord and its steps stored there; without
// it the wheel moves the selection wherever the pointer is.
std::uint16_t RunList(int x, int y, int width, int height, std::uint8_t colour, std::uint8_t selectedColour,
                      const std::uint8_t* items, std::int16_t& selected, int* wheelBeside, ListRows rows)
{
    HideCursor();
    PushShadow();
    ListArea area = FittedArea(x, y, width, height, colour, selectedColour, rows);
    std::int16_t last = LastRowIndex(items);
    std::uint16_t keyWord = 0;
    for (;;) {
        DrawPage(area, items, selected);
        FlushScreen();
        FlushKeys();
        keyWord = ReadDialogKeyOrMouse();
        if (keyWord == MouseKeyWord) {
            ListMouseInput input = TakeListMouseInput();
            int beside = wheelBeside && !InFrame(area, input.pointer) ? input.wheel : 0;
            if (beside != 0) input.wheel = 0;
            bool chosen = false;
            selected = MouseSelection(area, input, selected, last, chosen);
            if (chosen) {
                keyWord = KeyEnter;
                break;
            }
            if (beside == 0) continue;
            *wheelBeside = beside;
            break;
        }
        if (keyWord == ScreenSizeKeyWord) {
            // The picture saved under the list has the old size; the caller
            // shows the list again over the one drawn anew.
            DropShadow();
            return keyWord;
        }
        if (ShiftHeld() || CtrlHeld() || AltHeld()) break;
        int moved = MovedSelection(ScanCodeOf(keyWord), selected, last, std::max(area.height, 1));
        if (moved < 0) break;
        selected = static_cast<std::int16_t>(moved);
    }
    PopShadow();
    return keyWord;
}

} // namespace

std::uint16_t ListWindow(int x, int y, int width, int height, std::uint8_t colour, std::uint8_t selectedColour,
                         const std::uint8_t* items, std::int16_t& selected, ListRows rows)
{
    return RunList(x, y, width, height, colour, selectedColour, items, selected, nullptr, rows);
}

std::uint16_t ListWindowBeside(int x, int y, int width, int height, std::uint8_t colour, std::uint8_t selectedColour,
                               const std::uint8_t* items, std::int16_t& selected, int& wheelBeside)
{
    wheelBeside = 0;
    return RunList(x, y, width, height, colour, selectedColour, items, selected, &wheelBeside, ListRows::Glyphs);
}
