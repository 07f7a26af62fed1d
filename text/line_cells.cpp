#include "text/line_cells.h"

#include "text/utf8.h"

#include <algorithm>
#include <cstring>

namespace {

std::size_t OffsetOf(std::string_view line, int column)
{
    return static_cast<std::size_t>(std::clamp<int>(column - 1, 0, static_cast<int>(line.size())));
}

int ColumnOf(std::size_t offset) { return static_cast<int>(offset) + 1; }

// Each byte is one character of one cell: every byte of a code page 437 line,
// and every byte of a UTF-8 line of ASCII alone, the common case that then
// costs one scan instead of a decoding.
bool OneCellPerByte(TextMode mode, std::string_view line)
{
    return mode == TextMode::Cp437 || AsciiEnd(line, 0) == line.size();
}

// What one walk from the start of a UTF-8 line to a column finds.
struct ColumnFacts {
    int cell;       // CellOfColumn
    int characters; // CharactersBefore
    ColumnPlace place;
};

ColumnFacts WalkToColumn(std::string_view line, int column)
{
    const std::size_t end = OffsetOf(line, column);
    std::size_t at = 0;
    int cells = 0, steps = 0;
    Utf8Step step{};
    while (at < line.size()) {
        step = StepAt(line, at);
        if (step.next > end) break;
        cells += step.cells;
        ++steps;
        at = step.next;
    }
    // at: the start of the step that holds end, or the line's end.
    const ColumnPlace place = at < line.size() ? ColumnPlace{ColumnOf(at), cells, step.cells}
                                               : ColumnPlace{ColumnOf(line.size()), cells, 0};
    if (at < end) { // end falls inside that step: it counts as before the column
        cells += step.cells;
        ++steps;
    }
    const int beyond = std::max(column - 1 - static_cast<int>(line.size()), 0);
    return {cells + beyond, steps + beyond, place};
}

// The facts of the last line and column walked to: drawing a key's result asks
// about the same line and cursor column several times (the view's scroll, the
// cursor's cell, the status bar's column), and each walk would decode the line
// up to the cursor again.
struct LastWalk {
    char text[256];
    std::size_t length = 0;
    int column = 0; // 0: none yet
    ColumnFacts facts{};
};

const ColumnFacts& FactsOfColumn(std::string_view line, int column)
{
    static LastWalk last;
    if (column == last.column && line.size() == last.length && std::memcmp(line.data(), last.text, line.size()) == 0)
        return last.facts;
    last.facts = WalkToColumn(line, column);
    const bool kept = line.size() <= sizeof last.text; // a longer text is walked each time
    last.length = kept ? line.size() : 0;
    last.column = kept ? column : 0;
    if (kept) std::memcpy(last.text, line.data(), line.size());
    return last.facts;
}

} // namespace

int CellOfColumn(TextMode mode, std::string_view line, int column)
{
    if (OneCellPerByte(mode, line)) return column - 1;
    return FactsOfColumn(line, column).cell;
}

int ColumnOfCell(TextMode mode, std::string_view line, int cell)
{
    if (OneCellPerByte(mode, line)) return std::clamp(cell + 1, 1, static_cast<int>(line.size()) + 1);
    int cells = 0;
    std::size_t at = 0;
    // A step of no cells (a mark with no letter before it, at the line start)
    // shares its cell with the next step: the cursor stops before both.
    while (at < line.size() && cells < cell) {
        const Utf8Step step = StepAt(line, at);
        cells += step.cells;
        if (cells > cell) break;
        at = step.next;
    }
    return ColumnOf(at);
}

int NextColumn(TextMode mode, std::string_view line, int column)
{
    if (OneCellPerByte(mode, line)) return std::min(column + 1, static_cast<int>(line.size()) + 1);
    return ColumnOf(NextCharacterStart(line, OffsetOf(line, column)));
}

int PreviousColumn(TextMode mode, std::string_view line, int column)
{
    if (OneCellPerByte(mode, line)) return std::max(column - 1, 1);
    return ColumnOf(PreviousCharacterStart(line, OffsetOf(line, column)));
}

int CharactersBefore(TextMode mode, std::string_view line, int column)
{
    if (OneCellPerByte(mode, line)) return column - 1;
    return FactsOfColumn(line, column).characters;
}

int CharacterColumnAt(TextMode mode, std::string_view line, int column)
{
    const std::size_t offset = OffsetOf(line, column);
    if (OneCellPerByte(mode, line)) return ColumnOf(offset);
    std::size_t start = 0;
    for (std::size_t at = 0; at <= offset && at < line.size(); at = NextCharacterStart(line, at)) start = at;
    return ColumnOf(offset == line.size() ? offset : start);
}

std::size_t LengthWithin(TextMode mode, std::string_view text, std::size_t limit)
{
    if (text.size() <= limit) return text.size();
    if (mode == TextMode::Cp437) return limit;
    return static_cast<std::size_t>(CharacterColumnAt(mode, text, static_cast<int>(limit) + 1) - 1);
}

ColumnPlace PlaceOfColumn(TextMode mode, std::string_view line, int column)
{
    const std::size_t offset = OffsetOf(line, column);
    if (OneCellPerByte(mode, line)) {
        const bool inside = mode == TextMode::Cp437 || offset < line.size();
        return {ColumnOf(offset), static_cast<int>(offset), inside ? 1 : 0};
    }
    return FactsOfColumn(line, column).place;
}
