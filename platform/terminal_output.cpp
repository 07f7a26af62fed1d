#include "platform/terminal_output.h"

#include "platform/bios.h"
#include "platform/cp437.h"
#include "platform/terminal_output_pen.h"
#include "platform/terminal_output_scan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

// A code point of the plane that the terminal may be sent: no control, which
// could move its cursor or start a sequence, no surrogate, no line or
// paragraph separator, nothing beyond Unicode (VideoWideTail included).
bool MayBeShown(std::uint32_t codePoint)
{
    if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F)) return false;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;
    return codePoint != 0x2028 && codePoint != 0x2029 && codePoint <= 0x10FFFF;
}

// The first and one past the last value where two rows of plane values
// differ (a null row holds 0s); {count, 0} when none.
struct Span {
    int first, end;
};
Span DifferingPoints(const std::uint32_t* a, const std::uint32_t* b, int count)
{
    if (!a && !b) return {count, 0};
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(std::uint32_t);
    if (a && b) {
        const auto* bytesA = reinterpret_cast<const std::uint8_t*>(a);
        const auto* bytesB = reinterpret_cast<const std::uint8_t*>(b);
        const std::size_t first = FirstDifferentByte(bytesA, bytesB, bytes);
        if (first == bytes) return {count, 0};
        const std::size_t end = EndOfDifferentBytes(bytesA, bytesB, bytes);
        return {static_cast<int>(first / sizeof(std::uint32_t)),
                static_cast<int>((end + sizeof(std::uint32_t) - 1) / sizeof(std::uint32_t))};
    }
    const std::uint32_t* only = a ? a : b;
    int first = 0, end = count;
    while (first < count && only[first] == 0) ++first;
    if (first == count) return {count, 0};
    while (only[end - 1] == 0) --end;
    return {first, end};
}

// The frame being built: what the terminal shows (picture) and what it should.
struct Frame {
    TerminalPicture& picture;
    const std::uint8_t* wanted;
    int columns, rows;
    TerminalColours colours;
    const std::uint32_t* codePoints; // the wanted plane; null: all 0
    bool planeInUse;                 // a cell shown or wanted has a code point
    // Per row, the first and last cells whose bytes or plane values differ
    // between shown and wanted (first columns, last -1: none), kept up to date
    // by NoteDifferences as the picture changes: worked out once, not by every
    // step that asks. The picture keeps their storage from frame to frame.
    std::vector<TerminalRowDifferences>& differences;

    std::size_t RowBytes() const { return 2 * static_cast<std::size_t>(columns); }
    std::uint8_t* Shown(int y, int x = 0) const { return picture.cells.data() + y * RowBytes() + 2 * x; }
    const std::uint8_t* Wanted(int y, int x = 0) const { return wanted + y * RowBytes() + 2 * x; }
    std::uint32_t WantedPoint(int y, int x) const { return codePoints ? codePoints[y * columns + x] : 0; }
    std::uint32_t ShownPoint(int y, int x) const
    {
        return picture.codePoints.empty() ? 0 : picture.codePoints[static_cast<std::size_t>(y) * columns + x];
    }
    std::uint32_t* ShownPoints(int y) const
    {
        return picture.codePoints.empty() ? nullptr : picture.codePoints.data() + static_cast<std::size_t>(y) * columns;
    }
    const std::uint32_t* WantedPoints(int y) const
    {
        return codePoints ? codePoints + static_cast<std::size_t>(y) * columns : nullptr;
    }
    // Row shownRow as shown looks like row wantedRow as wanted, plane included.
    bool RowLooksLike(int shownRow, int wantedRow) const
    {
        if (FirstDifferentByte(Shown(shownRow), Wanted(wantedRow), RowBytes()) != RowBytes()) return false;
        return !planeInUse || DifferingPoints(ShownPoints(shownRow), WantedPoints(wantedRow), columns).end == 0;
    }
    bool WantedBlank(int y, int x) const { return IsBlankCharacter(Wanted(y, x)[0]) && WantedPoint(y, x) == 0; }
    // The cells of row y as wanted from column x on, beside those as shown
    // from column x - by on (by 0: the cells in their place; 1 or -1: the row
    // as shown moved right or left by one), with their plane values.
    CellRuns RunsFrom(int y, int x, int by) const
    {
        const std::uint32_t *shown = planeInUse ? ShownPoints(y) : nullptr,
                            *wantedPoints = planeInUse ? WantedPoints(y) : nullptr;
        return {Shown(y, x - by), Wanted(y, x), shown ? shown + x - by : nullptr,
                wantedPoints ? wantedPoints + x : nullptr};
    }
    // Cell x of row y looks different from what the terminal shows there:
    // another colour or glyph (0 shows as a blank), or another plane value.
    bool Changed(int y, int x) const { return CellChanged(RunsFrom(y, x, 0), 0); }
    // The first cell of row y in from..to - 1 that changed; to when none.
    int NextChanged(int y, int from, int to) const
    {
        return from < to ? from + FirstChangedCell(RunsFrom(y, from, 0), to - from) : to;
    }
    // planeSame: the row's plane values are known to be as shown.
    void NoteDifferences(int y, bool planeSame = false) const
    {
        const std::size_t first = FirstDifferentByte(Shown(y), Wanted(y), RowBytes());
        if (first == RowBytes() && (!planeInUse || planeSame)) differences[static_cast<std::size_t>(y)] = {columns, -1};
        else NoteDifferencesFrom(y, first, planeSame);
    }
    // NoteDifferences past the row's first different byte (its size: none).
    void NoteDifferencesFrom(int y, std::size_t first, bool planeSame = false) const
    {
        Span span = first == RowBytes()
                        ? Span{columns, 0}
                        : Span{static_cast<int>(first / 2),
                               static_cast<int>(EndOfDifferentBytes(Shown(y), Wanted(y), RowBytes()) + 1) / 2};
        if (planeInUse && !planeSame) {
            const Span points = DifferingPoints(ShownPoints(y), WantedPoints(y), columns);
            span = {std::min(span.first, points.first), std::max(span.end, points.end)};
        }
        differences[static_cast<std::size_t>(y)] = {span.first, span.end - 1};
    }
    int FirstDifference(int y) const { return differences[static_cast<std::size_t>(y)].first; }
    int LastDifference(int y) const { return differences[static_cast<std::size_t>(y)].last; }
    // Most rows of a frame have no differing bytes at all: only the others
    // are looked at cell by cell, in one copy of that look for every caller.
    bool RowChanged(int y) const { return FirstDifference(y) <= LastDifference(y) && ChangedCellIn(y); }
    [[gnu::noinline]] bool ChangedCellIn(int y) const
    {
        return NextChanged(y, FirstDifference(y), LastDifference(y) + 1) <= LastDifference(y);
    }
    // A cell the terminal filled itself (erased, shifted or scrolled in): a
    // blank in the pen's background where it erases in it, else unknown.
    void MarkFilled(std::uint8_t* cell, const std::uint8_t* wantedCell) const
    {
        if (picture.abilities.backgroundErase && picture.pen.attribute >= 0) {
            cell[0] = ' ';
            cell[1] = static_cast<std::uint8_t>(picture.pen.attribute);
        } else {
            cell[0] = static_cast<std::uint8_t>(wantedCell[0] ^ 1);
            cell[1] = wantedCell[1];
        }
    }
};

// The first code point a plane value shows: a cluster's base character.
std::uint32_t BaseOf(std::uint32_t value)
{
    const std::u32string_view cluster = VideoClusterOf(value);
    return cluster.empty() ? value : cluster[0];
}

// The glyph of cell x of row y in a run drawn from column from: its code point
// where it may be shown (a cluster's marks with its base, leaving out any that
// may not be), nothing for the tail of a wide character drawn just before it,
// else the CP437 glyph of its byte. True when a cluster was drawn: terminals
// disagree on how many cells some clusters take.
bool AppendGlyph(std::string& out, const Frame& frame, int y, int x, int from)
{
    const std::uint32_t value = frame.WantedPoint(y, x);
    if (MayBeShown(BaseOf(value))) {
        const std::u32string_view cluster = VideoClusterOf(value);
        if (cluster.empty()) {
            AppendUtf8(out, static_cast<char32_t>(value));
            return false;
        }
        for (char32_t codePoint : cluster)
            if (MayBeShown(codePoint)) AppendUtf8(out, codePoint);
        return true;
    }
    if (value == VideoWideTail && x > from && MayBeShown(BaseOf(frame.WantedPoint(y, x - 1)))) return false;
    out += Cp437Utf8(frame.Wanted(y, x)[0]);
    return false;
}

// Writes CSI count final (the count left out when it is 1) at text, which has
// room for it; returns its length.
std::size_t WriteCsi(char* text, int count, char final)
{
    constexpr std::size_t MostDigits = 10;
    text[0] = '\x1b';
    text[1] = '[';
    char* end = count == 1 ? text + 2 : std::to_chars(text + 2, text + 2 + MostDigits, count).ptr;
    *end++ = final;
    return static_cast<std::size_t>(end - text);
}

// Writes cells from..to - 1 of row y; a long run of blanks is erased (ECH) and
// stepped over. Erased cells take both colours of the pen.
void DrawCells(std::string& out, TerminalPen& pen, const Frame& frame, int y, int from, int to)
{
    const TerminalAbilities& abilities = frame.picture.abilities;
    AppendMove(out, pen, y, from, frame.rows);
    int x = from, column = from;
    while (x < to) {
        const std::uint8_t* cell = frame.Wanted(y, x);
        if (frame.WantedBlank(y, x) && abilities.backgroundErase && abilities.eraseCharacters) {
            int blanks = 1;
            while (x + blanks < to && frame.WantedBlank(y, x + blanks) && frame.Wanted(y, x + blanks)[1] == cell[1])
                ++blanks;
            constexpr int FewestWorthErasing = 8; // CSI n X plus CSI n C take about as many bytes
            char erase[32];
            std::size_t eraseLength = 0;
            if (blanks >= FewestWorthErasing) {
                eraseLength = WriteCsi(erase, blanks, 'X');
                if (x + blanks < to) eraseLength += WriteCsi(erase + eraseLength, blanks, 'C');
            }
            if (eraseLength > 0 && eraseLength < static_cast<std::size_t>(blanks)) {
                AppendColourChange(out, pen, cell[1], frame.colours);
                out.append(erase, eraseLength);
                x += blanks;
                column = x < to ? x : column;
                continue;
            }
        }
        AppendColourChange(out, pen, cell[1], frame.colours);
        const bool cluster = AppendGlyph(out, frame, y, x, from);
        column = ++x;
        if (x < to && frame.WantedPoint(y, x) == VideoWideTail) {
            if (!cluster) AppendGlyph(out, frame, y, x, from);
            column = ++x;
        }
        if (cluster && x < to) { // the next cell goes where it belongs, whatever the cluster took
            pen.column = -1;
            AppendMove(out, pen, y, x, frame.rows);
        }
    }
    pen.column = column;
    if (column >= frame.columns) { // waiting to wrap: where it stands is unclear
        pen.column = -1;
        if (!abilities.lateWrap) pen.row = -1;
    }
}

// Unchanged cells up to this many between two changed ones are sent again
// rather than jumping over them with a cursor move.
constexpr int GapToBridge = 4;

// Where the row's trailing blanks of one colour begin: what EL can draw.
int TailStart(const Frame& frame, int y)
{
    const std::uint8_t* last = frame.Wanted(y, frame.columns - 1);
    if (!frame.WantedBlank(y, frame.columns - 1)) return frame.columns;
    int x = frame.columns - 1;
    while (x > 0 && frame.WantedBlank(y, x - 1) && frame.Wanted(y, x - 1)[1] == last[1]) --x;
    return x;
}

// Where EL could draw the rest of row y: the start of its trailing blanks when
// some of them changed, else the row's end.
int ErasableTail(const Frame& frame, int y)
{
    // Only the cells up to the row's last difference can have changed: when a
    // cell from there on is no blank of the last cell's colour, the tail starts
    // past them all (after typing, the typed character is that cell).
    const int last = frame.LastDifference(y);
    if (last < 0) return frame.columns;
    const std::uint8_t colour = frame.Wanted(y, frame.columns - 1)[1];
    for (int x = last; x < frame.columns; ++x)
        if (!frame.WantedBlank(y, x) || frame.Wanted(y, x)[1] != colour) return frame.columns;
    int start = TailStart(frame, y);
    for (int x = start; x <= last; ++x)
        if (frame.Changed(y, x)) return start;
    return frame.columns;
}

// Appends the bytes that bring row y up to date; from column end on with EL.
void AppendRowBytes(std::string& out, const Frame& frame, TerminalPen& pen, int y, int end)
{
    for (int x = frame.FirstDifference(y); x < std::min(end, frame.LastDifference(y) + 1);) {
        if (!frame.Changed(y, x)) {
            ++x;
            continue;
        }
        // A wide character and its tail are drawn together.
        if (x > 0 && frame.WantedPoint(y, x) == VideoWideTail) --x;
        int to = x + 1;
        for (int next = to; next < end && next - to < GapToBridge; ++next)
            if (frame.Changed(y, next)) to = next + 1;
        if (to < end && frame.WantedPoint(y, to) == VideoWideTail) ++to;
        DrawCells(out, pen, frame, y, x, to);
        x = to;
    }
    if (end < frame.columns) {
        AppendMove(out, pen, y, end, frame.rows);
        AppendColourChange(out, pen, frame.Wanted(y, end)[1], frame.colours);
        out += "\x1b[K";
    }
}

void AppendRowUpdate(std::string& out, const Frame& frame, int y)
{
    TerminalPen& pen = frame.picture.pen;
    TerminalPen written = pen;
    const std::size_t start = out.size();
    AppendRowBytes(out, frame, written, y, frame.columns);
    int tail = frame.picture.abilities.backgroundErase ? ErasableTail(frame, y) : frame.columns;
    if (tail < frame.columns) { // the other way goes after the first; the longer is taken out
        const std::size_t drawn = out.size() - start;
        TerminalPen erased = pen;
        AppendRowBytes(out, frame, erased, y, tail);
        if (out.size() - start - drawn < drawn) {
            out.erase(start, drawn);
            written = erased;
        } else {
            out.resize(start + drawn);
        }
    }
    pen = written;
}

// A picture that is not known starts from a screen cleared in the colour most
// blanks have, where the terminal clears in the current background; else every
// cell is sent.
void StartFromClearScreen(std::string& out, const Frame& frame)
{
    TerminalPicture& picture = frame.picture;
    std::size_t cellCount = static_cast<std::size_t>(frame.columns) * frame.rows;
    picture.cells.resize(2 * cellCount);
    if (!picture.abilities.backgroundErase) {
        for (std::size_t i = 0; i < cellCount; ++i) frame.MarkFilled(picture.cells.data() + 2 * i, frame.wanted + 2 * i);
        return;
    }
    std::array<int, 256> blanks{};
    for (std::size_t i = 0; i < cellCount; ++i)
        if (IsBlankCharacter(frame.wanted[2 * i])) ++blanks[frame.wanted[2 * i + 1]];
    auto most = std::max_element(blanks.begin(), blanks.end());
    std::uint8_t attribute = *most > 0 ? static_cast<std::uint8_t>(most - blanks.begin()) : frame.wanted[1];
    AppendColourChange(out, picture.pen, attribute, frame.colours);
    out += "\x1b[H\x1b[J";
    picture.pen.row = picture.pen.column = 0;
    for (std::size_t i = 0; i < cellCount; ++i) {
        picture.cells[2 * i] = ' ';
        picture.cells[2 * i + 1] = attribute;
    }
}

// Moves the rows top..rows - 1 up (by 1) or down (by -1) one line with what the
// terminal has: delete or insert a line at the top (DL, IL), or inside a
// scroll region SU/SD or an index on its edge. False when it has none.
bool AppendLineScroll(std::string& out, const Frame& frame, int top, int by)
{
    const TerminalAbilities& abilities = frame.picture.abilities;
    TerminalPen& pen = frame.picture.pen;
    if (abilities.insertDeleteLines) {
        AppendMove(out, pen, top, 0, frame.rows);
        out += by > 0 ? "\x1b[M" : "\x1b[L";
        pen.column = -1; // terminals differ in where the cursor stays on the row
        return true;
    }
    if (!abilities.scrollRegion || !(abilities.scrollByCount || abilities.scrollByIndex)) return false;
    out += "\x1b[" + std::to_string(top + 1) + ';' + std::to_string(frame.rows) + 'r';
    pen.row = pen.column = 0; // setting the region homes the cursor
    if (abilities.scrollByCount) {
        out += by > 0 ? "\x1b[S" : "\x1b[T";
    } else if (by > 0) {
        AppendMove(out, pen, frame.rows - 1, 0, frame.rows);
        out += '\n';
    } else {
        AppendMove(out, pen, top, 0, frame.rows);
        out += "\x1bM";
    }
    out += "\x1b[r"; // the whole screen scrolls again; this homes the cursor too
    pen.row = pen.column = 0;
    return true;
}

constexpr int ViewTop = 1; // row 0 is the status bar

// The view scroll once rows enough have changed for one to pay: out of line,
// as most frames (a typed key's) end before it.
[[gnu::noinline]] void AppendViewScrollIfItPays(std::string& out, const Frame& frame, int unchanged)
{
    const int rows = frame.rows;
    const std::size_t rowBytes = frame.RowBytes();
    int up = 0, down = 0;
    for (int y = ViewTop; y < rows; ++y) {
        if (y + 1 < rows) up += frame.RowLooksLike(y + 1, y);
        if (y > ViewTop) down += frame.RowLooksLike(y - 1, y);
    }
    int by = up > down ? 1 : -1;
    if (std::max(up, down) <= unchanged + 2) return;
    if (!AppendLineScroll(out, frame, ViewTop, by)) return;
    std::uint8_t* region = frame.Shown(ViewTop);
    std::size_t regionBytes = (rows - ViewTop) * rowBytes;
    int filledRow = by > 0 ? rows - 1 : ViewTop;
    if (by > 0) std::memmove(region, region + rowBytes, regionBytes - rowBytes);
    else std::memmove(region + rowBytes, region, regionBytes - rowBytes);
    for (int x = 0; x < frame.columns; ++x) frame.MarkFilled(frame.Shown(filledRow, x), frame.Wanted(filledRow, x));
    if (std::uint32_t* points = frame.ShownPoints(ViewTop)) { // the plane moves with the rows
        const std::size_t columns = static_cast<std::size_t>(frame.columns), moved = (rows - ViewTop - 1) * columns;
        if (by > 0) std::copy(points + columns, points + columns + moved, points);
        else std::copy_backward(points, points + moved, points + moved + columns);
        std::fill_n(frame.ShownPoints(filledRow), columns, 0u);
    }
    for (int y = ViewTop; y < rows; ++y) frame.NoteDifferences(y);
}

// Moving the cursor past the top or bottom of the text moves every row below
// the status bar by one: the terminal moves them itself when that leaves fewer
// rows to send. The row it brings in is what it filled it with.
void AppendViewScroll(std::string& out, const Frame& frame)
{
    const int rows = frame.rows;
    if (rows - ViewTop < 3) return;
    int unchanged = 0;
    for (int y = ViewTop; y < rows; ++y) unchanged += frame.FirstDifference(y) == frame.columns;
    // At most all rows but one match their neighbours: with nearly every row
    // in place (as after typing) no scroll can pay.
    if (rows - ViewTop - 1 <= unchanged + 2) return;
    AppendViewScrollIfItPays(out, frame, unchanged);
}

// Counting stops once it passes a limit: only whether a shift saves cells is
// needed, not how many each way changes.
constexpr int NoLimit = std::numeric_limits<int>::max();

// The cells from..to - 1 of row y that differ from the wanted ones when cell c
// shows the shown cell c - by and its code point, or some number above limit
// once more than limit do. A cell whose glyph alone differs counts too.
int DifferingCells(const Frame& frame, int y, int by, int from, int to, int limit)
{
    return from < to ? CountChangedCells(frame.RunsFrom(y, from, by), to - from, limit) : 0;
}

// The cells of row y from column x on that would differ from the wanted ones
// after the terminal inserted (by +1) or deleted (by -1) one cell at x, or as
// they are (by 0), counted up to limit as DifferingCells does: each shown cell
// is compared where the shift takes it, and the cell the terminal fills itself
// as it fills it. Cells before x stay as they are, and x is the row's first
// changed cell: they need no counting.
int ChangedCellsAfterShift(const Frame& frame, int y, int x, int by, int limit)
{
    if (by == 0) return DifferingCells(frame, y, 0, x, frame.columns, limit);
    const int filled = by > 0 ? x : frame.columns - 1;
    std::uint8_t filledCell[2];
    frame.MarkFilled(filledCell, frame.Wanted(y, filled));
    CellRuns filledRuns = frame.RunsFrom(y, filled, 0);
    filledRuns.cellsA = filledCell;
    filledRuns.pointsA = nullptr; // the terminal fills with a plain blank
    const bool filledChanged = CellChanged(filledRuns, 0);
    const int from = by > 0 ? x + 1 : x, to = by > 0 ? frame.columns : frame.columns - 1;
    return DifferingCells(frame, y, by, from, to, limit - filledChanged) + filledChanged;
}

// Row y as the terminal shows it after inserting (+1) or deleting (-1) one
// cell at column x; the cell it fills itself is marked so.
void ShiftShownRow(const Frame& frame, int y, int x, int by)
{
    std::uint8_t* cells = frame.Shown(y);
    std::uint32_t* points = frame.ShownPoints(y);
    const int moved = frame.columns - x - 1, filled = by > 0 ? x : frame.columns - 1;
    const int from = by > 0 ? x : x + 1, to = by > 0 ? x + 1 : x;
    std::memmove(cells + 2 * to, cells + 2 * from, 2 * static_cast<std::size_t>(moved));
    frame.MarkFilled(cells + 2 * filled, frame.Wanted(y, filled));
    if (!points) return;
    std::memmove(points + to, points + from, static_cast<std::size_t>(moved) * sizeof *points);
    points[filled] = 0;
}

// Terminals differ in what a shift does to a character two cells wide that
// it cuts: none is cut. An insertion may stand before one, not in it; a
// deletion takes no cell of one.
bool ShiftCutsWideCharacter(const Frame& frame, int y, int x, int by)
{
    const bool tailAtX = frame.ShownPoint(y, x) == VideoWideTail;
    const bool headAtX = x + 1 < frame.columns && frame.ShownPoint(y, x + 1) == VideoWideTail;
    return tailAtX || (by < 0 && headAtX);
}

constexpr int ShiftCost = 3; // cells' worth of bytes that a shift itself costs

// The shift of row y from its first changed cell x once more than ShiftCost
// cells of it changed (kept): out of line, as for most rows no shift can pay.
// A shift pays when the row shifted has fewer than changed - ShiftCost changed
// cells; an insertion is taken over a deletion that does as well.
[[gnu::noinline]] void AppendRowShiftIfItPays(std::string& out, const Frame& frame, int y, int x, int kept)
{
    const bool insertion = !ShiftCutsWideCharacter(frame, y, x, +1),
               deletion = !ShiftCutsWideCharacter(frame, y, x, -1);
    const int deleted = deletion ? ChangedCellsAfterShift(frame, y, x, -1, NoLimit) : NoLimit;
    const int inserted = insertion ? ChangedCellsAfterShift(frame, y, x, +1, deleted) : NoLimit;
    const int bestBy = insertion && inserted <= deleted ? +1 : deletion ? -1 : 0;
    if (bestBy == 0) return;
    const int best = std::min(inserted, deleted);
    if (kept <= best + ShiftCost && ChangedCellsAfterShift(frame, y, x, 0, best + ShiftCost) <= best + ShiftCost)
        return;
    AppendMove(out, frame.picture.pen, y, x, frame.rows);
    out += bestBy > 0 ? "\x1b[@" : "\x1b[P";
    ShiftShownRow(frame, y, x, bestBy);
    frame.NoteDifferences(y);
}

// Typing or deleting inside a line moves the rest of it by one cell: the
// terminal moves those cells itself (ICH, DCH) when that saves redrawing them.
void AppendRowShift(std::string& out, const Frame& frame, int y)
{
    const int x = frame.NextChanged(y, frame.FirstDifference(y), frame.columns);
    if (x >= frame.columns - 1) return;
    // A count cut at its limit is never above the whole count: kept is the
    // least number of cells the row as it stands has changed.
    const int kept = ChangedCellsAfterShift(frame, y, x, 0, ShiftCost);
    if (kept > ShiftCost) AppendRowShiftIfItPays(out, frame, y, x, kept);
}

} // namespace

void ForgetPicture(TerminalPicture& picture)
{
    picture.cells.clear();
    picture.codePoints.clear();
    picture.pen = {};
    picture.lookKnown = false;
}

std::vector<std::uint8_t> CellsOnTerminal(const std::uint8_t* cells, int columns, int rows, int terminalColumns,
                                          int terminalRows)
{
    std::vector<std::uint8_t> out(2 * static_cast<std::size_t>(terminalColumns) * terminalRows);
    for (int y = 0; y < terminalRows; ++y) {
        const std::uint8_t* row = cells + 2 * static_cast<std::size_t>(std::min(y, rows - 1)) * columns;
        std::uint8_t edge = row[2 * columns - 1];
        for (int x = 0; x < terminalColumns; ++x) {
            std::uint8_t* cell = out.data() + 2 * (static_cast<std::size_t>(y) * terminalColumns + x);
            bool inside = y < rows && x < columns;
            cell[0] = inside ? row[2 * x] : ' ';
            cell[1] = inside ? row[2 * x + 1] : edge;
        }
    }
    return out;
}

void AppendCellUpdate(TerminalPicture& picture, const std::uint8_t* cells, int columns, int rows,
                      TerminalColours colours, std::string& out, int cursorRow, const std::uint32_t* codePoints,
                      TerminalRows planeRows)
{
    std::size_t bytes = static_cast<std::size_t>(columns) * rows * 2;
    bool known = picture.columns == columns && picture.rows == rows && picture.cells.size() == bytes;
    if (!known) picture.codePoints.clear();
    const std::size_t cellCount = bytes / 2;
    // The picture keeps a plane only after a frame that was given one.
    const bool wantedInUse = codePoints != nullptr;
    const bool planeInUse = wantedInUse || !picture.codePoints.empty();
    picture.rowDifferences.resize(static_cast<std::size_t>(rows));
    Frame frame{picture, cells, columns, rows, colours, codePoints, planeInUse, picture.rowDifferences};
    picture.columns = columns;
    picture.rows = rows;
    if (!known) {
        StartFromClearScreen(out, frame);
        for (int y = 0; y < rows; ++y) frame.NoteDifferences(y);
    } else {
        // The rows of a plane kept from the last frame that were not written
        // since are as shown. (Scrolls and shifts change the shown plane: only
        // this first look may take them so.)
        const bool planeKept = picture.codePoints.size() == cellCount;
        // Scrolls and shifts move the shown plane with the cells: it needs a
        // value for every cell while any is in use.
        if (planeInUse && picture.codePoints.empty()) picture.codePoints.assign(cellCount, 0);
        for (int y = 0; y < rows; ++y)
            frame.NoteDifferences(y, planeKept && (y < planeRows.first || y >= planeRows.end));
        AppendViewScroll(out, frame);
        if (picture.abilities.shiftCharacters)
            for (int y = 0; y < rows; ++y)
                if (frame.RowChanged(y)) AppendRowShift(out, frame, y);
    }
    // The cursor's row goes last, so after typing the drawing ends where the
    // cursor stands.
    for (int y = 0; y < rows; ++y)
        if (y != cursorRow && frame.RowChanged(y)) AppendRowUpdate(out, frame, y);
    if (cursorRow >= 0 && cursorRow < rows && frame.RowChanged(cursorRow)) AppendRowUpdate(out, frame, cursorRow);
    // The picture is now what was wanted; rows that were the same already
    // are not copied again.
    const std::size_t rowBytes = frame.RowBytes(), columnCount = static_cast<std::size_t>(columns);
    const bool keepPlane = wantedInUse && picture.codePoints.size() == cellCount;
    for (int y = 0; y < rows; ++y) {
        if (frame.FirstDifference(y) == columns) continue;
        const std::size_t row = static_cast<std::size_t>(y);
        std::copy_n(cells + row * rowBytes, rowBytes, picture.cells.data() + row * rowBytes);
        if (keepPlane)
            std::copy_n(codePoints + row * columnCount, columnCount, picture.codePoints.data() + row * columnCount);
    }
    if (wantedInUse && !keepPlane) picture.codePoints.assign(codePoints, codePoints + cellCount);
    if (!wantedInUse) picture.codePoints.clear();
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
        AppendMove(out, picture.pen, row, column, picture.rows);
        if (!picture.lookKnown || picture.cursorLook != look) {
            if (look == CursorLook::TerminalOwn) out += OwnCursorShapeSequence(ownShape);
            else out += look == CursorLook::Block ? "\x1b[2 q" : "\x1b[4 q";
            out += "\x1b[?25h";
        }
    }
    picture.lookKnown = true;
    picture.cursorLook = look;
}
