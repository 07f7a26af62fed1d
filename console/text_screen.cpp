#include "console/text_screen.h"

#include "console/shadow_plane.h"
#include "platform/bios.h"
#include "platform/heap.h"
#include "platform/page_aligned.h"

#include <algorithm>
#include <cstring>
#include <vector>

std::uint8_t startupCursorStart;
std::uint8_t startupCursorEnd;

namespace {

// One saved screen: the cells follow the record in the same heap block.
struct ScreenSave {
    ScreenSave* next;
    std::uint32_t byteCount;
    std::int16_t cursorColumn;
    std::int16_t cursorRow;
    std::uint8_t* Cells() { return reinterpret_cast<std::uint8_t*>(this + 1); }
};

// The code point planes of the saved screens, beside the heap's blocks so that
// those keep their sizes; empty for a screen without code points.
struct PlaneSave {
    const ScreenSave* save;
    std::vector<std::uint32_t> values;
};

struct ScreenState {
    PageAlignedVector<std::uint8_t> shadow;
    std::uint32_t screenBytes = 0;
    std::uint32_t rowBytes = 0;
    ScreenSave* userScreens = nullptr;
    ScreenSave* shadowScreens = nullptr;
    std::vector<PlaneSave> planeSaves;
};

ScreenState screen;

std::uint8_t ActivePage() { return PeekBiosByte(BiosActivePage); }

// Does no bounds check: callers write only as many cells as CellsLeft allows.
std::uint8_t* CellAt(int x, int y)
{
    return screen.shadow.data() + static_cast<std::ptrdiff_t>(y) * screen.rowBytes + 2 * x;
}

std::size_t CellIndex(int x, int y) { return static_cast<std::size_t>(y) * screen.rowBytes / 2 + x; }

// Cells from (x, y) onwards that stay inside the ShadowScreen, at most count.
int CellsLeft(int x, int y, int count)
{
    long first = static_cast<long>(CellIndex(x, y));
    long total = static_cast<long>(screen.shadow.size() / 2);
    if (x < 0 || y < 0 || first >= total) return 0;
    return static_cast<int>(std::min<long>(count, total - first));
}

// The cells that a writer is about to fill with bytes, at most count: their
// code points go.
int CellsToWrite(int x, int y, int count)
{
    int n = CellsLeft(x, y, count);
    if (n > 0) ClearShadowPlane(CellIndex(x, y), static_cast<std::size_t>(n));
    return n;
}

// The cell writers build 16 cells at a time in a block and copy it whole: a
// redraw writes every cell of the screen, and a block's loops of fixed length
// come out as a few vector instructions.
constexpr int BlockCells = 16;
struct CellBlock {
    std::uint8_t bytes[2 * BlockCells];
};

CellBlock BlockOf(const std::uint8_t (&characters)[BlockCells], std::uint8_t colour)
{
    CellBlock block;
    for (int i = 0; i < BlockCells; ++i) {
        block.bytes[2 * i] = characters[i];
        block.bytes[2 * i + 1] = colour;
    }
    return block;
}

// Writes count cells from cell on, the characters taken from chars, or all
// one character when chars is null.
void PutCells(std::uint8_t* cell, int count, const std::uint8_t* chars, std::uint8_t character, std::uint8_t colour)
{
    if (count < BlockCells) { // too few for a block
        for (int i = 0; i < count; ++i) {
            cell[2 * i] = chars ? chars[i] : character;
            cell[2 * i + 1] = colour;
        }
        return;
    }
    auto putBlock = [&](int at) {
        std::uint8_t characters[BlockCells];
        if (chars) std::memcpy(characters, chars + at, BlockCells);
        else std::memset(characters, character, BlockCells);
        const CellBlock block = BlockOf(characters, colour);
        std::memcpy(cell + 2 * at, block.bytes, sizeof block.bytes);
    };
    // The last block ends at the last cell: it may write some cells of the
    // block before it again, with the same values.
    for (int at = 0; at < count - BlockCells; at += BlockCells) putBlock(at);
    putBlock(count - BlockCells);
}

void SavePlaneWith(const ScreenSave* save, std::vector<std::uint32_t> values)
{
    if (!values.empty()) screen.planeSaves.push_back({save, std::move(values)});
}

// The plane saved with a screen, taken off the list (empty when it had none).
std::vector<std::uint32_t> TakePlaneOf(const ScreenSave* save)
{
    std::vector<std::uint32_t> values;
    auto found = std::find_if(screen.planeSaves.rbegin(), screen.planeSaves.rend(),
                              [save](const PlaneSave& entry) { return entry.save == save; });
    if (found != screen.planeSaves.rend()) {
        values = std::move(found->values);
        screen.planeSaves.erase(std::next(found).base());
    }
    return values;
}

// True when the screen was saved.
bool Push(ScreenSave*& stack, const std::uint8_t* cells)
{
    HeapHandle block = HeapAllocate(sizeof(ScreenSave) + screen.screenBytes);
    if (!block) return false; // no room to save: the matching pop restores an older screen or nothing
    auto* save = reinterpret_cast<ScreenSave*>(HeapAddress(block));
    BiosCursor cursor = BiosReadCursor(ActivePage());
    *save = {stack, screen.screenBytes, cursor.column, cursor.row};
    std::memcpy(save->Cells(), cells, screen.screenBytes);
    stack = save;
    return true;
}

// Takes the top entry off a stack; the caller copies its cells and releases it.
ScreenSave* Pop(ScreenSave*& stack)
{
    ScreenSave* save = stack;
    if (save) stack = save->next;
    return save;
}

// The size comes from the record, not from the present screen, which may have been resized since
// the block was allocated.
void Release(ScreenSave* save) { HeapRelease(HeapHandleOf(save), sizeof(ScreenSave) + save->byteCount); }

} // namespace

void InitScreen()
{
    BiosSetBlinking(false);
    startupCursorStart = CursorStartLine();
    startupCursorEnd = CursorEndLine();
    screen.userScreens = screen.shadowScreens = nullptr;
    screen.planeSaves.clear();
    ResizeScreen();
}

void ResizeScreen()
{
    screen.screenBytes = static_cast<std::uint32_t>(ScreenRows() * ScreenColumns() * 2);
    screen.rowBytes = static_cast<std::uint32_t>(ScreenColumns() * 2);
    screen.shadow.assign(screen.screenBytes, 0);
    ResizeShadowPlane(screen.screenBytes / 2);
}

// Compares the row size as well as the total: 80 x 50 and 160 x 25 both take 8000 bytes, but their
// rows start at different offsets.
bool ShadowFitsScreen()
{
    return screen.rowBytes == static_cast<std::uint32_t>(ScreenColumns() * 2) &&
           screen.screenBytes == static_cast<std::uint32_t>(ScreenRows() * ScreenColumns() * 2);
}

int ScreenRows() { return PeekBiosByte(BiosTextRowsMinusOne) + 1; }

int ScreenColumns() { return PeekBiosWord(BiosTextColumns); }

std::uint32_t ScreenBytes() { return screen.screenBytes; }

std::uint32_t RowBytes() { return screen.rowBytes; }

std::uint8_t* ShadowScreen() { return screen.shadow.data(); }

void ClearToRowEnd(int x, int y, std::uint8_t colour) { FillCells(x, y, colour, ' ', ScreenColumns() - x); }

void FillCells(int x, int y, std::uint8_t colour, std::uint8_t character, int count)
{
    PutCells(CellAt(x, y), CellsToWrite(x, y, count), nullptr, character, colour);
}

void SetCellColours(int x, int y, std::uint8_t colour, int count)
{
    int n = CellsLeft(x, y, count);
    std::uint8_t* cell = CellAt(x, y);
    for (int i = 0; i < n; ++i) cell[2 * i + 1] = colour;
}

void FillColumnCells(int x, int y, std::uint8_t colour, std::uint8_t character, int count)
{
    for (int i = 0; i < count && CellsToWrite(x, y + i, 1); ++i) {
        std::uint8_t* cell = CellAt(x, y + i);
        cell[0] = character;
        cell[1] = colour;
    }
}

void WriteText(int x, int y, std::uint8_t colour, std::string_view text)
{
    const int n = CellsToWrite(x, y, static_cast<int>(text.size()));
    PutCells(CellAt(x, y), n, reinterpret_cast<const std::uint8_t*>(text.data()), ' ', colour);
}

void WriteMarkedText(int x, int y, std::uint8_t firstColour, std::uint8_t secondColour, std::string_view text)
{
    std::uint8_t current = firstColour, other = secondColour;
    int written = 0;
    for (char c : text) {
        if (c == '~') {
            std::swap(current, other);
            continue;
        }
        if (!CellsToWrite(x + written, y, 1)) break;
        std::uint8_t* cell = CellAt(x + written, y);
        cell[0] = static_cast<std::uint8_t>(c);
        cell[1] = current;
        ++written;
    }
}

// Cuts marked text to the given number of visible cells, not counting '~'. With 4 cells, "~F1~
// Help" gives "~F1~ H".
std::string_view FitMarkedText(std::string_view marked, int cells)
{
    std::size_t end = 0;
    for (int used = 0; end < marked.size(); ++end) {
        // Tested before the limit, so a mark right after the last fitting character is kept and
        // the colour change still closes.
        if (marked[end] == '~') continue;
        if (used == cells) break;
        ++used;
    }
    return marked.substr(0, end);
}

void FlushScreen()
{
    FlushShadowPlane();
    WriteVideoMemory(0, screen.shadow.data(), screen.screenBytes);
}

void SaveUserScreen()
{
    if (Push(screen.userScreens, VideoMemory())) SavePlaneWith(screen.userScreens, SaveVideoPlane());
}

void RestoreUserScreen()
{
    ScreenSave* save = Pop(screen.userScreens);
    if (!save) return;
    RestoreVideoPlane(TakePlaneOf(save));
    WriteVideoMemory(0, save->Cells(), std::min(save->byteCount, VideoMemoryBytes()));
    SetCursorPos(save->cursorColumn, save->cursorRow);
    Release(save);
}

void PushShadow()
{
    if (Push(screen.shadowScreens, screen.shadow.data())) SavePlaneWith(screen.shadowScreens, SaveShadowPlane());
}

void PopShadow()
{
    ScreenSave* save = Pop(screen.shadowScreens);
    if (!save) return;
    RestoreShadowPlane(TakePlaneOf(save));
    std::memcpy(screen.shadow.data(), save->Cells(), std::min<std::size_t>(save->byteCount, screen.shadow.size()));
    SetCursorPos(save->cursorColumn, save->cursorRow);
    Release(save);
}

void DropShadow()
{
    if (ScreenSave* save = Pop(screen.shadowScreens)) {
        TakePlaneOf(save);
        Release(save);
    }
}

void SetCursorPos(int column, int row)
{
    BiosSetCursorPosition(ActivePage(), static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column));
}

void SetCursorShape(std::uint8_t startLine, std::uint8_t endLine) { BiosSetCursorShape(startLine, endLine); }

void HideCursor() { SetCursorShape(0x20, 0x20); }

std::uint8_t CursorStartLine() { return BiosReadCursor(ActivePage()).start; }

std::uint8_t CursorEndLine() { return BiosReadCursor(ActivePage()).end; }
