// The desktop's clipboard, reached through the terminal (OSC 52): what the
// program copies goes there too, so other programs can paste it. Text is sent,
// never asked for: the answer to a clipboard query would come back as input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Longer texts are not sent: terminals cap what they take, and a large
// sequence would hold up the screen.
inline constexpr std::size_t DesktopClipboardMostBytes = 100000;

// How the bytes of a copied text are read: each one a code page 437 glyph, or
// UTF-8 characters (as the window they were copied from reads them).
enum class CopiedBytes : std::uint8_t { Cp437, Utf8 };

// Sends text (lines ended by CR LF) to the desktop clipboard as UTF-8 with LF
// line ends. False, and nothing sent, for a text over DesktopClipboardMostBytes.
bool SendToDesktopClipboard(std::string_view text, CopiedBytes bytes);

// ---- the helpers behind it, for the faces and tests ----
// The text as the desktop wants it, always valid UTF-8: code page 437 bytes as
// their glyphs; UTF-8 characters as they are, and a byte that starts no valid
// character as its code page 437 glyph, as the screen shows it. LF line ends,
// tabs kept.
std::string DesktopClipboardText(std::string_view text, CopiedBytes bytes);
std::string Base64(std::string_view bytes);
// The OSC 52 sequence that sets the clipboard to the UTF-8 text. Inside tmux it
// is wrapped in tmux's passthrough string (DCS tmux; ... ST, each ESC doubled),
// which tmux hands on to the terminal it runs in.
std::string ClipboardSequence(std::string_view utf8, bool insideTmux);
