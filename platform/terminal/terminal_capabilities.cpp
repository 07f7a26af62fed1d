#include "platform/terminal/terminal_capabilities.h"

#include <cstdlib>
#include <cstring>

// term.h defines macros named after every capability (lines, columns ...): it
// comes last and stays in this file.
#include <curses.h>
#include <term.h>

namespace {

std::string StringCapability(const char* name)
{
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

} // namespace

TerminalCapabilities ReadTerminalCapabilities(int fd)
{
    TerminalCapabilities capabilities;
    capabilities.enterAlternate = "\x1b[?1049h";
    capabilities.leaveAlternate = "\x1b[?1049l";
    // Known by name even where the terminfo database lacks its entry.
    const char* term = std::getenv("TERM");
    if (term && std::strcmp(term, "dumb") == 0) capabilities.unfit = "cannot move the cursor";
    int error = 0;
    if (setupterm(nullptr, fd, &error) != OK) {
        // setupterm refuses hard-copy entries itself; otherwise $TERM is unknown.
        if (error == 1) capabilities.unfit = "is a hard-copy terminal";
        return capabilities;
    }
    capabilities.enterAlternate = StringCapability("smcup");
    capabilities.leaveAlternate = StringCapability("rmcup");
    if (capabilities.enterAlternate.empty() || capabilities.leaveAlternate.empty())
        capabilities.enterAlternate.clear(), capabilities.leaveAlternate.clear();
    capabilities.enterKeypadTransmit = StringCapability("smkx");
    capabilities.leaveKeypadTransmit = StringCapability("rmkx");
    if (StringCapability("cup").empty()) capabilities.unfit = "cannot move the cursor";
    del_curterm(cur_term);
    return capabilities;
}
