// Takes a picture of the editor at work for the README: runs the editor on a
// short C file in an 80x25 pseudo terminal, selects two lines and writes every
// cell of the screen, glyph and colours as the terminal holds them, as an SVG
// picture of coloured cells.
//
//   miro_screenshot MIRO_PROGRAM OUTPUT.svg
#include "tests/e2e/pty_terminal.h"
#include "tests/temp_dir.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int Columns = 80, Rows = 25;
constexpr int CellWidth = 10, CellHeight = 20, FontSize = 16, Baseline = 15;
constexpr int Patience = 15000;

constexpr std::string_view SampleName = "hello.c";
constexpr std::string_view Sample =
    "/* hello.c: greets everyone named on the command line */\n"
    "#include <stdio.h>\n"
    "\n"
    "static void greet(const char *name)\n"
    "{\n"
    "    printf(\"Hello, %s!\\n\", name);\n"
    "}\n"
    "\n"
    "int main(int argc, char **argv)\n"
    "{\n"
    "    if (argc < 2) {\n"
    "        greet(\"world\");\n"
    "        return 0;\n"
    "    }\n"
    "    for (int i = 1; i < argc; ++i)\n"
    "        greet(argv[i]);\n"
    "    return 0;\n"
    "}\n";

// The VGA text palette in ANSI order, as the terminal face's colours show on a
// PC-like terminal.
constexpr std::array<std::uint32_t, 16> Palette = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};

std::uint32_t RgbOf(const PtyColour& colour, std::uint32_t defaultRgb)
{
    switch (colour.kind) {
    case PtyColour::Indexed: return colour.index < 16 ? Palette[colour.index] : defaultRgb;
    case PtyColour::Rgb: return colour.rgb;
    default: return defaultRgb;
    }
}

std::string Hex(std::uint32_t rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", rgb);
    return text;
}

void AppendEscaped(std::string& out, char32_t c)
{
    if (c == U'&') out += "&amp;";
    else if (c == U'<') out += "&lt;";
    else if (c == U'>') out += "&gt;";
    else if (c < 0x80) out += static_cast<char>(c);
    else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Backgrounds as runs of equal colour, then each visible glyph placed in its
// own cell so that the picture keeps the grid whatever the font's advance.
std::string Picture(const PtyTerminal& terminal)
{
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Columns * CellWidth << "\" height=\""
        << Rows * CellHeight << "\">\n";
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns;) {
            std::uint32_t rgb = RgbOf(terminal.BackgroundAt(row, column), Palette[0]);
            int end = column + 1;
            while (end < Columns && RgbOf(terminal.BackgroundAt(row, end), Palette[0]) == rgb) ++end;
            svg << "<rect x=\"" << column * CellWidth << "\" y=\"" << row * CellHeight << "\" width=\""
                << (end - column) * CellWidth << "\" height=\"" << CellHeight << "\" fill=\"" << Hex(rgb) << "\"/>\n";
            column = end;
        }
    }
    svg << "<g font-family=\"DejaVu Sans Mono, monospace\" font-size=\"" << FontSize << "\">\n";
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            char32_t glyph = terminal.GlyphAt(row, column);
            if (glyph == U' ') continue;
            std::string text;
            AppendEscaped(text, glyph);
            svg << "<text x=\"" << column * CellWidth + CellWidth / 2 << "\" y=\"" << row * CellHeight + Baseline
                << "\" text-anchor=\"middle\" fill=\"" << Hex(RgbOf(terminal.ForegroundAt(row, column), Palette[7]))
                << "\">" << text << "</text>\n";
        }
    }
    svg << "</g>\n";
    PtyCursor cursor = terminal.Cursor();
    if (cursor.visible) {
        int height = cursor.shape == PtyCursorShape::Block ? CellHeight : 3;
        svg << "<rect x=\"" << cursor.column * CellWidth << "\" y=\"" << (cursor.row + 1) * CellHeight - height
            << "\" width=\"" << CellWidth << "\" height=\"" << height << "\" fill=\""
            << Hex(RgbOf(terminal.ForegroundAt(cursor.row, cursor.column), Palette[7])) << "\"/>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

bool Fail(const char* what, const PtyTerminal& terminal)
{
    std::fprintf(stderr, "miro_screenshot: %s; the screen shows:\n%s", what, terminal.ScreenText().c_str());
    return false;
}

bool TakePicture(const std::string& program, const std::string& output)
{
    TempDir dir;
    dir.Write(std::string(SampleName), std::string(Sample));
    PtyTerminal terminal(Columns, Rows);
    if (!terminal.Start({"/bin/sh", "-c", "cd '" + dir.Path("") + "' && exec '" + program + "' " +
                                              std::string(SampleName)}))
        return Fail("cannot start the editor", terminal);
    if (!terminal.WaitForText(" hello.c ", Patience) || !terminal.WaitUntilIdle(Patience))
        return Fail("the editor did not show the file", terminal);
    // Down to "if (argc < 2) {", then select it and the line after it.
    for (int i = 0; i < 10; ++i) terminal.Send("\x1b[B");
    terminal.Send("\x1b[1;2B\x1b[1;2B");
    if (!terminal.WaitForText(" 13/19  I ", Patience) || !terminal.WaitUntilIdle(Patience))
        return Fail("the selection did not show", terminal);
    std::ofstream out(output, std::ios::binary);
    out << Picture(terminal);
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: miro_screenshot MIRO_PROGRAM OUTPUT.svg\n");
        return 2;
    }
    return TakePicture(std::filesystem::absolute(argv[1]).string(), argv[2]) ? 0 : 1;
}
