// Builds the bytes that make a terminal show the emulated colour text screen:
// only the cells that look different from the last frame, each run placed with
// the shortest cursor move from where the terminal's cursor stands, colours as
// SGR (only the colour that changes) and characters as the UTF-8 of their code
// page 437 glyphs; then the cursor. What the terminal can do beyond that (erase
// in the current background, shift cells and lines, scroll) is used where it
// saves bytes and the terminal has it. Pure: the caller writes the bytes.
#pragma once

#include "platform/page_aligned.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// The cursor shape the terminal face puts in the BIOS data area at start: it
// stands for the terminal's own cursor.
inline constexpr std::uint8_t TerminalOwnCursorStart = 6;
inline constexpr std::uint8_t TerminalOwnCursorEnd = 7;

struct TerminalColours {
    bool trueColour = false; // exact VGA palette with 24-bit SGR, else the 16 indexed colours
    bool blinking = false;   // attribute bit 7 blinks instead of brightening the background
};

// What the terminal does beyond placing the cursor and writing characters, as
// its terminfo entry says; each is sent as its ECMA-48 sequence. The defaults
// are xterm's.
struct TerminalAbilities {
    bool backgroundErase = true; // bce: erased cells (EL, ECH, ED, IL, DL) take the current background
    bool eraseCharacters = true; // ech: CSI n X
    bool shiftCharacters = true; // ich/ich1 and dch/dch1: CSI @, CSI P
    bool insertDeleteLines = true; // il1 and dl1: CSI L, CSI M
    bool scrollRegion = true;    // csr: CSI top;bottom r
    bool scrollByCount = true;   // indn and rin: CSI S, CSI T inside the region
    bool scrollByIndex = true;   // ind and ri: LF on the region's bottom row, ESC M on its top row
    bool lateWrap = true;        // xenl: writing the last column leaves the cursor on its row
};

enum class CursorLook : std::uint8_t { Hidden, TerminalOwn, Block, Underline };

// Where the terminal's cursor stands and the colours it writes with.
struct TerminalPen {
    int attribute = -1;         // the colours last selected, -1 unknown
    int row = -1, column = -1;  // 0-based; -1 unknown
};

// The first and last cells of a row that differ between what the terminal
// shows and what it should (first: the row's width, last: -1 when none).
struct TerminalRowDifferences {
    int first, last;
};

// What the terminal shows, as far as the face knows.
struct TerminalPicture {
    TerminalAbilities abilities; // set once; kept by ForgetPicture
    int columns = 0, rows = 0;
    PageAlignedVector<std::uint8_t> cells; // character/attribute pairs; empty: unknown
    std::vector<std::uint32_t> codePoints; // the code point plane shown with them; empty: all 0
    TerminalPen pen;
    bool lookKnown = false;          // cursorLook is what the terminal shows
    CursorLook cursorLook = CursorLook::TerminalOwn;
    // Worked out anew for every frame, kept only so that no frame allocates them.
    std::vector<TerminalRowDifferences> rowDifferences;
};

// The next update repaints everything and sets the cursor again.
void ForgetPicture(TerminalPicture& picture);

// SGR for an attribute byte: the PC's colour order is not ANSI's (1 is blue, 4
// red), so bits 0 and 2 of each colour are swapped; colours 8..15 use SGR 90-97
// and 100-107 (never bold for brightness).
std::string SgrForAttribute(std::uint8_t attribute, TerminalColours colours);

// The BIOS screen (columns x rows cells) laid on a terminal of another size:
// the cells the BIOS screen does not reach are blanks in the colour of the last
// cell of their row, and below the last row in the colour of its last cell, so
// a terminal larger than the emulated screen shows no stripe in its own colours.
std::vector<std::uint8_t> CellsOnTerminal(const std::uint8_t* cells, int columns, int rows, int terminalColumns,
                                          int terminalRows);

// Appends what turns the picture into the given cells (columns x rows) and
// records them. Every cell's character goes through the CP437 glyph table,
// unless codePoints (one per cell, as the BIOS code point plane holds them)
// gives the cell a code point that may be shown: then its UTF-8 is written,
// and nothing for the VideoWideTail cell after it. codePoints is null when the
// plane holds only 0 (it may be given then too, at the cost of comparing it
// with what is shown). The cursor's coming row,
// when given, is drawn last, so that after typing the drawing ends where the
// cursor goes.
// planeRows names the rows whose code points may differ from those of the
// last frame given to this picture (first..end - 1, all by default): the
// others' plane values are not compared again.
struct TerminalRows {
    int first = 0, end = std::numeric_limits<int>::max();
};
void AppendCellUpdate(TerminalPicture& picture, const std::uint8_t* cells, int columns, int rows,
                      TerminalColours colours, std::string& out, int cursorRow = -1,
                      const std::uint32_t* codePoints = nullptr, TerminalRows planeRows = {});

// The look for a BIOS cursor shape: start line bit 5 set or start below end:
// hidden; the face's start-up shape: the terminal's own; start line 0: block;
// other shapes: underline when they start in the lower half of the cell.
CursorLook CursorLookFor(std::uint8_t startLine, std::uint8_t endLine);

// Appends what puts the cursor at (row, column) with this look. ownShape is the
// DECSCUSR value the terminal reported at start (0: unknown, reset with
// CSI 0 SP q).
void AppendCursorUpdate(TerminalPicture& picture, CursorLook look, int row, int column, int ownShape,
                        std::string& out);
// The DECSCUSR sequence that gives the terminal its own cursor back.
std::string OwnCursorShapeSequence(int ownShape);
