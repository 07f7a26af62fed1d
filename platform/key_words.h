// The names of the key words the editor binds or compares with. A key word is
// what the BIOS keyboard service reports for a keystroke: the scan code in the
// high byte, the character in the low byte. Scan codes are compared through
// ScanCodeOf of these words, so every key is named once, here.
#pragma once

#include <cstdint>

constexpr std::uint8_t ScanCodeOf(std::uint16_t keyWord) { return static_cast<std::uint8_t>(keyWord >> 8); }
constexpr std::uint8_t CharacterOf(std::uint16_t keyWord) { return static_cast<std::uint8_t>(keyWord); }

// clang-format off
inline constexpr std::uint16_t KeyEsc = 0x011B;
inline constexpr std::uint16_t KeyEnter = 0x1C0D;
inline constexpr std::uint16_t KeyTab = 0x0F09;
inline constexpr std::uint16_t KeyShiftTab = 0x0F00;
inline constexpr std::uint16_t KeyBackspace = 0x0E08;
inline constexpr std::uint16_t KeyAltBackspace = 0x0E00;

inline constexpr std::uint16_t KeyF1 = 0x3B00;
inline constexpr std::uint16_t KeyF2 = 0x3C00;
inline constexpr std::uint16_t KeyF3 = 0x3D00;
inline constexpr std::uint16_t KeyF6 = 0x4000;
inline constexpr std::uint16_t KeyShiftF2 = 0x5500;
inline constexpr std::uint16_t KeyAltF2 = 0x6900;
inline constexpr std::uint16_t KeyAltF3 = 0x6A00;
inline constexpr std::uint16_t KeyAltF5 = 0x6C00;
inline constexpr std::uint16_t KeyAltF6 = 0x6D00;

inline constexpr std::uint16_t KeyUp = 0x4800;
inline constexpr std::uint16_t KeyDown = 0x5000;
inline constexpr std::uint16_t KeyLeft = 0x4B00;
inline constexpr std::uint16_t KeyRight = 0x4D00;
inline constexpr std::uint16_t KeyPageUp = 0x4900;
inline constexpr std::uint16_t KeyPageDown = 0x5100;
inline constexpr std::uint16_t KeyHome = 0x4700;
inline constexpr std::uint16_t KeyEnd = 0x4F00;
inline constexpr std::uint16_t KeyInsert = 0x5200;
inline constexpr std::uint16_t KeyDelete = 0x5300;
// With Shift the BIOS reports the keypad keys with their digit characters.
inline constexpr std::uint16_t KeyShiftPageUp = 0x4939;
inline constexpr std::uint16_t KeyShiftPageDown = 0x5133;
inline constexpr std::uint16_t KeyShiftHome = 0x4737;
inline constexpr std::uint16_t KeyShiftEnd = 0x4F31;
inline constexpr std::uint16_t KeyCtrlLeft = 0x7300;
inline constexpr std::uint16_t KeyCtrlRight = 0x7400;
inline constexpr std::uint16_t KeyCtrlHome = 0x7700;
inline constexpr std::uint16_t KeyCtrlEnd = 0x7500;

inline constexpr std::uint16_t KeyCtrlC = 0x2E03;
inline constexpr std::uint16_t KeyCtrlF = 0x2106;
inline constexpr std::uint16_t KeyCtrlK = 0x250B;
inline constexpr std::uint16_t KeyCtrlL = 0x260C;
inline constexpr std::uint16_t KeyCtrlR = 0x1312;
inline constexpr std::uint16_t KeyCtrlS = 0x1F13;
inline constexpr std::uint16_t KeyCtrlU = 0x1615;
inline constexpr std::uint16_t KeyCtrlV = 0x2F16;
inline constexpr std::uint16_t KeyCtrlX = 0x2D18;
inline constexpr std::uint16_t KeyCtrlY = 0x1519;
inline constexpr std::uint16_t KeyCtrlZ = 0x2C1A;

inline constexpr std::uint16_t KeyAltM = 0x3200;
inline constexpr std::uint16_t KeyAltU = 0x1600;

// The answer letters of the yes/no/cancel questions (recognised by scan code).
inline constexpr std::uint16_t KeyLetterY = 0x1579;
inline constexpr std::uint16_t KeyLetterN = 0x316E;
inline constexpr std::uint16_t KeyLetterC = 0x2E63;
// clang-format on

// The word the terminal face stores when the screen changes size while the
// program shows its own screen, so a waiting main loop wakes up and lays the
// screen out anew. No keyboard gives scan code FEh.
inline constexpr std::uint16_t ScreenSizeKeyWord = 0xFE00;
// The word the mouse driver stores when the mouse does what the program asked
// to hear of (platform/mouse.h). No keyboard gives scan code FDh.
inline constexpr std::uint16_t MouseKeyWord = 0xFD00;
// The word that stands for a paste in the keyboard buffer (platform/paste.h).
// No keyboard gives scan code FFh, so it never clashes with a real key.
inline constexpr std::uint16_t PasteKeyWord = 0xFF00;
// The word for a character typed that code page 437 lacks (€, Greek beyond
// the few PC glyphs, CJK, emoji). No keyboard gives scan code FCh, and its
// character byte is 0, so whoever reads key words alone types nothing for it,
// as for a key without a character; the character itself is the key's code
// point (BiosReadKeyCodePoint, platform/bios.h). Characters code page 437
// holds keep their own words (é is 0082h), with no code point.
inline constexpr std::uint16_t KeyBeyondCp437 = 0xFC00;
