// What terminfo knows about the user's terminal ($TERM), read once at start.
#pragma once

#include "platform/terminal_output.h"

#include <string>

struct TerminalCapabilities {
    std::string enterAlternate; // smcup; empty when the terminal has no alternate screen
    std::string leaveAlternate; // rmcup
    TerminalAbilities abilities; // what the frame output may use
    std::string enterKeypadTransmit; // smkx: keys send what terminfo's key strings say; empty: none
    std::string leaveKeypadTransmit; // rmkx
    // Why no screen can be drawn on the terminal (a hard-copy or dumb one);
    // null when it can.
    const char* unfit = nullptr;
};

// fd: the terminal. An unknown $TERM gives xterm's alternate screen sequences
// and abilities.
TerminalCapabilities ReadTerminalCapabilities(int fd);
