// The seam between the emulated PC and the host. The emulation (bios_*.cpp,
// dos_*.cpp, heap.cpp) is the same everywhere; what drives it is one of two faces,
// chosen at link time: platform/terminal/ (the user's terminal) or
// platform/scripted/ (tests: keys from a script, screen read back). Only
// platform/ includes this header.
#pragma once

#include "platform/mouse_report.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Stores a key in the BIOS keyboard buffer with the modifier bits (flag byte
// bits 0..3) it was typed with, and for KeyBeyondCp437 the character's code
// point. False when the buffer is full.
bool BiosStoreKey(std::uint16_t keyWord, std::uint8_t modifiers, std::uint32_t codePoint = 0);
bool BiosKeyBufferEmpty();
// Empties the keyboard buffer (the faces use it when they start).
void BiosClearKeyBuffer();
// Whether the word waits in the keyboard buffer.
bool BiosKeyBufferHolds(std::uint16_t keyWord);

// A report of the terminal's mouse for the mouse driver, with the modifiers
// held (flag byte bits). False when the driver has a word to store for it and
// the keyboard buffer is full: nothing happened, the face hands it over later.
bool MouseDriverReport(const MouseReport& report, std::uint8_t modifiers);
// Whether the program has the driver enabled (interrupt 33h function 20h, the
// state at start, against 1Fh): the faces ask the terminal for reports only then.
bool MouseDriverEnabled();
// The driver as at power-on (the scripted face's new machine).
void MouseDriverStart();

// Sets the screen the BIOS reports and sizes video memory for it (cleared).
void BiosSetScreenSize(int columns, int rows);

// The process arguments as the DOS command tail words.
void DosSetParameters(const std::vector<std::string>& words);
// Sets the code page function 6601h reports, in place of the locale's.
void DosSetActiveCodePage(std::uint16_t codePage);

// ---- implemented by each face ----
// Waits until at least one key is in the BIOS buffer.
void HostWaitForKey();
// Moves keys that have already arrived into the BIOS buffer without waiting.
void HostPollKeys();
// Video memory or the cursor changed: show them.
void HostShowVideo();
// The mouse driver was disabled or enabled: the terminal reports the mouse
// only while it is enabled (and the program's own screen shows).
void HostSetMouseReporting(bool on);
// Hands UTF-8 text to the desktop clipboard (the terminal face: OSC 52).
void HostSendToDesktopClipboard(std::string_view utf8);

// True when the session has been asked to end from outside (a termination
// signal, a hang-up) and is not ending yet.
bool HostTerminationRequested();
// Ends the session for that request as the next key wait would: the termination
// hook runs, the terminal is restored, the process ends.
[[noreturn]] void HostEndSessionNow();

// The DOS calls a test can make fail. Create also covers the temporary-file
// create (5Ah) and Rename also the replacing of a file by a temporary.
enum class DosCall { Open, Create, Read, Write, Close, Commit, Rename, Delete, Count };
// 0 to perform the call, or the DOS error code it must fail with instead.
std::uint16_t HostInjectedDosFailure(DosCall call);
