// What happens when the session is ended from outside: a hang-up of the terminal
// or a termination request (SIGHUP, SIGTERM, and SIGINT or SIGQUIT sent with
// kill, since Ctrl+C and Ctrl+\ are ordinary keys). The editor may register a
// routine that runs before the process exits, e.g. to save recovery copies of
// modified files.
#pragma once

// Runs in ordinary program context, not in a signal handler: at the point where
// the program waits for or polls keys. It must not wait for keys (a key wait
// inside it ends the process at once) and its screen output may not be seen
// (after a hang-up the terminal is gone). Afterwards the terminal is restored and
// the process ends by the signal, so its exit status is not 0.
using TerminationHook = void (*)();

void SetTerminationHook(TerminationHook hook);
TerminationHook RegisteredTerminationHook(); // null when none
