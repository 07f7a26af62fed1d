#include "platform/terminal_output.h"

#include "platform/cp437.h"

#include <algorithm>
#include <cstring>
#include <array>
#include <string_view>
#include <vector>

namespace {

// The VGA text palette in PC order.
constexpr std::array<std::uint32_t, 16> VgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

constexpr int AnsiIndex(int pcColour) { return (pcColour & 8) | (pcColour & 1) << 2 | (pcColour & 2) | (pcColour & 4) >> 2; }

void AppendColour(std::string& out, int pcColour, bool background, TerminalColours colours)
{
    if (colours.trueColour) {
        std::uint32_t rgb = VgaPalette[static_cast<std::size_t>(pcColour)];
        out += background ? ";48;2;" : ";38;2;";
        out += std::to_string(rgb >> 16) + ';' + std::to_string(rgb >> 8 & 0xFF) + ';' + std::to_string(rgb & 0xFF);
        return;
    }
    int ansi = AnsiIndex(pcColour);
    int base = ansi < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
    out += ';' + std::to_string(base + (ansi & 7));
}

// The colour parameters of an attribute, each with a leading ';'.
std::string ColourParameters(std::uint8_t attribute, bool foreground, TerminalColours colours)
{
    std::string out;
    if (foreground) AppendColour(out, attribute & 0x0F, false, colours);
    else AppendColour(out, colours.blinking ? attribute >> 4 & 7 : attribute >> 4, true, colours);
    return out;
}

// Switches the terminal's colours from one attribute to another, sending only
// the colour that changes when the old one is known.
void AppendColourChange(std::string& out, int from, std::uint8_t to, TerminalColours colours)
{
    bool blinkChanges = colours.blinking && ((from ^ to) & 0x80);
    if (from < 0 || blinkChanges) {
        out += SgrForAttribute(to, colours);
        return;
    }
    std::string parameters;
    if ((from & 0x0F) != (to & 0x0F)) parameters += ColourParameters(to, true, colours);
    if ((from & 0xF0) != (to & 0xF0)) parameters += ColourParameters(to, false, colours);
    if (parameters.empty()) return;
    out += "\x1b[" + parameters.substr(1) + 'm';
}

// The shortest of the moves that put the cursor at (row, column), 0-based.
void AppendMove(std::string& out, TerminalPicture& picture, int row, int column)
{
    bool known = picture.cursorRow >= 0 && picture.cursorColumn >= 0;
    if (known && picture.cursorRow == row && picture.cursorColumn == column) return;
    std::string move;
    if (row == 0 && column == 0) move = "\x1b[H";
    else if (column == 0) move = "\x1b[" + std::to_string(row + 1) + 'H';
    else move = "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
    if (known && picture.cursorRow == row) {
        std::string across = column == 0 ? "\x1b[G" : "\x1b[" + std::to_string(column + 1) + 'G';
        if (across.size() < move.size()) move = across;
        int ahead = column - picture.cursorColumn;
        if (ahead > 0) {
            std::string forward = ahead == 1 ? "\x1b[C" : "\x1b[" + std::to_string(ahead) + 'C';
            if (forward.size() < move.size()) move = forward;
        }
    } else if (known && picture.cursorRow + 1 == row && column == 0) {
        move = "\x1b[E";
    }
    out += move;
    picture.cursorRow = row;
    picture.cursorColumn = column;
}

// Unchanged cells up to this many between two changed ones are sent again
// rather than jumping over them with a cursor move.
constexpr int GapToBridge = 4;

struct Run {
    int row, from, to; // cells from..to - 1 of the row
};

// One row of cells as character/attribute pairs.
using RowCells = std::basic_string_view<std::uint8_t>;

int ChangedCells(RowCells shown, RowCells wanted)
{
    int n = 0;
    for (std::size_t i = 0; i < wanted.size(); i += 2) n += shown[i] != wanted[i] || shown[i + 1] != wanted[i + 1];
    return n;
}

// The row as the terminal shows it after inserting (+1) or deleting (-1) one
// cell at column x; the cell that the terminal blanks is marked as differing.
std::vector<std::uint8_t> Shifted(RowCells shown, RowCells wanted, int x, int by)
{
    std::vector<std::uint8_t> row(shown.begin(), shown.end());
    std::size_t at = 2 * static_cast<std::size_t>(x), end = row.size();
    std::size_t blank;
    if (by > 0) {
        std::copy_backward(row.begin() + at, row.end() - 2, row.end());
        blank = at;
    } else {
        std::copy(row.begin() + at + 2, row.end(), row.begin() + at);
        blank = end - 2;
    }
    row[blank] = static_cast<std::uint8_t>(wanted[blank] ^ 1);
    return row;
}

// Moving the cursor past the top or bottom of the text moves every row below
// the status bar by one: the terminal scrolls that region itself (DECSTBM with
// SU or SD) when that leaves fewer rows to send. The row it brings in blank is
// marked as differing; resetting the region leaves the cursor at the top left.
void AppendRegionScroll(TerminalPicture& picture, const std::uint8_t* cells, int columns, int rows, std::string& out)
{
    constexpr int Top = 1; // row 0 is the status bar
    if (rows - Top < 3) return;
    std::size_t rowBytes = 2 * static_cast<std::size_t>(columns);
    auto same = [&](int shownRow, int wantedRow) {
        return std::memcmp(picture.cells.data() + shownRow * rowBytes, cells + wantedRow * rowBytes, rowBytes) == 0;
    };
    int unchanged = 0, up = 0, down = 0;
    for (int y = Top; y < rows; ++y) {
        unchanged += same(y, y);
        if (y + 1 < rows) up += same(y + 1, y);
        if (y > Top) down += same(y - 1, y);
    }
    int by = up > down ? 1 : -1;
    if (std::max(up, down) <= unchanged + 2) return;
    out += "\x1b[" + std::to_string(Top + 1) + ';' + std::to_string(rows) + 'r';
    out += by > 0 ? "\x1b[S" : "\x1b[T";
    out += "\x1b[r"; // the whole screen scrolls again; this puts the cursor home
    std::uint8_t* region = picture.cells.data() + Top * rowBytes;
    std::size_t regionBytes = (rows - Top) * rowBytes;
    std::uint8_t* blank;
    if (by > 0) {
        std::memmove(region, region + rowBytes, regionBytes - rowBytes);
        blank = region + regionBytes - rowBytes;
    } else {
        std::memmove(region + rowBytes, region, regionBytes - rowBytes);
        blank = region;
    }
    // The terminal fills the new row with blanks in its current colours: send it.
    const std::uint8_t* wanted = cells + (blank - picture.cells.data());
    for (std::size_t i = 0; i < rowBytes; ++i) blank[i] = static_cast<std::uint8_t>(wanted[i] ^ 1);
    picture.cursorRow = picture.cursorColumn = 0;
}

// Typing or deleting inside a line moves the rest of it by one cell: the
// terminal moves those cells itself (ICH, DCH) when that saves redrawing them.
void AppendRowShift(TerminalPicture& picture, const std::uint8_t* cells, int columns, int y, std::string& out)
{
    std::size_t rowBytes = 2 * static_cast<std::size_t>(columns);
    std::uint8_t* shownRow = picture.cells.data() + y * rowBytes;
    RowCells shown(shownRow, rowBytes), wanted(cells + y * rowBytes, rowBytes);
    int x = 0;
    while (x < columns && shown[2 * x] == wanted[2 * x] && shown[2 * x + 1] == wanted[2 * x + 1]) ++x;
    if (x >= columns - 1) return;
    int plain = ChangedCells(shown, wanted);
    constexpr int ShiftCost = 3; // cells' worth of bytes that the shift itself costs
    int best = plain - ShiftCost, bestBy = 0;
    std::vector<std::uint8_t> bestRow;
    for (int by : {+1, -1}) {
        std::vector<std::uint8_t> row = Shifted(shown, wanted, x, by);
        int changed = ChangedCells(RowCells(row.data(), row.size()), wanted);
        if (changed >= best) continue;
        best = changed;
        bestBy = by;
        bestRow = std::move(row);
    }
    if (bestBy == 0) return;
    AppendMove(out, picture, y, x);
    out += bestBy > 0 ? "\x1b[@" : "\x1b[P";
    std::copy(bestRow.begin(), bestRow.end(), shownRow);
}

} // namespace

void ForgetPicture(TerminalPicture& picture)
{
    picture.cells.clear();
    picture.attribute = -1;
    picture.lookKnown = false;
    picture.cursorRow = picture.cursorColumn = -1;
}

std::string SgrForAttribute(std::uint8_t attribute, TerminalColours colours)
{
    std::string out = "\x1b[0";
    if (colours.blinking && (attribute & 0x80)) out += ";5";
    AppendColour(out, attribute & 0x0F, false, colours);
    AppendColour(out, colours.blinking ? attribute >> 4 & 7 : attribute >> 4, true, colours);
    return out + 'm';
}

void AppendCellUpdate(TerminalPicture& picture, const std::uint8_t* cells, int columns, int rows,
                      TerminalColours colours, std::string& out, int cursorRow, int cursorColumn)
{
    std::size_t bytes = static_cast<std::size_t>(columns) * rows * 2;
    bool full = picture.columns != columns || picture.rows != rows || picture.cells.size() != bytes;
    auto changed = [&](std::size_t cell) {
        return full || picture.cells[2 * cell] != cells[2 * cell] || picture.cells[2 * cell + 1] != cells[2 * cell + 1];
    };
    // Most frames change a row or two: rows equal as a whole are passed over.
    std::size_t rowBytes = 2 * static_cast<std::size_t>(columns);
    auto rowChanged = [&](int y) {
        return full || std::memcmp(picture.cells.data() + y * rowBytes, cells + y * rowBytes, rowBytes) != 0;
    };
    if (!full) {
        AppendRegionScroll(picture, cells, columns, rows, out);
        for (int y = 0; y < rows; ++y)
            if (rowChanged(y)) AppendRowShift(picture, cells, columns, y, out);
    }
    std::vector<Run> runs;
    for (int y = 0; y < rows; ++y) {
        if (!rowChanged(y)) continue;
        std::size_t rowStart = static_cast<std::size_t>(y) * columns;
        for (int x = 0; x < columns;) {
            if (!changed(rowStart + x)) {
                ++x;
                continue;
            }
            Run run{y, x, x};
            for (int next = x; next < columns && next - run.to < GapToBridge; ++next)
                if (changed(rowStart + next)) run.to = next + 1;
            runs.push_back(run);
            x = run.to;
        }
    }
    auto draw = [&](const Run& run) {
        AppendMove(out, picture, run.row, run.from);
        for (int x = run.from; x < run.to; ++x) {
            std::size_t cell = static_cast<std::size_t>(run.row) * columns + x;
            std::uint8_t attribute = cells[2 * cell + 1];
            AppendColourChange(out, picture.attribute, attribute, colours);
            picture.attribute = attribute;
            out += Cp437Utf8(cells[2 * cell]);
        }
        // After the last column the terminal waits to wrap: where it is is unclear.
        picture.cursorColumn = run.to < columns ? run.to : -1;
    };
    // The run that ends where the cursor goes is drawn first; the terminal saves
    // its cursor and colours there (DECSC), draws the rest and comes back
    // (DECRC), so typing costs no cursor move and no colour switch back.
    auto atCursor = std::find_if(runs.begin(), runs.end(),
                                 [&](const Run& r) { return r.row == cursorRow && r.to == cursorColumn; });
    if (atCursor != runs.end() && runs.size() > 1) {
        draw(*atCursor);
        TerminalPicture saved = picture;
        out += "\x1b" "7";
        for (auto run = runs.begin(); run != runs.end(); ++run)
            if (run != atCursor) draw(*run);
        out += "\x1b" "8";
        picture.attribute = saved.attribute;
        picture.cursorRow = saved.cursorRow;
        picture.cursorColumn = saved.cursorColumn;
    } else {
        for (const Run& run : runs) draw(run);
    }
    picture.columns = columns;
    picture.rows = rows;
    picture.cells.assign(cells, cells + bytes);
}

CursorLook CursorLookFor(std::uint8_t startLine, std::uint8_t endLine)
{
    if ((startLine & 0x20) || (startLine & 0x1F) > (endLine & 0x1F)) return CursorLook::Hidden;
    if (startLine == TerminalOwnCursorStart && endLine == TerminalOwnCursorEnd) return CursorLook::TerminalOwn;
    if (startLine == 0) return CursorLook::Block;
    return 2 * (startLine & 0x1F) > (endLine & 0x1F) ? CursorLook::Underline : CursorLook::Block;
}

std::string OwnCursorShapeSequence(int ownShape)
{
    return "\x1b[" + std::to_string(ownShape > 0 ? ownShape : 0) + " q";
}

void AppendCursorUpdate(TerminalPicture& picture, CursorLook look, int row, int column, int ownShape,
                        std::string& out)
{
    if (look == CursorLook::Hidden) {
        if (!picture.lookKnown || picture.cursorLook != CursorLook::Hidden) out += "\x1b[?25l";
    } else {
        AppendMove(out, picture, row, column);
        if (!picture.lookKnown || picture.cursorLook != look) {
            if (look == CursorLook::TerminalOwn) out += OwnCursorShapeSequence(ownShape);
            else out += look == CursorLook::Block ? "\x1b[2 q" : "\x1b[4 q";
            out += "\x1b[?25h";
        }
    }
    picture.lookKnown = true;
    picture.cursorLook = look;
}
