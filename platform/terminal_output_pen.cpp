/*
 * Appends the escape sequences that bring the terminal's colours and cursor from what the pen
 * records to what the next cells need, and sends nothing when they already agree. The pen is the
 * shared state: the colour change and the move each update it as they append, so the bytes must
 * reach the terminal complete and in the order appended. Colours are compared with the pen so that
 * only the differing half is sent; moves are built in several forms in fixed buffers and the
 * shortest is kept.
 */
#include "platform/terminal_output_pen.h"

#include <array>
#include <charconv>
#include <string_view>

namespace {

// The VGA text palette in PC order.
constexpr std::array<std::uint32_t, 16> VgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Bit 3, the brightness, stays in place: 1 becomes 4, and 9 becomes 12.
constexpr int AnsiIndex(int pcColour) { return (pcColour & 8) | (pcColour & 1) << 2 | (pcColour & 2) | (pcColour & 4) >> 2; }

void AppendNumber(std::string& out, unsigned value)
{
    // Ten digits hold the largest 32-bit unsigned value; to_chars writes no terminating null,
    // hence the append by range.
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Each colour starts with a semicolon, so the caller must have a parameter before it or remove
// that separator.
void AppendColour(std::string& out, int pcColour, bool background, TerminalColours colours)
{
    if (colours.trueColour) {
        std::uint32_t rgb = VgaPalette[static_cast<std::size_t>(pcColour)];
        out += background ? ";48;2;" : ";38;2;";
        AppendNumber(out, rgb >> 16);
        out += ';';
        AppendNumber(out, rgb >> 8 & 0xFF);
        out += ';';
        AppendNumber(out, rgb & 0xFF);
        return;
    }
    int ansi = AnsiIndex(pcColour);
    // With indexed colours, PC colour 9 becomes ANSI 12, which gives 94 as foreground and 104 as
    // background.
    int base = ansi < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
    out += ';';
    AppendNumber(out, static_cast<unsigned>(base + (ansi & 7)));
}

// A control sequence of a cursor move, held without the heap: each move is
// built several ways and the shortest kept, several times a frame.
struct Sequence {
    std::array<char, 24> text; // CSI row;column H at most: 2 + 2 * 10 + 2
    std::size_t length = 0;

    Sequence& Add(std::string_view part)
    {
        part.copy(text.data() + length, part.size());
        length += part.size();
        return *this;
    }
    Sequence& Number(int value)
    {
        length = static_cast<std::size_t>(std::to_chars(text.data() + length, text.data() + text.size(), value).ptr -
                                          text.data());
        return *this;
    }
    std::string_view View() const { return {text.data(), length}; }
};

Sequence Csi(int count, char final)
{
    Sequence sequence;
    sequence.Add("\x1b[");
    // A count of 1 is the default of these sequences, so leaving it out saves a byte.
    if (count != 1) sequence.Number(count);
    return sequence.Add(std::string_view(&final, 1));
}

// The cursor address: CSI row;column H, with the parameters that are 1 left out.
Sequence CursorAddress(int row, int column)
{
    Sequence address;
    if (column == 0) return row == 0 ? address.Add("\x1b[H") : address.Add("\x1b[").Number(row + 1).Add("H");
    return address.Add("\x1b[").Number(row + 1).Add(";").Number(column + 1).Add("H");
}

void KeepShorter(Sequence& best, const Sequence& candidate)
{
    // On equal length the earlier candidate stays.
    if (candidate.length < best.length) best = candidate;
}

} // namespace

int BackgroundOf(std::uint8_t attribute, TerminalColours colours)
{
    // Attribute 0x9F has background 1 when bit 7 blinks, and 9 when it brightens.
    return colours.blinking ? attribute >> 4 & 7 : attribute >> 4;
}

std::string SgrForAttribute(std::uint8_t attribute, TerminalColours colours)
{
    // The leading 0 resets everything, which is also what turns off a blink set earlier.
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
    bool blinkChanges = colours.blinking && ((from ^ to) & 0x80);
    // An unknown pen or a changed blink bit takes the full sequence, since the partial one below
    // carries colours only. From 0x07 to 0x17 in indexed colours, the partial one is just CSI 44
    // m.
    if (from < 0 || blinkChanges) {
        out += SgrForAttribute(to, colours);
        return;
    }
    const bool foreground = (from & 0x0F) != (to & 0x0F);
    const bool background = BackgroundOf(static_cast<std::uint8_t>(from), colours) != BackgroundOf(to, colours);
    if (!foreground && !background) return;
    out += "\x1b[";
    const std::size_t parameters = out.size();
    if (foreground) AppendColour(out, to & 0x0F, false, colours);
    if (background) AppendColour(out, BackgroundOf(to, colours), true, colours);
    out.erase(parameters, 1); // the parameters' first separator
    out += 'm';
}

void AppendMove(std::string& out, TerminalPen& pen, int row, int column, int rows)
{
    bool rowKnown = pen.row >= 0, columnKnown = rowKnown && pen.column >= 0;
    if (columnKnown && pen.row == row && pen.column == column) return;
    Sequence move = CursorAddress(row, column);
    // CR leaves a cursor that waits to wrap after the last column too.
    const Sequence fromLeft = column == 0 ? Sequence{} : Csi(column, 'C');
    if (rowKnown && pen.row == row) {
        KeepShorter(move, Sequence{}.Add("\r").Add(fromLeft.View()));
        KeepShorter(move, Csi(column + 1, 'G'));
        // Relative moves need a known column; the CR and CSI G forms above work from the row
        // alone. From column 10 to 12 on row 5, CSI 2 C takes 4 bytes against 7 for CSI 6;13 H.
        if (columnKnown && column > pen.column) KeepShorter(move, Csi(column - pen.column, 'C'));
        if (columnKnown && column < pen.column) KeepShorter(move, Csi(pen.column - column, 'D'));
    } else if (rowKnown && pen.row + 1 == row && row < rows) {
        // A bare LF keeps the column only if the output path does not turn it into CR LF. The
        // target row being below rows means that LF steps down without scrolling the screen.
        if (columnKnown && pen.column == column) KeepShorter(move, Sequence{}.Add("\n"));
        KeepShorter(move, Sequence{}.Add("\r\n").Add(fromLeft.View()));
    }
    out += move.View();
    pen.row = row;
    pen.column = column;
}
