// The scripted face of the emulated PC, for tests: a test sets the screen size,
// types keys with their modifiers, makes chosen DOS calls fail, and reads back
// video memory and the cursor.
#pragma once

#include "platform/host.h"
#include "platform/mouse_report.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Thrown out of the keyboard wait when the program waits for a key and the
// script has none left, so a test never hangs.
struct ScriptEnded {};

// A new machine: the given screen, empty video memory, an empty keyboard buffer,
// no modifiers held, the cursor as a CGA underline (lines 6 and 7) at 0,0, no
// DOS failures, no script, no program arguments, code page 437 active whatever
// the locale of the test says, and an empty heap without limit.
void ScriptStart(int columns, int rows);
// Sets the program arguments, as the shell hands them over.
void ScriptSetArguments(const std::vector<std::string>& words);

// A key the user types once the program waits for one: it enters the keyboard
// buffer when the buffer is empty and the program asks for a key.
void ScriptType(std::uint16_t keyWord, std::uint8_t modifiers = 0);
// A key typed ahead: it is in the keyboard buffer already (up to the buffer's
// size; the rest follows as the program takes keys out).
void ScriptTypeAhead(std::uint16_t keyWord, std::uint8_t modifiers = 0);
// Keys that arrive together once the program waits for a key, as from a fast
// link or a terminal that sends a whole word at once: all enter the buffer in
// the same wait.
void ScriptTypeTogether(const std::vector<std::uint16_t>& keyWords);
// A character the user types as text once the program waits for a key, as the
// terminal face delivers it: its key's word (with Shift for 'A'), else its code
// page 437 code, else KeyBeyondCp437 with the code point beside it.
void ScriptTypeCharacter(char32_t character);
// Text the user pastes into the terminal once the program waits for a key;
// bytesDropped more came than the paste store keeps. The terminal sent
// cp437Text's ASCII bytes as they are and its other bytes as their glyphs in
// UTF-8.
void ScriptPaste(const std::string& cp437Text, std::uint64_t bytesDropped = 0);
// A paste of bytes as the terminal sent them (UTF-8, invalid bytes and all);
// the code page 437 text is made from them as the terminal face makes it.
void ScriptPasteUtf8(const std::string& utf8Text, std::uint64_t bytesDropped = 0);
// The user resizes the terminal once the program waits for a key: the BIOS
// reports the new size, video memory keeps its cells where they fit, and the
// word ScreenSizeKeyWord enters the buffer, as the terminal face does it.
void ScriptResize(int columns, int rows);
// The user's mouse, as the terminal reports it once the program waits for a
// key: a button goes down, moves with it held, comes up, at 0-based cells with
// the modifiers held. A wheel turn of `steps` notches (negative: up, away from
// the user) arrives as that many reports in one wait.
void ScriptMousePress(int column, int row, std::uint8_t button = MouseLeftButton, std::uint8_t modifiers = 0);
void ScriptMouseDrag(int column, int row, std::uint8_t button = MouseLeftButton, std::uint8_t modifiers = 0);
void ScriptMouseRelease(int column, int row, std::uint8_t button = MouseLeftButton, std::uint8_t modifiers = 0);
void ScriptMouseWheel(int column, int row, int steps, std::uint8_t modifiers = 0);
// The BIOS timer moves on by `ticks` after the event scripted last, before the
// next one arrives (the timer stands still otherwise).
void ScriptAdvanceTicks(int ticks);
// Whether the terminal would report the mouse now (the program has the
// driver enabled).
bool ScriptMouseReporting();
// The texts sent to the desktop clipboard since the start, oldest first (UTF-8).
const std::vector<std::string>& ScriptDesktopClipboardTexts();
// Keys of the script not yet in the keyboard buffer.
std::size_t ScriptKeysLeft();
// Sets the keyboard flag byte directly, as if modifiers were pressed or released.
void ScriptSetFlags(std::uint8_t flags);

// Makes the nth call (1 = the next one) of a kind fail with a DOS error code.
void ScriptFailDosCall(DosCall call, int nth, std::uint16_t code);
// Runs watcher at the nth call of the kind (counted from now), just before the
// call does its work: a test looks at the files half-way through an operation.
void ScriptWatchDosCall(DosCall call, int nth, std::function<void()> watcher);

// Video memory read back.
std::uint8_t ScriptCharAt(int x, int y);
std::uint8_t ScriptAttributeAt(int x, int y);
std::string ScriptRowText(int y); // the characters of a row
std::uint32_t ScriptCodePointAt(int x, int y); // the code point plane: 0 where the byte stands
// How often video memory has been written (block copies to B800h).
int ScriptVideoWrites();
// How often the program has waited for a key.
int ScriptKeyWaits();
