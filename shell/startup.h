// Program entry of MIRO: start-up in its fixed order, the option pass and the
// file pass over the command line, the main loop and shutdown.
#pragma once

#include "text/short_string.h"

#include <string_view>

// Runs the editor; the result is the process exit code (0 on the normal path).
int MiroMain();
// Start-up up to the main loop: every subsystem, the option echo and one window
// per file name (or "NONAME.TXT"). False when not even one window fits in memory.
bool StartUpEditor();

// Zeroes the program-wide state of every subsystem (start-up step 1).
void ClearGlobalState();

// True for a non-empty word whose first character is '-' or '/', except a word
// like /dir/name (a second '/' before any '='), which is an absolute file name
// on the host.
bool IsOptionWord(std::string_view word);
struct OptionWord {
    String255 key;   // upper-cased (a..z only)
    String255 value; // as written
};
// Splits an option word, given without its first character, at its first '='.
OptionWord ParseOption(std::string_view word);
// Writes "Key = [key]" and "Value = [value]" to standard output, each ended by CR LF.
void EchoOption(const OptionWord& option);
