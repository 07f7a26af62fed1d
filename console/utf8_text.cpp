#include "console/utf8_text.h"

#include "console/shadow_plane.h"
#include "console/text_screen.h"
#include "platform/bios.h"
#include "platform/cp437.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// One character as it is drawn: the byte for video memory, its colour and the
// plane's value (its cells are DrawnCells).
struct DrawnCharacter {
    std::uint8_t byte, colour;
    std::uint32_t planeValue;
};

bool IsC1Control(std::uint32_t codePoint) { return codePoint >= 0x80 && codePoint <= 0x9F; }

// The byte that shows the character itself: ASCII as it is, else the byte of
// 80h and above whose glyph it is; -1 when code page 437 has no such byte
// (a character that only resembles a glyph is not that glyph).
int Cp437ByteOf(std::uint32_t codePoint)
{
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    return codePoint < 0x100 ? HighCodeOfLatin1Glyph(static_cast<std::uint8_t>(codePoint)) : HighCodeOfGlyph(codePoint);
}

// Most characters come without marks: at most this many code points of a
// cluster are kept on the stack, longer ones go to the heap.
constexpr std::size_t FewPoints = 8;

// The code point plane value and the width in cells of the cursor step
// text[at..next) that starts with first: a character and the marks (or joined
// characters) that belong to it.
DrawnCharacter ClusterStep(std::string_view text, std::size_t at, const Utf8Step& step, const Utf8Character& first,
                           std::uint8_t colour)
{
    std::uint32_t few[FewPoints];
    std::vector<std::uint32_t> many;
    std::uint32_t count = 0;
    for (std::size_t i = at; i < step.next;) {
        const Utf8Character character = DecodeUtf8(text, i);
        if (count == FewPoints) many.assign(few, few + FewPoints);
        if (count < FewPoints) few[count] = character.codePoint;
        else many.push_back(character.codePoint);
        ++count;
        i += character.length;
    }
    const std::uint32_t* points = count <= FewPoints ? few : many.data();
    const std::uint8_t byte = first.codePoint < 0x80 ? static_cast<std::uint8_t>(first.codePoint) : BeyondCp437Byte;
    return {byte, colour, BiosStoreCluster(points, count)};
}

// The cursor step at text[at..step.next): a character and the marks (or joined
// characters) that belong to it.
DrawnCharacter DrawnStep(std::string_view text, std::size_t at, const Utf8Step& step, std::uint8_t colour,
                         std::uint8_t invalidColour)
{
    const Utf8Character& first = step.first;
    if (!first.valid) return {static_cast<std::uint8_t>(first.codePoint), invalidColour, 0};
    if (IsC1Control(first.codePoint)) return {C1ControlCell, invalidColour, 0};
    if (at + first.length != step.next) return ClusterStep(text, at, step, first, colour);
    const int cp437 = Cp437ByteOf(first.codePoint);
    if (cp437 >= 0) return {static_cast<std::uint8_t>(cp437), colour, 0};
    const std::uint8_t byte = first.codePoint < 0x80 ? static_cast<std::uint8_t>(first.codePoint) : BeyondCp437Byte;
    return {byte, colour, BiosStoreCluster(&first.codePoint, 1)};
}

// The end of the run of ASCII bytes from at that no mark follows: each is a
// character of one cell, its own byte. The last ASCII byte before a byte of
// 80h and above stays out, as a mark may belong to it.
std::size_t AsciiRunEnd(std::string_view text, std::size_t at)
{
    const std::size_t end = AsciiEnd(text, at);
    return end < text.size() && end > at ? end - 1 : end;
}

// The cells DrawnStep draws for a step, known before it is drawn: one for a
// byte shown as its glyph or a C1 control, whatever may follow it.
int DrawnCells(const Utf8Step& step) { return !step.first.valid || IsC1Control(step.first.codePoint) ? 1 : step.cells; }

// A row of the shadow screen and its plane, found once for all the cells a
// text puts there. Most cells keep their plane value (none, as a rule), and
// those are left alone.
struct ScreenRow {
    std::uint8_t* cells;
    std::size_t firstPlaneCell;
    const std::uint32_t* planeValues;

    explicit ScreenRow(int y)
        : cells(ShadowScreen() + static_cast<std::ptrdiff_t>(y) * RowBytes()),
          firstPlaneCell(static_cast<std::size_t>(y) * RowBytes() / 2), planeValues(ShadowPlaneCells() + firstPlaneCell)
    {
    }
    void Put(int x, std::uint8_t byte, std::uint8_t colour, std::uint32_t planeValue) const
    {
        cells[2 * x] = byte;
        cells[2 * x + 1] = colour;
        if (planeValues[x] != planeValue) SetShadowPlaneCell(firstPlaneCell + static_cast<std::size_t>(x), planeValue);
    }
};

// Puts the run of characters from at that Latin text is mostly made of
// besides ASCII: of two bytes below U+0300 and past the C1 controls, no mark
// after them, so each is one cell drawn from its code point alone. Returns
// where it ends.
std::size_t PutLatinRun(const ScreenRow& row, std::string_view text, std::size_t at, int& cell, int& written, int x,
                        int firstCell, int cells, std::uint8_t colour)
{
    for (; written < cells && at < text.size(); at += 2, ++cell) {
        const std::uint32_t codePoint = TwoByteCharacterBelowMarksAt(text, at);
        if (codePoint == 0 || IsC1Control(codePoint) || MarkMayStartAt(text, at + 2)) break;
        if (cell < firstCell) continue;
        const int glyph = Cp437ByteOf(codePoint);
        if (glyph >= 0) row.Put(x + written++, static_cast<std::uint8_t>(glyph), colour, 0);
        else row.Put(x + written++, BeyondCp437Byte, colour, codePoint);
    }
    return at;
}

} // namespace

int WriteUtf8Text(int x, int y, std::uint8_t colour, std::uint8_t invalidColour, std::string_view text, int firstCell,
                  int cells)
{
    const int columns = static_cast<int>(RowBytes() / 2);
    if (y < 0 || static_cast<std::uint32_t>(y) * RowBytes() >= ScreenBytes()) return 0;
    cells = std::min(cells, columns - x);
    const ScreenRow row(y);
    int cell = 0, written = 0; // cell: where the step starts in the text's layout
    for (std::size_t at = 0; at < text.size() && written < cells;) {
        if (const std::size_t run = AsciiRunEnd(text, at); run > at) { // cells = bytes: written as they are
            const int hidden = std::clamp(firstCell - cell, 0, static_cast<int>(run - at));
            const int shown = std::min(static_cast<int>(run - at) - hidden, cells - written);
            WriteText(x + written, y, colour, text.substr(at + hidden, static_cast<std::size_t>(shown)));
            written += shown;
            cell += static_cast<int>(run - at);
            at = run;
            continue;
        }
        if (const std::size_t run = PutLatinRun(row, text, at, cell, written, x, firstCell, cells, colour); run > at) {
            at = run;
            continue;
        }
        const std::size_t start = at;
        const Utf8Step step = StepAt(text, start);
        at = step.next;
        const int from = cell, to = cell + DrawnCells(step);
        cell = to;
        if (to <= firstCell || to == from) continue;      // hidden left of the view, or a mark with nothing to go with
        if (from < firstCell || to > firstCell + cells) { // cut by an edge: only part of it shows
            for (int c = std::max(from, firstCell); c < to && written < cells; ++c)
                row.Put(x + written++, PartialWideCell, colour, 0);
            continue;
        }
        const DrawnCharacter drawn = DrawnStep(text, start, step, colour, invalidColour);
        row.Put(x + written++, drawn.byte, drawn.colour, drawn.planeValue);
        for (int tail = 1; tail < to - from; ++tail) // a wide character's second cell; blanks past it
            row.Put(x + written++, tail == 1 ? drawn.byte : ' ', drawn.colour, tail == 1 ? VideoWideTail : 0);
    }
    return written;
}
