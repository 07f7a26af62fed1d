/*
 * Measures, shortens and writes file names in screen cells, choosing on each call between UTF-8
 * characters and one cell per byte by the console's current text mode.
 */
#include "text/shown_names.h"

#include "console/text_screen.h"
#include "console/utf8_text.h"
#include "text/line_cells.h"
#include "text/text_mode.h"

#include <algorithm>

namespace {

int EndColumn(std::string_view name) { return static_cast<int>(name.size()) + 1; }

} // namespace

bool NamesShowAsCharacters() { return ConsoleTextMode() == TextMode::Utf8; }

int NameCells(std::string_view name)
{
    if (!NamesShowAsCharacters()) return static_cast<int>(name.size());
    return CellOfColumn(TextMode::Utf8, name, EndColumn(name));
}

std::size_t NameTailStart(std::string_view name, int cells)
{
    const int total = NameCells(name);
    if (total <= cells) return 0;
    // Here total exceeds cells, so the subtraction cannot wrap: 10 bytes in 4 cells start at 6,
    // and negative cells give an empty tail.
    if (!NamesShowAsCharacters()) return name.size() - static_cast<std::size_t>(std::max(cells, 0));
    // The first character whose cells end no more than cells before the end.
    int column = 1;
    // Steps by whole characters, so the tail may take fewer cells than allowed; the end test stops
    // the walk when cells is negative.
    while (column < EndColumn(name) && total - CellOfColumn(TextMode::Utf8, name, column) > cells)
        column = NextColumn(TextMode::Utf8, name, column);
    return static_cast<std::size_t>(column - 1);
}

int WriteName(int x, int y, std::uint8_t colour, std::string_view name, int cells)
{
    // Without this a negative count would turn into a huge size_t below and let the whole name
    // through.
    cells = std::max(cells, 0);
    if (NamesShowAsCharacters()) return WriteUtf8Text(x, y, colour, InvalidByteColour, name, 0, cells);
    const std::string_view shown = name.substr(0, std::min(name.size(), static_cast<std::size_t>(cells)));
    WriteText(x, y, colour, shown);
    return static_cast<int>(shown.size());
}
