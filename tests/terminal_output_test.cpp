#include "platform/terminal_output.h"

#include "platform/bios.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A cell takes two bytes, character then attribute, so the cell at row y, column x starts at 2 *
// (y * columns + x). The tests below use that index directly.
std::vector<std::uint8_t> Blank(int columns, int rows, std::uint8_t attribute = 0x07)
{
    std::vector<std::uint8_t> cells;
    for (int i = 0; i < columns * rows; ++i) {
        cells.push_back(' ');
        cells.push_back(attribute);
    }
    return cells;
}

// One row of 20 cells holding text.
std::vector<std::uint8_t> Row(std::string_view text)
{
    std::vector<std::uint8_t> cells = Blank(20, 1);
    for (std::size_t i = 0; i < text.size(); ++i) cells[2 * i] = static_cast<std::uint8_t>(text[i]);
    return cells;
}

} // namespace

// The low four bits of an attribute are the foreground and the high four the background. Blue is 1
// and red is 4 there, but the other way round in SGR: 1Fh, bright white on blue, becomes 97;44.
// With blinking on, the top bit means blink (SGR 5) and not a bright background, so C2h changes
// from 32;101 to 5;32;41.
TEST(TerminalOutput, AttributeColours)
{
    struct Case { std::uint8_t attribute; bool blinking; const char* sgr; };
    for (Case c : {Case{0x07, false, "\x1b[0;37;40m"}, Case{0x1F, false, "\x1b[0;97;44m"},
                   Case{0x4E, false, "\x1b[0;93;41m"}, Case{0x30, false, "\x1b[0;30;46m"},
                   Case{0xF1, false, "\x1b[0;34;107m"}, Case{0x8C, false, "\x1b[0;91;100m"},
                   Case{0xC2, false, "\x1b[0;32;101m"}, Case{0xC2, true, "\x1b[0;5;32;41m"}})
        EXPECT_EQ(SgrForAttribute(c.attribute, {.trueColour = false, .blinking = c.blinking}), c.sgr)
            << int(c.attribute);
    // Colour 6 has to be the brown of the PC palette, 170,85,0, with its green halved; colour 14
    // is the bright yellow 255,255,85.
    EXPECT_EQ(SgrForAttribute(0x6E, {.trueColour = true}), "\x1b[0;38;2;255;255;85;48;2;170;85;0m");
}

TEST(TerminalOutput, FirstFrameClearsThenOnlyChangesAreSent)
{
    TerminalPicture picture;
    std::vector<std::uint8_t> cells = Blank(4, 2);
    std::string out;
    AppendCellUpdate(picture, cells.data(), 4, 2, {}, out);
    EXPECT_EQ(out, "\x1b[0;37;40m\x1b[H\x1b[J") << "blanks of the colour most have: a clear in it";

    out.clear();
    // The same cells again: the picture already matches them, so nothing is due.
    AppendCellUpdate(picture, cells.data(), 4, 2, {}, out);
    EXPECT_EQ(out, "");

    cells[2 * 5] = 0xB3;   // row 1, column 1
    cells[2 * 5 + 1] = 0x1E;
    // Cell 7 is row 1, column 3. The unchanged blank in column 2 is sent again as a space, one
    // byte, because a cursor move over it would take three.
    cells[2 * 7] = 0x1B;   // an ESC in video memory is only a glyph
    out.clear();
    AppendCellUpdate(picture, cells.data(), 4, 2, {}, out);
    EXPECT_EQ(out, "\r\n\x1b[C\x1b[93;44m│\x1b[37;40m ←") << "only the colours that change";
}

TEST(TerminalOutput, NoControlCharacterEverReachesTheTerminal)
{
    std::vector<std::uint8_t> cells;
    for (int code = 0; code < 256; ++code) {
        cells.push_back(static_cast<std::uint8_t>(code));
        // The attribute runs through all 256 values together with the character, so the colour
        // sequences are covered as well.
        cells.push_back(static_cast<std::uint8_t>(code));
    }
    TerminalPicture picture;
    std::string out;
    AppendCellUpdate(picture, cells.data(), 16, 16, {}, out);
    // Outside our own CSI sequences and the CR and LF that move the cursor, no
    // C0 byte, DEL or C1 (UTF-8 C2 80..9F).
    std::size_t at = 0;
    while (at < out.size()) {
        if (out[at] == '\x1b') {
            ASSERT_EQ(out[at + 1], '[');
            // Skips to the letter that ends the sequence; parameters are digits and semicolons and
            // cannot match. A sequence with a final outside this list would not be skipped
            // correctly, so a new one must be added here.
            at = out.find_first_of("HmJKXCDG", at);
            ASSERT_NE(at, std::string::npos);
            ++at;
            continue;
        }
        if (out[at] == '\r' || out[at] == '\n') {
            ++at;
            continue;
        }
        // Needed where char is signed: the UTF-8 bytes from 80h up would be negative and fail the
        // test for control bytes.
        auto b = static_cast<unsigned char>(out[at]);
        EXPECT_FALSE(b < 0x20 || b == 0x7F) << at;
        if (b == 0xC2) {
            // C2h followed by 80h..9Fh is a C1 control in UTF-8; from A0h on, the pair is a
            // printable character.
            EXPECT_FALSE(static_cast<unsigned char>(out[at + 1]) < 0xA0) << at;
        }
        ++at;
    }
}

TEST(TerminalOutput, SizeChangeRepaintsAll)
{
    TerminalPicture picture;
    std::vector<std::uint8_t> small = Blank(2, 1), large = Blank(3, 1);
    std::string out;
    AppendCellUpdate(picture, small.data(), 2, 1, {}, out);
    out.clear();
    AppendCellUpdate(picture, large.data(), 3, 1, {}, out);
    // Both screens are blank, yet the new size forces a full repaint. No colours are sent, as
    // those of the first frame are still selected.
    EXPECT_EQ(out, "\x1b[H\x1b[J");
}

TEST(TerminalOutput, CursorLooks)
{
    struct Case { std::uint8_t start, end; CursorLook look; };
    for (Case c : {Case{6, 7, CursorLook::TerminalOwn}, Case{0, 7, CursorLook::Block},
                   Case{0x20, 0x20, CursorLook::Hidden}, Case{0x26, 7, CursorLook::Hidden},
                   Case{12, 13, CursorLook::Underline}, Case{3, 7, CursorLook::Block}})
        EXPECT_EQ(CursorLookFor(c.start, c.end), c.look) << int(c.start) << ' ' << int(c.end);
}

TEST(TerminalOutput, CursorIsSentOnlyWhenItChanges)
{
    TerminalPicture picture;
    std::string out;
    AppendCursorUpdate(picture, CursorLook::Block, 2, 5, 0, out);
    // Row 2, column 5 count from 0 and the terminal counts from 1, hence 3;6. The "2 q" selects a
    // block, and ?25h shows the cursor.
    EXPECT_EQ(out, "\x1b[3;6H\x1b[2 q\x1b[?25h");
    out.clear();
    AppendCursorUpdate(picture, CursorLook::Block, 2, 5, 0, out);
    EXPECT_EQ(out, "");
    // For TerminalOwn the fifth argument is the shape number that is sent: 3 here, and 0 further
    // down.
    AppendCursorUpdate(picture, CursorLook::TerminalOwn, 2, 6, 3, out);
    EXPECT_EQ(out, "\x1b[C\x1b[3 q\x1b[?25h") << "one cell to the right";
    out.clear();
    AppendCursorUpdate(picture, CursorLook::Hidden, 2, 6, 3, out);
    EXPECT_EQ(out, "\x1b[?25l");
    out.clear();
    AppendCursorUpdate(picture, CursorLook::TerminalOwn, 2, 6, 0, out);
    EXPECT_EQ(out, "\x1b[0 q\x1b[?25h") << "a hidden cursor keeps its place";
    // Drawing moves the terminal's cursor: the next update places it again.
    std::vector<std::uint8_t> cells = Blank(1, 1);
    out.clear();
    AppendCellUpdate(picture, cells.data(), 1, 1, {}, out);
    out.clear();
    AppendCursorUpdate(picture, CursorLook::TerminalOwn, 2, 6, 0, out);
    // The position is sent in full although it is the one asked for before. Shape and visibility
    // have not changed and are not repeated.
    EXPECT_EQ(out, "\x1b[3;7H");
}

// Typing a character into a line changes its cell and the column digits of the
// status bar: the cursor's row goes last, so the cursor needs no move after,
// and the terminal's own saved cursor (DECSC) is never touched.
TEST(TerminalOutput, TypingSendsTheCharacterAndTheColumnOnly)
{
    std::vector<std::uint8_t> cells = Blank(80, 25);
    for (int x = 0; x < 80; ++x) cells[2 * x + 1] = 0x70;
    // Row 0 plays the status bar, in attribute 70h, and column 66 holds the digit that changes.
    // The terminal calls that column 67.
    cells[2 * 66] = '1';
    TerminalPicture picture;
    std::string out;
    // The last argument names the cursor's row, here 1, which is to be drawn after the other rows.
    AppendCellUpdate(picture, cells.data(), 80, 25, {}, out, 1);
    AppendCursorUpdate(picture, CursorLook::TerminalOwn, 1, 0, 0, out);
    cells[2 * 66] = '2';
    cells[2 * 80] = 'x';
    out.clear();
    AppendCellUpdate(picture, cells.data(), 80, 25, {}, out, 1);
    AppendCursorUpdate(picture, CursorLook::TerminalOwn, 1, 1, 0, out);
    // After the x the terminal's cursor already stands at row 1, column 1, so the cursor update
    // adds nothing.
    EXPECT_EQ(out, "\x1b[1;67H2\r\n\x1b[37;40mx") << "the status bar's colours were selected";
    cells[2 * 66] = '3';
    cells[2 * 81] = 'y';
    out.clear();
    AppendCellUpdate(picture, cells.data(), 80, 25, {}, out, 1);
    AppendCursorUpdate(picture, CursorLook::TerminalOwn, 1, 2, 0, out);
    // This time the text colours are the selected ones, so both changes need a colour sequence.
    // The parts are 7 + 8 + 1 bytes for the digit, 2 + 3 for the moves, and 8 + 1 for the y, 30 in
    // all.
    EXPECT_EQ(out, "\x1b[1;67H\x1b[30;47m3\r\n\x1b[C\x1b[37;40my") << "the next character: 30 bytes";
}

// A character typed or deleted inside a line moves the rest of the row: the
// terminal shifts those cells itself instead of getting them again.
TEST(TerminalOutput, RowsMovedByOneCellAreShiftedByTheTerminal)
{
    std::vector<std::uint8_t> cells = Blank(20, 2);
    const std::string text = "int f(int x) { }";
    for (std::size_t i = 0; i < text.size(); ++i) cells[2 * (20 + i)] = static_cast<std::uint8_t>(text[i]);
    TerminalPicture picture;
    std::string out;
    AppendCellUpdate(picture, cells.data(), 20, 2, {}, out, 1);
    // Leaves the terminal's cursor at the start of row 1, so the insertion below needs no move
    // before it.
    AppendCursorUpdate(picture, CursorLook::TerminalOwn, 1, 0, 0, out);

    std::vector<std::uint8_t> typed = cells;
    const std::string inserted = "Xint f(int x) { }";
    for (std::size_t i = 0; i < inserted.size(); ++i) typed[2 * (20 + i)] = static_cast<std::uint8_t>(inserted[i]);
    out.clear();
    AppendCellUpdate(picture, typed.data(), 20, 2, {}, out, 1);
    AppendCursorUpdate(picture, CursorLook::TerminalOwn, 1, 1, 0, out);
    // CSI @ opens a blank cell at the cursor and pushes the rest of the row right, then X fills
    // it. The text grows from 16 to 17 characters in a row of 20, so only a blank falls off the
    // end.
    EXPECT_EQ(out, "\x1b[@X");

    out.clear();
    AppendCellUpdate(picture, cells.data(), 20, 2, {}, out, 1);
    AppendCursorUpdate(picture, CursorLook::TerminalOwn, 1, 0, 0, out);
    EXPECT_EQ(out, "\r\x1b[P") << "deleted: the blank that comes in at the end has the background";
}

// A view that moved by one line below the status bar is scrolled by the
// terminal: only the status bar and the new row are sent.
TEST(TerminalOutput, AViewMovedByOneLineIsScrolledByTheTerminal)
{
    constexpr int Columns = 10, Rows = 6;
    auto screenFrom = [&](int firstLine) {
        std::vector<std::uint8_t> cells = Blank(Columns, Rows);
        for (int y = 1; y < Rows; ++y) cells[2 * (y * Columns)] = static_cast<std::uint8_t>('a' + firstLine + y);
        cells[0] = static_cast<std::uint8_t>('0' + firstLine);
        return cells;
    };
    TerminalPicture picture;
    std::string out;
    AppendCellUpdate(picture, screenFrom(0).data(), Columns, Rows, {}, out);
    out.clear();
    AppendCellUpdate(picture, screenFrom(1).data(), Columns, Rows, {}, out);
    EXPECT_EQ(out, "\x1b[2H\x1b[M\x1b[H1\x1b[6Hg");
    out.clear();
    AppendCellUpdate(picture, screenFrom(0).data(), Columns, Rows, {}, out);
    // Inserting a line at the same place pushes f off the bottom and makes room for b.
    EXPECT_EQ(out, "\x1b[2H\x1b[L\x1b[H0\r\nb") << "and back";
}

// The fewest changes a shift or a scroll still pays for: a shift that leaves
// no cell to draw beats drawing four, a scroll that leaves one row to draw
// beats drawing four of five rows when one row stayed as it was.
TEST(TerminalOutput, ShiftsAndScrollsPayDownToTheirLeastCase)
{
    auto rows = [](std::string_view firstCells, int columns) {
        std::vector<std::uint8_t> cells = Blank(columns, static_cast<int>(firstCells.size()));
        for (std::size_t y = 0; y < firstCells.size(); ++y) cells[2 * y * columns] = firstCells[y];
        return cells;
    };
    TerminalPicture picture;
    std::string out;
    AppendCellUpdate(picture, Row("Xabc").data(), 20, 1, {}, out);
    out.clear();
    AppendCellUpdate(picture, Row("abc").data(), 20, 1, {}, out);
    EXPECT_EQ(out, "\r\x1b[P");

    TerminalPicture view;
    AppendCellUpdate(view, rows("0aabcd", 10).data(), 10, 6, {}, out);
    out.clear();
    AppendCellUpdate(view, rows("0abcde", 10).data(), 10, 6, {}, out);
    EXPECT_EQ(out, "\x1b[2H\x1b[M\x1b[6He");
}

// A view scrolled sideways by one column moves every row left: each is shifted
// the way its text moved, not the other way.
TEST(TerminalOutput, RowsOfAViewScrolledSidewaysAreShiftedLeft)
{
    TerminalPicture picture;
    std::string out;
    AppendCellUpdate(picture, Row("int aaaa(int a);").data(), 20, 1, {}, out);
    out.clear();
    AppendCellUpdate(picture, Row("nt aaaa(int a);").data(), 20, 1, {}, out);
    EXPECT_EQ(out, "\r\x1b[P");
}

TEST(TerminalOutput, CodePointPlaneCellsReachTheTerminalAsUtf8)
{
    struct Case {
        const char* name;
        std::vector<std::uint32_t> plane; // for a row of 4 cells of 'x'
        std::string shown;                // the row's characters as sent
    };
    // A plane value of 0 leaves the cell to its byte, and so do values that must not be sent as
    // text. 416h goes out as D0h 96h. 4E2Dh is three bytes but fills two cells, so its tail sends
    // nothing and two x's follow; a tail with no wide character before it shows its byte.
    const Case cases[] = {
        {"no plane cell: CP437 glyphs", {0, 0, 0, 0}, "xxxx"},
        {"a Cyrillic letter", {0, 0x416, 0, 0}, "x\xD0\x96xx"},
        {"a wide character and its tail", {0x4E2D, VideoWideTail, 0, 0}, "\xE4\xB8\xADxx"},
        {"a tail without a wide character shows its byte", {0, VideoWideTail, 0, 0}, "xxxx"},
        {"C0, DEL and C1 controls show their bytes", {0x1B, 0x7F, 0x9B, 0x85}, "xxxx"},
        {"surrogates, separators and values beyond Unicode show their bytes",
         {0xD800, 0x2028, 0x2029, 0x110001},
         "xxxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> cells;
        for (int x = 0; x < 4; ++x) cells.insert(cells.end(), {'x', 0x07});
        TerminalPicture picture;
        // With background erase, the first frame clears the screen after selecting the colour, as
        // in the first-frame test. The clear would then stand in the part compared below.
        picture.abilities.backgroundErase = false;
        std::string out;
        AppendCellUpdate(picture, cells.data(), 4, 1, {}, out, -1, c.plane.data());
        const std::string colour = "\x1b[0;37;40m";
        // Has to stop the test: if the colour were missing, find would return npos, and the
        // position worked out from it would be meaningless.
        ASSERT_NE(out.find(colour), std::string::npos);
        EXPECT_EQ(out.substr(out.find(colour) + colour.size()), c.shown);
    }
}

// The cell bytes stay 'x' throughout and only the plane changes, so a comparison of the bytes
// alone would find nothing to send.
TEST(TerminalOutput, AChangedPlaneCellIsSentAgain)
{
    std::vector<std::uint8_t> cells;
    for (int x = 0; x < 4; ++x) cells.insert(cells.end(), {'x', 0x07});
    std::vector<std::uint32_t> plane = {0x4E2D, VideoWideTail, 0, 0};
    TerminalPicture picture;
    std::string out;
    AppendCellUpdate(picture, cells.data(), 4, 1, {}, out, -1, plane.data());
    out.clear();
    AppendCellUpdate(picture, cells.data(), 4, 1, {}, out, -1, plane.data());
    EXPECT_EQ(out, "") << "an unchanged plane sends nothing";
    plane[1] = 0x416; // the tail alone changes: the wide character is drawn again with what replaces it
    plane[0] = 0;
    AppendCellUpdate(picture, cells.data(), 4, 1, {}, out, -1, plane.data());
    // Both cells of the old wide character are written again, starting from column 0, as half of
    // it cannot stay on the screen.
    EXPECT_EQ(out, "\rx\xD0\x96");
    out.clear();
    AppendCellUpdate(picture, cells.data(), 4, 1, {}, out);
    // Only column 1 differs now. The cursor was left at column 2 after the last output, so one
    // step back is enough.
    EXPECT_EQ(out, "\x1b[Dx") << "a plane that goes away leaves the bytes' glyphs";
}

TEST(TerminalOutput, AClusterIsSentWholeAndTheNextCellPlacedAfterIt)
{
    std::vector<std::uint8_t> cells;
    for (int x = 0; x < 4; ++x) cells.insert(cells.end(), {'x', 0x07});
    const std::uint32_t marked[] = {'e', 0x301, 0x1B}; // the escape is never sent
    std::vector<std::uint32_t> plane = {BiosStoreCluster(marked, 3), 0, 0, 0};
    EXPECT_EQ(BiosStoreCluster(marked, 3), plane[0]) << "the same code points give the same value";
    TerminalPicture picture;
    picture.abilities.backgroundErase = false;
    std::string out;
    AppendCellUpdate(picture, cells.data(), 4, 1, {}, out, -1, plane.data());
    const std::string colour = "\x1b[0;37;40m";
    ASSERT_NE(out.find(colour), std::string::npos);
    EXPECT_EQ(out.substr(out.find(colour) + colour.size()), "e\xCC\x81\r\x1b[Cxxx");
}

namespace {

constexpr std::uint8_t BeyondCp437Byte = 0xFE; // what video memory holds for a plane cell

// A screen of columns x 2 cells, row 1 showing text as the renderer draws it:
// ASCII as bytes; other characters as BeyondCp437Byte with their code point in
// the plane, those of U+4E00 to U+9FFF two cells wide.
struct PlaneScreen {
    std::vector<std::uint8_t> cells;
    std::vector<std::uint32_t> plane;
};

PlaneScreen WithText(std::u32string_view text, int columns = 20)
{
    PlaneScreen screen{Blank(columns, 2), std::vector<std::uint32_t>(2 * static_cast<std::size_t>(columns), 0)};
    int x = columns;
    auto put = [&](std::uint8_t byte, std::uint32_t point) {
        screen.cells[2 * static_cast<std::size_t>(x)] = byte;
        screen.plane[static_cast<std::size_t>(x++)] = point;
    };
    for (char32_t c : text) {
        if (c < 0x80) {
            put(static_cast<std::uint8_t>(c), 0);
            continue;
        }
        put(BeyondCp437Byte, c);
        if (c >= 0x4E00 && c <= 0x9FFF) put(BeyondCp437Byte, VideoWideTail);
    }
    return screen;
}

} // namespace

// Typing or deleting in a row of characters beyond code page 437 shifts the
// row as in one of bytes: the plane moves with the cells.
TEST(TerminalOutput, RowsWithPlaneCellsAreShiftedToo)
{
    struct Case {
        const char* name;
        std::u32string before, after;
        int cursor; // where the cursor stood before the change
        std::string sent;
    };
    const Case cases[] = {
        {"typed before Cyrillic", U"\u0416\u0443\u043A x", U"X\u0416\u0443\u043A x", 0, "\x1b[@X"},
        {"deleted before Cyrillic", U"X\u0416\u0443\u043A x", U"\u0416\u0443\u043A x", 0, "\x1b[P"},
        {"typed before a wide character", U"\u4E2D\u6587 x", U"X\u4E2D\u6587 x", 0, "\x1b[@X"},
        {"deleted before a wide character", U"a\u4E2D\u6587 x", U"\u4E2D\u6587 x", 0, "\x1b[P"},
        {"typed after one", U"\u4E2D\u6587 x", U"\u4E2DX\u6587 x", 2, "\x1b[@X"},
    };
    for (const Case& c : cases) {
        TerminalPicture picture;
        std::string out;
        PlaneScreen before = WithText(c.before), after = WithText(c.after);
        AppendCellUpdate(picture, before.cells.data(), 20, 2, {}, out, 1, before.plane.data());
        AppendCursorUpdate(picture, CursorLook::TerminalOwn, 1, c.cursor, 0, out);
        out.clear();
        AppendCellUpdate(picture, after.cells.data(), 20, 2, {}, out, 1, after.plane.data());
        EXPECT_EQ(out, c.sent) << c.name;
    }
}

// A view of characters beyond code page 437 moved by one line is scrolled by
// the terminal as one of bytes is: the status bar and the new row are sent.
TEST(TerminalOutput, AViewWithPlaneCellsIsScrolledByTheTerminal)
{
    constexpr int Columns = 10, Rows = 6;
    auto screenFrom = [&](int firstLine) {
        PlaneScreen screen{Blank(Columns, Rows), std::vector<std::uint32_t>(Columns * Rows, 0)};
        for (int y = 1; y < Rows; ++y) {
            screen.cells[2 * (y * Columns)] = screen.cells[2 * (y * Columns + 1)] = BeyondCp437Byte;
            screen.plane[static_cast<std::size_t>(y * Columns)] = 0x4E00 + static_cast<std::uint32_t>(firstLine + y);
            screen.plane[static_cast<std::size_t>(y * Columns + 1)] = VideoWideTail;
        }
        screen.cells[0] = static_cast<std::uint8_t>('0' + firstLine);
        return screen;
    };
    TerminalPicture picture;
    std::string out;
    AppendCellUpdate(picture, screenFrom(0).cells.data(), Columns, Rows, {}, out, -1, screenFrom(0).plane.data());
    out.clear();
    AppendCellUpdate(picture, screenFrom(1).cells.data(), Columns, Rows, {}, out, -1, screenFrom(1).plane.data());
    EXPECT_EQ(out, "\x1b[2H\x1b[M\x1b[H1\x1b[6H\u4E06");
    out.clear();
    AppendCellUpdate(picture, screenFrom(0).cells.data(), Columns, Rows, {}, out, -1, screenFrom(0).plane.data());
    EXPECT_EQ(out, "\x1b[2H\x1b[L\x1b[H0\r\n\u4E01") << "and back";
}
