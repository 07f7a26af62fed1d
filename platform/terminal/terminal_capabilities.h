// What terminfo knows about the user's terminal ($TERM), read once at start.
#pragma once

#include <string>

struct TerminalCapabilities {
    std::string enterAlternate; // smcup; empty when the terminal has no alternate screen
    std::string leaveAlternate; // rmcup
    std::string enterKeypadTransmit; // smkx: keys send what terminfo's key strings say; empty: none
    std::string leaveKeypadTransmit; // rmkx
};

// fd: the terminal. An unknown $TERM gives xterm's alternate screen sequences.
TerminalCapabilities ReadTerminalCapabilities(int fd);
