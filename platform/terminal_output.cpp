#include "platform/terminal_output.h"

#include "platform/cp437.h"

#include <array>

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

void AppendMove(std::string& out, int row, int column)
{
    out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

// Unchanged cells up to this many between two changed ones are sent again
// rather than jumping over them with a cursor move.
constexpr int GapToBridge = 4;

} // namespace

void ForgetPicture(TerminalPicture& picture)
{
    picture.cells.clear();
    picture.attribute = -1;
    picture.cursorKnown = false;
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
                      TerminalColours colours, std::string& out)
{
    std::size_t bytes = static_cast<std::size_t>(columns) * rows * 2;
    bool full = picture.columns != columns || picture.rows != rows || picture.cells.size() != bytes;
    auto changed = [&](std::size_t cell) {
        return full || picture.cells[2 * cell] != cells[2 * cell] || picture.cells[2 * cell + 1] != cells[2 * cell + 1];
    };
    std::size_t before = out.size();
    for (int y = 0; y < rows; ++y) {
        std::size_t rowStart = static_cast<std::size_t>(y) * columns;
        int x = 0;
        while (x < columns) {
            if (!changed(rowStart + x)) {
                ++x;
                continue;
            }
            AppendMove(out, y, x);
            for (; x < columns; ++x) {
                std::size_t cell = rowStart + x;
                if (!changed(cell)) {
                    int next = x;
                    while (next < columns && next - x < GapToBridge && !changed(rowStart + next)) ++next;
                    if (next == columns || next - x >= GapToBridge) break;
                }
                std::uint8_t attribute = cells[2 * cell + 1];
                if (attribute != picture.attribute) {
                    out += SgrForAttribute(attribute, colours);
                    picture.attribute = attribute;
                }
                out += Cp437Utf8(cells[2 * cell]);
            }
        }
    }
    picture.columns = columns;
    picture.rows = rows;
    picture.cells.assign(cells, cells + bytes);
    if (out.size() != before) picture.cursorKnown = false; // drawing moved it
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
    bool known = picture.cursorKnown;
    if (look == CursorLook::Hidden) {
        if (!known || picture.cursorLook != CursorLook::Hidden) out += "\x1b[?25l";
        row = column = -1; // not moved there: place it when it shows again
    } else {
        if (!known || picture.cursorRow != row || picture.cursorColumn != column) AppendMove(out, row, column);
        if (!known || picture.cursorLook != look) {
            if (look == CursorLook::TerminalOwn) out += OwnCursorShapeSequence(ownShape);
            else out += look == CursorLook::Block ? "\x1b[2 q" : "\x1b[4 q";
            out += "\x1b[?25h";
        }
    }
    picture.cursorKnown = true;
    picture.cursorLook = look;
    picture.cursorRow = row;
    picture.cursorColumn = column;
}
