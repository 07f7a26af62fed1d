// The seam between the emulated PC and the host. The emulation (bios_*.cpp,
// dos_*.cpp, heap.cpp) is the same everywhere; what drives it is one of two faces,
// chosen at link time: platform/terminal/ (the user's terminal) or
// platform/scripted/ (tests: keys from a script, screen read back). Only
// platform/ includes this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Stores a key in the BIOS keyboard buffer with the modifier bits (flag byte
// bits 0..3) it was typed with. False when the buffer is full.
bool BiosStoreKey(std::uint16_t keyWord, std::uint8_t modifiers);
bool BiosKeyBufferEmpty();
// Empties the keyboard buffer (the faces use it when they start).
void BiosClearKeyBuffer();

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
