// Turns the bytes a terminal sends into keystrokes of the emulated PC keyboard:
// BIOS key words (standard service 00h, US layout) with the flag byte bits of the
// modifiers held. It understands the legacy and xterm forms (C0 bytes, ESC
// prefix for Alt, CSI and SS3 keys with modifier parameters), kitty's CSI u,
// xterm's modifyOtherKeys, tmux's re-encodings, rxvt, st and Linux console forms,
// bracketed paste, and it swallows the terminal's replies and control strings
// (7-bit and 8-bit), asked for or not, early or late.
//
// A pure routine over a small record: a sequence cut by the end of one read is
// kept and finished by the next. The host calls DecodeTerminalTimeout when no
// byte came for the time DecoderPendingWait asks for, which is how a lone Esc
// is told from the start of a sequence.
#pragma once

#include "platform/mouse_report.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TerminalEventKind : std::uint8_t {
    Key,                    // keyWord + modifiers (+ codePoint for KeyBeyondCp437)
    Paste,                  // text: the pasted text in code page 437, utf8: as the terminal sent it
    KittyKeyboardReply,     // the terminal answered CSI ? u: it speaks kitty's protocol
    PrimaryAttributesReply, // DA1 answer; it ends the replies to start-up queries
    CursorShapeReply,       // value: the DECSCUSR shape the terminal reported
    CursorPositionReply,    // value: (row << 16) | column, 1-based, of the start-up cursor
    Mouse,                  // mouse + modifiers: an SGR mouse report
};

struct TerminalEvent {
    TerminalEventKind kind = TerminalEventKind::Key;
    std::uint16_t keyWord = 0;
    std::uint8_t modifiers = 0; // flag byte bits: FlagLeftShift, FlagCtrl, FlagAlt
    int value = 0;
    std::string text;
    std::string utf8{};             // Paste: the bytes as the terminal sent them
    std::uint64_t bytesDropped = 0; // Paste: bytes past MaxPasteBytes, not kept
    MouseReport mouse{};
    std::uint32_t codePoint = 0; // Key: the character of KeyBeyondCp437
};

// A control string (DCS, OSC, APC, PM or SOS) under way: its bytes are dropped
// as they come, up to its terminator.
enum class ControlString : std::uint8_t { None, SevenBit, EightBit };

struct TerminalInputDecoder {
    std::string pending;    // the start of an unfinished sequence
    bool inPaste = false;   // between CSI 200~ and CSI 201~
    std::string pasteBytes; // the paste so far, as the terminal sent it (UTF-8)
    std::uint64_t pasteBytesDropped = 0; // the paste's bytes past MaxPasteBytes
    ControlString openString = ControlString::None;
    char stringIntroducer = 0; // 'P', ']', '_', '^' or 'X' of the open string
    std::string stringHead;    // the first bytes of its body, enough to read a short reply
    // Start-up queries are unanswered: ESC P, ESC _, ESC ^ and ESC X that end
    // the bytes at hand wait for the rest of their string. Otherwise such an
    // ESC pair with nothing after it is Alt with that key.
    bool expectingReplies = false;
    // A cursor position report was asked for and has not come. Until it does,
    // CSI 1;n R is that report and not F3 with modifiers (the report for any
    // other row is never a key). DA1, asked after it, also ends the wait.
    bool cursorReportExpected = false;
    // The terminal answered the kitty keyboard query: a bare CSI P is kitty's
    // F1 and not st's Del.
    bool kittyProtocol = false;
    // The terminal numbers Shift+F1 and Shift+F2 as F11 and F12 (CSI 23~ and
    // CSI 24~), as rxvt and the Linux console do; elsewhere those are F11, F12.
    bool shiftFunctionKeysAsF11 = false;
    // The terminal sends ISO 8859-1 text: a byte that is no part of UTF-8 is
    // typed as its Latin-1 character instead of being dropped.
    bool latin1Text = false;
};

inline constexpr std::size_t MaxSequenceBytes = 4096;      // longer unfinished sequences are dropped
inline constexpr std::size_t MaxPasteBytes = 16u << 20;    // the rest of a longer paste is dropped

void DecodeTerminalInput(TerminalInputDecoder& decoder, std::string_view bytes, std::vector<TerminalEvent>& events);

enum class PendingWait : std::uint8_t {
    None,        // nothing unfinished: wait for input as long as needed
    LoneEscape,  // an ESC alone: wait briefly, then it is the Esc key
    Sequence,    // a sequence under way: wait longer before giving up on it
};
PendingWait DecoderPendingWait(const TerminalInputDecoder& decoder);
// No more bytes came: a lone ESC becomes Esc (two of them two Escs), ESC + one
// byte becomes Alt with that key, the bytes of an unfinished UTF-8 character
// are stray bytes, an unfinished control string or other sequence is dropped.
// A paste stays open.
void DecodeTerminalTimeout(TerminalInputDecoder& decoder, std::vector<TerminalEvent>& events);

// Whether a locale name (the value of LC_ALL, LC_CTYPE or LANG) names the
// ISO 8859-1 character set: "de_DE.ISO-8859-1", "fr_FR.latin1@euro".
bool LocaleIsLatin1(std::string_view locale);
