/*
 * Loads the terminfo entry for $TERM, copies the needed strings and flags into a plain structure
 * and releases the entry again. The helpers query the entry that setupterm made current, so they
 * work only between setupterm and del_curterm.
 */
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
    // tigetstr gives null for an absent capability and -1 cast to a pointer for a name that is no
    // string capability; both become an empty string.
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

bool Has(const char* name) { return !StringCapability(name).empty(); }

// tigetflag returns -1 for a name that is no flag, so a plain test for non-zero would take that as
// present.
bool Flag(const char* name) { return tigetflag(name) > 0; }

TerminalAbilities AbilitiesOfTerminal()
{
    TerminalAbilities abilities;
    abilities.backgroundErase = Flag("bce");
    abilities.eraseCharacters = Has("ech");
    // Either form will do, but inserting and deleting must both be possible.
    abilities.shiftCharacters = (Has("ich") || Has("ich1")) && (Has("dch") || Has("dch1"));
    abilities.insertDeleteLines = Has("il1") && Has("dl1");
    abilities.scrollRegion = Has("csr");
    abilities.scrollByCount = Has("indn") && Has("rin");
    abilities.scrollByIndex = Has("ind") && Has("ri");
    abilities.lateWrap = Flag("xenl");
    return abilities;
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
    // Given an error pointer, setupterm returns on failure instead of printing a message and
    // ending the process.
    if (setupterm(nullptr, fd, &error) != OK) {
        // setupterm refuses hard-copy entries itself; otherwise $TERM is unknown.
        if (error == 1) capabilities.unfit = "is a hard-copy terminal";
        return capabilities;
    }
    capabilities.enterAlternate = StringCapability("smcup");
    capabilities.leaveAlternate = StringCapability("rmcup");
    // Kept as a pair or not at all, so the alternate screen is never entered without a way back.
    if (capabilities.enterAlternate.empty() || capabilities.leaveAlternate.empty())
        capabilities.enterAlternate.clear(), capabilities.leaveAlternate.clear();
    capabilities.abilities = AbilitiesOfTerminal();
    capabilities.enterKeypadTransmit = StringCapability("smkx");
    capabilities.leaveKeypadTransmit = StringCapability("rmkx");
    if (StringCapability("cup").empty()) capabilities.unfit = "cannot move the cursor";
    del_curterm(cur_term);
    return capabilities;
}
