// Turns the bytes a terminal sends into keystrokes of the emulated PC keyboard:
// BIOS key words (standard service 00h, US layout) with the flag byte bits of the
// modifiers held. It understands the legacy and xterm forms (C0 bytes, ESC
// prefix for Alt, CSI and SS3 keys with modifier parameters), kitty's CSI u,
// xterm's modifyOtherKeys, tmux's re-encodings, rxvt and Linux console forms,
// bracketed paste, and it swallows the terminal's replies to queries.
//
// A pure routine over a small record: a sequence cut by the end of one read is
// kept and finished by the next. The host calls DecodeTerminalTimeout when no
// byte came for the time DecoderPendingWait asks for, which is how a lone Esc
// is told from the start of a sequence.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TerminalEventKind : std::uint8_t {
    Key,                    // keyWord + modifiers
    Paste,                  // text: the pasted text in code page 437
    KittyKeyboardReply,     // the terminal answered CSI ? u: it speaks kitty's protocol
    PrimaryAttributesReply, // DA1 answer; it ends the replies to start-up queries
    CursorShapeReply,       // value: the DECSCUSR shape the terminal reported
    CursorPositionReply,    // value: (row << 16) | column, 1-based, of the start-up cursor
};

struct TerminalEvent {
    TerminalEventKind kind = TerminalEventKind::Key;
    std::uint16_t keyWord = 0;
    std::uint8_t modifiers = 0; // flag byte bits: FlagLeftShift, FlagCtrl, FlagAlt
    int value = 0;
    std::string text;
    std::uint64_t bytesDropped = 0; // Paste: bytes past MaxPasteBytes, not kept
};

struct TerminalInputDecoder {
    std::string pending;    // the start of an unfinished sequence
    bool inPaste = false;   // between CSI 200~ and CSI 201~
    std::string pasteBytes; // the paste so far, as the terminal sent it (UTF-8)
    std::uint64_t pasteBytesDropped = 0; // the paste's bytes past MaxPasteBytes
    // While start-up queries are unanswered, ESC P, ESC ], ESC _, ESC ^ and ESC X
    // open reply strings; otherwise they are Alt with that key.
    bool expectingReplies = false;
    // The terminal's Backspace sends 0x08 (terminfo kbs); then 0x08 is Backspace
    // and not Ctrl+H.
    bool backspaceSendsCtrlH = false;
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
// No more bytes came: a lone ESC becomes Esc, ESC + one byte becomes Alt with
// that key, anything else unfinished is dropped. A paste stays open.
void DecodeTerminalTimeout(TerminalInputDecoder& decoder, std::vector<TerminalEvent>& events);
