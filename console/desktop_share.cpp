/*
 * Hands the text, without its NUL, to the desktop clipboard sender; both headers must state the
 * same limit.
 */
#include "console/desktop_share.h"

#include "platform/desktop_clipboard.h"

#include <cstring>

static_assert(DesktopShareMostBytes == DesktopClipboardMostBytes);

bool ShareWithDesktop(const std::uint8_t* text)
{
    return SendToDesktopClipboard(
        std::string_view(reinterpret_cast<const char*>(text), std::strlen(reinterpret_cast<const char*>(text))));
}
