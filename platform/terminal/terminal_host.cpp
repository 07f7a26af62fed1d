// The terminal face: the keyboard and the display of the emulated PC in the
// user's terminal.
#include "platform/host.h"

#include <cstdio>
#include <cstdlib>

void HostWaitForKey()
{
    std::fputs("miro: this build reads no keys from the terminal\n", stderr);
    std::exit(2);
}

void HostPollKeys() {}

void HostShowVideo() {}

std::uint16_t HostInjectedDosFailure(DosCall) { return 0; }
