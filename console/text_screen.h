// The text screen: every drawing routine writes character/colour cells into the
// ShadowScreen, and FlushScreen copies it to colour text video memory in one block.
// Coordinates are 0-based (x column, y row); a colour is a PC attribute byte.
// The cell writers neither clip nor wrap: a run that passes the end of a row goes
// on at the start of the next one, and callers cut their text to the row first.
#pragma once

#include <cstdint>
#include <string_view>

// The start-up cursor shape, recorded by InitScreen.
extern std::uint8_t startupCursorStart;
extern std::uint8_t startupCursorEnd;

// Switches blinking off, records the cursor shape and sizes the ShadowScreen
// for the screen the BIOS reports. Nothing is drawn.
void InitScreen();
// Follows a change of the screen size in the BIOS data area (a resized
// terminal): recomputes the sizes and resizes the ShadowScreen (cleared); the
// save stacks stay.
void ResizeScreen();
// True while the ShadowScreen has the size the BIOS reports; false from a
// change of the screen size until ResizeScreen follows it.
bool ShadowFitsScreen();
int ScreenRows();    // the BIOS row byte plus 1
int ScreenColumns(); // the BIOS column word
// Bytes of one full screen and of one row, as computed by InitScreen.
std::uint32_t ScreenBytes();
std::uint32_t RowBytes();
// The ShadowScreen's cells: cell (x, y) is at byte y * RowBytes() + 2 * x.
std::uint8_t* ShadowScreen();

void ClearToRowEnd(int x, int y, std::uint8_t colour);
void FillCells(int x, int y, std::uint8_t colour, std::uint8_t character, int count);
void SetCellColours(int x, int y, std::uint8_t colour, int count);
void FillColumnCells(int x, int y, std::uint8_t colour, std::uint8_t character, int count);
void WriteText(int x, int y, std::uint8_t colour, std::string_view text);
// As WriteText, starting in the first colour; each "~" switches to the other
// colour and takes no cell.
void WriteMarkedText(int x, int y, std::uint8_t firstColour, std::uint8_t secondColour, std::string_view text);
void FlushScreen();
// The longest start of a marked text (see WriteMarkedText) that takes at most
// cells cells: the "~" take none. The cell writers do not clip; this does.
std::string_view FitMarkedText(std::string_view marked, int cells);

// Two stacks of saved screens: one of video memory (the DOS screen), one of the
// ShadowScreen (pop-up windows). Popping an empty stack does nothing.
void SaveUserScreen();
void RestoreUserScreen();
void PushShadow();
void PopShadow();
// Releases the top saved ShadowScreen without copying it back: for a pop-up
// whose saved picture is stale once the screen has changed size.
void DropShadow();

void SetCursorPos(int column, int row);
void SetCursorShape(std::uint8_t startLine, std::uint8_t endLine);
void HideCursor(); // start line with bit 5 set
std::uint8_t CursorStartLine();
std::uint8_t CursorEndLine();
