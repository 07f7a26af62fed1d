// The terminal face's own parts, shared by its files: the session with the
// controlling terminal (raw mode, modes, signals, restore on every exit path) and
// the loop that feeds the BIOS keyboard and shows video memory.
#pragma once

#include "platform/terminal_input_decoder.h"
#include "platform/terminal_output.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The screen size of the controlling terminal, 80 x 25 when there is none.
void SizeBiosScreenFromTerminal();

struct TerminalSession {
    int fd = -1;                  // /dev/tty, read and written
    TerminalInputDecoder decoder;
    bool trueColour = false;
    int ownCursorShape = 0;       // DECSCUSR value the terminal reported; 0 unknown
    bool kittyKeyboard = false;   // kitty's protocol pushed on the current screen
    bool modifyOtherKeys = false;
    std::string enterAlternate, leaveAlternate; // smcup / rmcup; empty: none
    TerminalAbilities abilities;  // what the frame output may use (terminfo)
    bool alternateShown = false;
    bool mouseReporting = true; // the program has the mouse driver enabled
};

extern TerminalSession session;

// Opens the controlling terminal, switches to raw mode, asks the terminal what
// it supports and installs the signal handlers. Without a controlling terminal
// it writes one line on stderr and ends the process with exit code 1. The
// answers are not waited for: they arrive with the keys, go to
// TakeTerminalReply, and whatever is still missing at exit is read then.
void StartTerminalSession();
bool TerminalSessionStarted();
// Acts on a decoded answer to the start-up queries (kitty's protocol goes on,
// the user's cursor shape is kept, DA1 ends them); false for anything else.
bool TakeTerminalReply(const TerminalEvent& event);
// How long a read may still wait for the start-up answers before they are
// given up on; -1 when none are due (the call gives them up once the time is up).
int StartupReplyWaitMilliseconds();

// Writes all bytes to the terminal (drops them once the terminal is gone).
void WriteTerminal(std::string_view bytes);
// Switches between the terminal's normal screen (what the shell showed) and the
// alternate screen the editor draws on; keyboard protocol flags, which kitty
// keeps per screen, follow.
void ShowAlternateScreen();
void ShowNormalScreen();
// The terminal reports the mouse (button-event tracking in the SGR form) only
// while the alternate screen shows and the program wants the mouse.
void SetTerminalMouseReporting(bool on);

// Signals that arrived, handled in ordinary program context.
struct SessionSignals {
    bool resized = false;   // SIGWINCH
    bool resumed = false;   // back from a stop: repaint everything
    int terminating = 0;    // SIGTERM, SIGHUP, SIGINT or SIGQUIT: its number
};
SessionSignals TakeSessionSignals();
// The descriptor that becomes readable when a signal arrived.
int SessionSignalDescriptor();
// Waits for the terminal's bytes and reads them, in one system call: the
// bytes read; 0 when the terminal is gone; ReadInterrupted when a signal came
// first and nothing was read; ReadByPollOnly when this wait is not available.
inline constexpr std::ptrdiff_t ReadInterrupted = -1, ReadByPollOnly = -2;
std::ptrdiff_t WaitAndReadTerminal(char* buffer, std::size_t size);
// Runs the termination hook, restores the terminal and ends by the signal.
[[noreturn]] void EndSessionBySignal(int signal);
bool SessionEnding();
// The signal that asked the session to end and has not been acted on yet; 0 for none.
int RequestedTermination();
