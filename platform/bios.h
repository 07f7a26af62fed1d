// The emulated PC seen by the editor: the BIOS data area, the BIOS keyboard and
// video services, and colour text video memory. Every Part above platform/ reaches
// the machine only through these routines, exactly as a DOS program would.
#pragma once

#include "platform/key_words.h"

#include <cstdint>
#include <string_view>

// ---- BIOS data area (segment 0040h) ----------------------------------------
// Offsets within segment 0040h of the locations the editor uses.
inline constexpr std::uint16_t BiosKeyboardFlags = 0x17;   // byte: bit 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt
inline constexpr std::uint16_t BiosCursorPositions = 0x50; // 8 pages x (column byte, row byte)
inline constexpr std::uint16_t BiosCursorShape = 0x60;     // byte end line, then byte start line
inline constexpr std::uint16_t BiosActivePage = 0x62;      // byte
inline constexpr std::uint16_t BiosTextColumns = 0x4A;     // word
inline constexpr std::uint16_t BiosTextRowsMinusOne = 0x84; // byte
// dword: timer ticks since midnight, about 18.2 a second; programs time double
// clicks with its low word.
inline constexpr std::uint16_t BiosTimerTicks = 0x6C;
inline constexpr int BiosTicksPerSecondTimes10 = 182;

inline constexpr std::uint8_t FlagRightShift = 0x01;
inline constexpr std::uint8_t FlagLeftShift = 0x02;
inline constexpr std::uint8_t FlagCtrl = 0x04;
inline constexpr std::uint8_t FlagAlt = 0x08;

std::uint8_t PeekBiosByte(std::uint16_t offset);
std::uint16_t PeekBiosWord(std::uint16_t offset);
void PokeBiosByte(std::uint16_t offset, std::uint8_t value);
void PokeBiosWord(std::uint16_t offset, std::uint16_t value);

// ---- Keyboard service (interrupt 16h) ---------------------------------------
// Function 00h: waits for a key, removes it from the buffer and returns its key
// word (scan code high byte, character low byte). From this moment until the next
// key is taken out, the flag byte shows the modifiers the key was typed with.
std::uint16_t BiosReadKey();
// Function 01h: true when a key is waiting; the key stays in the buffer.
bool BiosKeyWaiting();
// A companion of function 00h (no PC has it): the Unicode code point of the
// key BiosReadKey returned last when that was KeyBeyondCp437, 0 for every
// other key. Each slot of the keyboard buffer keeps its key's code point beside
// its word, so typed-ahead characters keep theirs.
std::uint32_t BiosReadKeyCodePoint();

// ---- Video service (interrupt 10h) -----------------------------------------
void BiosSetBlinking(bool on);                                   // function 1003h, BL
void BiosSetCursorShape(std::uint8_t start, std::uint8_t end);   // function 01h, CH/CL
void BiosSetCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column); // 02h
struct BiosCursor {
    std::uint8_t start, end;  // CH, CL
    std::uint8_t row, column; // DH, DL
};
BiosCursor BiosReadCursor(std::uint8_t page);                    // function 03h

// ---- Colour text video memory (segment B800h) --------------------------------
// Rows x columns cells of a character byte followed by an attribute byte.
std::uint8_t* VideoMemory();
std::uint32_t VideoMemoryBytes();
// Copies count bytes into video memory at offset (what a block move to B800:offset
// does) and lets the display show them.
void WriteVideoMemory(std::uint32_t offset, const std::uint8_t* bytes, std::uint32_t count);

// ---- Code point plane (no PC has one) ---------------------------------------
// A companion of video memory for text beyond code page 437: one 32-bit value
// per cell, cell (x, y) at index y * columns + x. 0, as everywhere at start and
// after a change of screen size, means the cell's character byte stands; a code
// point means the display shows that Unicode character in the cell's colours
// instead of the byte's glyph (the byte stays, a stand-in for whoever reads
// video memory alone). VideoWideTail marks the second cell of a character two
// cells wide that the cell before holds: nothing of its own is shown there.
// Code points that are controls (below 20h, 7Fh..9Fh), surrogates, line and
// paragraph separators or beyond 10FFFFh are never shown: their cell shows its
// byte's glyph.
inline constexpr std::uint32_t VideoWideTail = 0x110000;
// A value from VideoClusterBase up stands for several code points shown in one
// cell (or in a wide cell and its tail): a character with its combining marks,
// or an emoji sequence. BiosStoreCluster gives the value; the same code points
// always give the same value, and a value stays valid for the whole run.
inline constexpr std::uint32_t VideoClusterBase = 0x200000;
const std::uint32_t* VideoCodePoints();
// True when a cell of the plane is not 0: without, the display needs no look at it.
bool VideoCodePointsInUse();
// Copies count values into the plane from cell on (cells past the screen are
// dropped); the display shows them with the next write of video memory.
void BiosWriteCodePoints(std::uint32_t cell, const std::uint32_t* codePoints, std::uint32_t count);
// Sets every cell of the plane to 0, as setting up the screen again does.
void BiosClearCodePoints();
// Counts the writes and clears of the plane so far (a change of screen size
// included): a writer that saw the count unchanged since its own last write
// knows the plane still holds what it wrote.
std::uint32_t VideoCodePointChanges();
// The cells of the plane written since the last call, first..end - 1 (none:
// first == end; all of them after a clear or a change of size), and the start
// of a new count: the display compares only these with what it shows.
struct VideoPlaneCells {
    std::size_t first, end;
};
VideoPlaneCells TakeCodePointsWritten();
// The plane value for count code points drawn in one cell: the code point
// itself for one, else a cluster value. When the cluster store is full, the
// first code point alone.
std::uint32_t BiosStoreCluster(const std::uint32_t* codePoints, std::uint32_t count);
// The code points of a cluster value; empty for any other value.
std::u32string_view VideoClusterOf(std::uint32_t value);
