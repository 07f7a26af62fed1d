/*
 * Turns copied text into UTF-8 for the desktop clipboard and builds the terminal sequence that
 * carries it. SendToDesktopClipboard checks the size, converts the text and passes the UTF-8 to
 * the host; ClipboardSequence wraps such text in Base64 and, for tmux, in a second envelope.
 */
#include "platform/desktop_clipboard.h"

#include "platform/cp437.h"
#include "platform/host.h"

bool SendToDesktopClipboard(std::string_view text, CopiedBytes bytes)
{
    // The limit counts the bytes as copied; a code page 437 byte can become three in UTF-8.
    if (text.size() > DesktopClipboardMostBytes) return false;
    HostSendToDesktopClipboard(DesktopClipboardText(text, bytes));
    return true;
}

std::string DesktopClipboardText(std::string_view text, CopiedBytes bytes)
{
    std::string utf8;
    utf8.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char c = text[at];
        std::size_t start = at;
        char32_t character = 0;
        // Skips only the CR; the LF is added on the next round. The order of the branches matters:
        // LF and tab would otherwise become glyphs in code page 437 text. A failed DecodeUtf8
        // leaves at unchanged, so the last branch takes just that one byte.
        if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        else if (c == '\n' || c == '\t') utf8 += text[at++];
        else if (bytes == CopiedBytes::Utf8 && DecodeUtf8(text, at, character)) utf8 += text.substr(start, at - start);
        else utf8 += Cp437Utf8(static_cast<std::uint8_t>(text[at++]));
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
        std::uint32_t group = static_cast<std::uint8_t>(bytes[at]) << 16;
        if (left > 1) group |= static_cast<std::uint8_t>(bytes[at + 1]) << 8;
        if (left > 2) group |= static_cast<std::uint8_t>(bytes[at + 2]);
        out += Digits[group >> 18 & 63];
        out += Digits[group >> 12 & 63];
        // Padding keeps each group at four digits: the single byte 'A' (41h) gives QQ==.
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
        // A single ESC followed by a backslash would end the tmux string early, at the terminator
        // of the inner sequence.
        if (c == '\x1b') wrapped += '\x1b';
        wrapped += c;
    }
    return wrapped + "\x1b\\";
}
