/*
 * Passes NUL-terminated text to the desktop clipboard as a measured view.
 */
#include "console/desktop_share.h"

#include <cstring>

// No length check follows here, so the two limits must agree.
static_assert(DesktopShareMostBytes == DesktopClipboardMostBytes);

bool ShareWithDesktop(const std::uint8_t* text, CopiedBytes bytes)
{
    return SendToDesktopClipboard(
        std::string_view(reinterpret_cast<const char*>(text), std::strlen(reinterpret_cast<const char*>(text))), bytes);
}
