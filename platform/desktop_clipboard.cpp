/*
 * Turns code page 437 text into UTF-8 for the desktop and wraps it as an OSC 52 terminal sequence.
 * SendToDesktopClipboard checks the size, converts and hands plain UTF-8 to the host;
 * ClipboardSequence does the Base64 and tmux wrapping separately.
 */
#include "platform/desktop_clipboard.h"

#include "platform/cp437.h"
#include "platform/host.h"

bool SendToDesktopClipboard(std::string_view cp437Text)
{
    // Measured before conversion; UTF-8 and Base64 make the sent sequence longer than this.
    if (cp437Text.size() > DesktopClipboardMostBytes) return false;
    HostSendToDesktopClipboard(DesktopClipboardText(cp437Text));
    return true;
}

std::string DesktopClipboardText(std::string_view cp437Text)
{
    std::string utf8;
    utf8.reserve(cp437Text.size());
    for (std::size_t at = 0; at < cp437Text.size(); ++at) {
        char c = cp437Text[at];
        // Drops only a CR that has an LF after it; a lone CR goes out as its glyph, U+266A.
        if (c == '\r' && at + 1 < cp437Text.size() && cp437Text[at + 1] == '\n') continue;
        if (c == '\n' || c == '\t') utf8 += c;
        else utf8 += Cp437Utf8(static_cast<std::uint8_t>(c));
    }
    return utf8;
}

std::string Base64(std::string_view bytes)
{
    static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        std::size_t left = bytes.size() - at;
        // Three bytes make four digits, with = for missing ones: "Hi" gives 486900h and so "SGk=".
        std::uint32_t group = static_cast<std::uint8_t>(bytes[at]) << 16;
        if (left > 1) group |= static_cast<std::uint8_t>(bytes[at + 1]) << 8;
        if (left > 2) group |= static_cast<std::uint8_t>(bytes[at + 2]);
        out += Digits[group >> 18 & 63];
        out += Digits[group >> 12 & 63];
        out += left > 1 ? Digits[group >> 6 & 63] : '=';
        out += left > 2 ? Digits[group & 63] : '=';
    }
    return out;
}

std::string ClipboardSequence(std::string_view utf8, bool insideTmux)
{
    std::string osc = "\x1b]52;c;" + Base64(utf8) + "\x1b\\";
    if (!insideTmux) return osc;
    std::string wrapped = "\x1bPtmux;";
    for (char c : osc) {
        if (c == '\x1b') wrapped += '\x1b';
        wrapped += c;
    }
    return wrapped + "\x1b\\";
}
