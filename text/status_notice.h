// Notices and questions on the status row that name a file. The name is
// written plainly, since a name may hold "~" (short names such as PROGRA~1.TXT);
// the words around it are marked texts ("~" switches to statusHighlightColour
// and takes no cell). A row too short for a long name keeps the name's end
// behind "...", and when even that leaves too little of it, the next, shorter
// wording is taken: callers list their wordings longest first.
#pragma once

#include "dialogs/dialog_wait.h"
#include "shell/editor.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct NamedWording {
    std::string_view before; // marked text ahead of the name, from column 0
    std::string_view after;  // marked text behind the name
};

// The words after a count: for one, and for any other number.
struct CountUnit {
    std::string_view one, many;
};
inline constexpr CountUnit LinesCutUnit{" line cut to 255 characters", " lines cut to 255 characters"};
inline constexpr CountUnit LinesCutBrieflyUnit{" line cut", " lines cut"}; // for short rows
// How a notice ends: it waits for a key.
inline constexpr std::string_view PressAnyKey = ". Press any key.";

// Appends the count marked, with its unit, after ", " when text holds a count
// already; nothing for a count of 0.
void AppendMarkedCount(std::string& text, std::uint64_t count, CountUnit unit);

// A status-row text naming a file: it clears row 0 in statusColour and writes
// the first of wordings that fits the row with enough of name (the last one,
// cut to the row, when none does). It is drawn again for the new width when
// the screen changes size while it waits, so it must live as long.
struct NamedStatusText {
    const Editor* editor;
    std::string_view name;
    std::span<const NamedWording> wordings;
};
StatusRowText NamedStatusTextOf(const NamedStatusText& named);

// Shows the named text and waits for one key, which is consumed.
void ShowNamedNotice(const Editor& editor, std::string_view name, std::span<const NamedWording> wordings);
