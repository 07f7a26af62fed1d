/*
 * Turns a wanted colour or cursor place into escape bytes and records it in the caller's
 * TerminalPen, so that the next call can send just the difference. A pen field of -1 is unknown
 * and rules out the short forms that depend on it. Code that writes other bytes moving the cursor
 * or changing colours has to keep the pen in step, or later differences start from the wrong
 * state.
 */
#include "platform/terminal_output_pen.h"

#include <array>

namespace {

// The VGA text palette in PC order.
constexpr std::array<std::uint32_t, 16> VgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Bits 1 and 3 stay in place: PC 6 becomes 3 and PC 12 becomes 9.
constexpr int AnsiIndex(int pcColour) { return (pcColour & 8) | (pcColour & 1) << 2 | (pcColour & 2) | (pcColour & 4) >> 2; }

// The parameters begin with ';' so that they can follow the 0 of a full SGR; AppendColourChange
// cuts the first one off.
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
    // PC 12 is ANSI 9, giving 91 as foreground and 101 as background.
    out += ';' + std::to_string(base + (ansi & 7));
}

std::string Csi(int count, char final) { return "\x1b[" + (count == 1 ? std::string() : std::to_string(count)) + final; }

// The cursor address: CSI row;column H, with the parameters that are 1 left out.
std::string CursorAddress(int row, int column)
{
    if (column == 0) return row == 0 ? "\x1b[H" : "\x1b[" + std::to_string(row + 1) + 'H';
    return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

// On a tie the earlier candidate stays.
void KeepShorter(std::string& best, std::string candidate)
{
    if (candidate.size() < best.size()) best = std::move(candidate);
}

} // namespace

int BackgroundOf(std::uint8_t attribute, TerminalColours colours)
{
    return colours.blinking ? attribute >> 4 & 7 : attribute >> 4;
}

std::string SgrForAttribute(std::uint8_t attribute, TerminalColours colours)
{
    std::string out = "\x1b[0";
    if (colours.blinking && (attribute & 0x80)) out += ";5";
    AppendColour(out, attribute & 0x0F, false, colours);
    AppendColour(out, BackgroundOf(attribute, colours), true, colours);
    return out + 'm';
}

void AppendColourChange(std::string& out, TerminalPen& pen, std::uint8_t to, TerminalColours colours)
{
    int from = pen.attribute;
    pen.attribute = to;
    // Blink is turned off by the leading 0 of the full sequence, so a change of bit 7 can't take
    // the short form.
    bool blinkChanges = colours.blinking && ((from ^ to) & 0x80);
    if (from < 0 || blinkChanges) {
        out += SgrForAttribute(to, colours);
        return;
    }
    std::string parameters;
    if ((from & 0x0F) != (to & 0x0F)) AppendColour(parameters, to & 0x0F, false, colours);
    // From 07h to 17h only the background differs, and ESC [44m is sent.
    if (BackgroundOf(static_cast<std::uint8_t>(from), colours) != BackgroundOf(to, colours))
        AppendColour(parameters, BackgroundOf(to, colours), true, colours);
    // Equal colours leave nothing to send, and substr(1) would throw on an empty string.
    if (parameters.empty()) return;
    out += "\x1b[" + parameters.substr(1) + 'm';
}

void AppendMove(std::string& out, TerminalPen& pen, int row, int column, int rows)
{
    bool rowKnown = pen.row >= 0, columnKnown = rowKnown && pen.column >= 0;
    if (columnKnown && pen.row == row && pen.column == column) return;
    std::string move = CursorAddress(row, column);
    // CR leaves a cursor that waits to wrap after the last column too.
    std::string fromLeft = column == 0 ? "" : Csi(column, 'C');
    // From column 10 to 12 on row 5, the address takes 7 bytes, CR with CUF 6, CHA 5 and CUF by 2
    // only 4, so CUF wins.
    if (rowKnown && pen.row == row) {
        KeepShorter(move, column == 0 ? "\r" : "\r" + fromLeft);
        KeepShorter(move, Csi(column + 1, 'G'));
        if (columnKnown && column > pen.column) KeepShorter(move, Csi(column - pen.column, 'C'));
        if (columnKnown && column < pen.column) KeepShorter(move, Csi(pen.column - column, 'D'));
    } else if (rowKnown && pen.row + 1 == row && row < rows) {
        // A bare LF has to keep the column, so this needs output where LF isn't turned into CR LF.
        if (columnKnown && pen.column == column) KeepShorter(move, "\n");
        KeepShorter(move, "\r\n" + fromLeft);
    }
    out += move;
    pen.row = row;
    pen.column = column;
}
