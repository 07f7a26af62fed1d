// What xterm 379, rxvt-unicode 9.30, st 0.9 and kitty 0.26.5 send for the keys
// MIRO binds (and a few more), recorded in their default configurations after
// MIRO's start-up queries and modes, then again in keypad transmit mode ("xterm
// keypad"; only the keys whose bytes change there). One row for the same key
// and bytes, naming every terminal that sent them. Each recording decodes to the keystroke
// the README's key table promises for that terminal, also when the bytes come
// cut into two reads at any point; an empty recording is a key the terminal
// keeps for itself.
#include "platform/bios.h"
#include "platform/terminal_input_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Each expected Shift is the left Shift flag, and Show prints the whole modifiers byte, so a
// decoder that reported some other Shift bit would fail these rows even with the right key word.
constexpr std::uint8_t S = FlagLeftShift, C = FlagCtrl, A = FlagAlt;

// A key as the decoder should report it. Flags stand beside the word because the word alone can be
// ambiguous: Ctrl+Left and Ctrl+Shift+Left are both 0x7300 and differ only in C against C | S.
struct Keystroke {
    // The low byte is the character and the high byte the key's scan code: a is 0x1E61, with 0x61
    // for the letter, and F1 is 0x3B00, with no character.
    std::uint16_t word;
    std::uint8_t flags;
};

// For rows whose bytes are empty too. Decode then feeds one empty read, and the row passes only if
// the decoder makes no keystroke or paste of it.
const std::vector<Keystroke> Kept;
// Names the true that ends a pasted row, whose key list stays empty.
constexpr bool Pasted = true;

// A row holds one keystroke, or is Kept with no bytes, or is pasted with no keystroke. The same
// bytes may stand in several rows with different meanings, since each row is decoded by the setup
// of its own terminal: ESC [ P is Del for st but F1 for kitty.
struct Recording {
    // Separated by single spaces, because SentBy looks for whole words. The word keypad selects
    // nothing by itself: an "st keypad" row is matched by st and decoded with the ordinary st
    // setup, so one decoder has to understand both modes.
    const char* terminals; // who sent these bytes for the key ("st keypad": st in keypad transmit mode)
    // Appears only in failure messages; the decoding never sees it.
    const char* key;
    // Built from a plain literal, so it would end at a NUL byte; no row has one. A hex escape also
    // swallows any hex digits that follow it: ESC followed directly by a letter from a to f has to
    // be written as two adjacent literals, while "\x1bx" is fine because x is not a hex digit.
    std::string_view bytes;
    std::vector<Keystroke> keys;
    // Show writes only the word paste for this, so the text between the paste brackets is not
    // compared.
    bool pasted = false; // the terminal pasted its selection instead
};

// When a terminal sends the same bytes for two keys, both rows must expect the same keystroke,
// since the decoder cannot tell them apart: st sends ESC [ H for Home and for Ctrl+Home, so both
// expect 0x4700 without flags. A row for a newly recorded key therefore has to agree with the rows
// of that terminal that already have its bytes.
const std::vector<Recording> Recordings = {
    {"xterm urxvt st", "Esc", "\x1b", {{0x011B, 0}}},
    {"xterm st", "F1", "\x1bOP", {{0x3B00, 0}}},
    {"xterm st", "F2", "\x1bOQ", {{0x3C00, 0}}},
    {"xterm", "Ctrl+S", "\x1b[27;5;115~", {{0x1F13, C}}},
    {"xterm", "Ctrl+Shift+S", "\x1b[27;6;83~", {{0x1F13, C | S}}},
    {"xterm st kitty", "Shift+F2", "\x1b[1;2Q", {{0x5500, S}}},
    {"xterm st", "F3", "\x1bOR", {{0x3D00, 0}}},
    {"xterm urxvt st kitty", "F6", "\x1b[17~", {{0x4000, 0}}},
    {"xterm st kitty", "Alt+F6", "\x1b[17;3~", {{0x6D00, A}}},
    {"xterm st kitty", "Alt+F5", "\x1b[15;3~", {{0x6C00, A}}},
    {"xterm st kitty", "Alt+F2", "\x1b[1;3Q", {{0x6900, A}}},
    {"xterm st kitty", "Alt+F3", "\x1b[1;3R", {{0x6A00, A}}},
    {"xterm urxvt st kitty", "Up", "\x1b[A", {{0x4800, 0}}},
    {"xterm urxvt st kitty", "Down", "\x1b[B", {{0x5000, 0}}},
    {"xterm urxvt st kitty", "Left", "\x1b[D", {{0x4B00, 0}}},
    {"xterm urxvt st kitty", "Right", "\x1b[C", {{0x4D00, 0}}},
    {"xterm st kitty", "Home", "\x1b[H", {{0x4700, 0}}},
    {"xterm kitty", "End", "\x1b[F", {{0x4F00, 0}}},
    {"xterm urxvt st kitty", "PgUp", "\x1b[5~", {{0x4900, 0}}},
    {"xterm urxvt st kitty", "PgDn", "\x1b[6~", {{0x5100, 0}}},
    {"xterm kitty", "Ctrl+Home", "\x1b[1;5H", {{0x7700, C}}},
    {"xterm kitty st keypad", "Ctrl+End", "\x1b[1;5F", {{0x7500, C}}},
    {"xterm st kitty", "Ctrl+Left", "\x1b[1;5D", {{0x7300, C}}},
    {"xterm st kitty", "Ctrl+Right", "\x1b[1;5C", {{0x7400, C}}},
    {"xterm st kitty", "Shift+Up", "\x1b[1;2A", {{0x4838, S}}},
    {"xterm st kitty", "Shift+Down", "\x1b[1;2B", {{0x5032, S}}},
    {"xterm st kitty", "Shift+Left", "\x1b[1;2D", {{0x4B34, S}}},
    {"xterm st kitty", "Shift+Right", "\x1b[1;2C", {{0x4D36, S}}},
    {"xterm kitty st keypad", "Shift+Home", "\x1b[1;2H", {{0x4737, S}}},
    {"xterm kitty st keypad", "Shift+End", "\x1b[1;2F", {{0x4F31, S}}},
    {"xterm urxvt", "Shift+PgUp", "", Kept},
    {"xterm urxvt", "Shift+PgDn", "", Kept},
    {"xterm st", "Ctrl+Shift+Left", "\x1b[1;6D", {{0x7300, C | S}}},
    {"xterm st", "Ctrl+Shift+Right", "\x1b[1;6C", {{0x7400, C | S}}},
    {"xterm urxvt kitty st keypad", "Ins", "\x1b[2~", {{0x5200, 0}}},
    {"xterm urxvt st kitty", "Enter", "\x0d", {{0x1C0D, 0}}},
    {"xterm urxvt st kitty", "Backspace", "\x7f", {{0x0E08, 0}}},
    {"xterm urxvt kitty st keypad", "Del", "\x1b[3~", {{0x5300, 0}}},
    {"xterm urxvt st kitty", "Tab", "\x09", {{0x0F09, 0}}},
    {"xterm urxvt st", "Shift+Tab", "\x1b[Z", {{0x0F00, S}}},
    {"xterm", "Ctrl+X", "\x1b[27;5;120~", {{0x2D18, C}}},
    {"xterm kitty st keypad", "Shift+Del", "\x1b[3;2~", {{0x532E, S}}},
    {"xterm", "Ctrl+C", "\x1b[27;5;99~", {{0x2E03, C}}},
    {"xterm", "Ctrl+V", "\x1b[27;5;118~", {{0x2F16, C}}},
    {"xterm", "Ctrl+U", "\x1b[27;5;117~", {{0x1615, C}}},
    {"xterm urxvt st kitty", "Shift+Ins", "\x1b[200~PRIMARYSEL\x1b[201~", {}, Pasted},
    {"xterm", "Ctrl+Y", "\x1b[27;5;121~", {{0x1519, C}}},
    {"xterm", "Ctrl+L", "\x1b[27;5;108~", {{0x260C, C}}},
    {"xterm", "Ctrl+F", "\x1b[27;5;102~", {{0x2106, C}}},
    {"xterm", "Ctrl+Shift+F", "\x1b[27;6;70~", {{0x2106, C | S}}},
    {"xterm", "Ctrl+K", "\x1b[27;5;107~", {{0x250B, C}}},
    {"xterm", "Ctrl+Z", "\x1b[27;5;122~", {{0x2C1A, C}}},
    {"xterm", "Ctrl+Shift+Z", "\x1b[27;6;90~", {{0x2C1A, C | S}}},
    {"xterm", "Alt+Backspace", "\x1b[27;3;127~", {{0x0E00, A}}},
    {"xterm urxvt st kitty", "a", "a", {{0x1E61, 0}}},
    {"xterm", "Alt+x", "\x1b[27;3;120~", {{0x2D00, A}}},
    {"xterm st", "KP_Home (NumLock off)", "\x1b[H", {{0x4700, 0}}},
    {"xterm", "KP_End (NumLock off)", "\x1b[F", {{0x4F00, 0}}},
    {"xterm urxvt st", "KP_Up (NumLock off)", "\x1b[A", {{0x4800, 0}}},
    {"xterm urxvt st", "KP_Prior (NumLock off)", "\x1b[5~", {{0x4900, 0}}},
    {"xterm urxvt st keypad", "KP_Insert (NumLock off)", "\x1b[2~", {{0x5200, 0}}},
    {"xterm urxvt st keypad", "KP_Delete (NumLock off)", "\x1b[3~", {{0x5300, 0}}},
    {"xterm urxvt st", "KP_Enter (NumLock off)", "\x0d", {{0x1C0D, 0}}},
    {"xterm", "Ctrl+KP_Home (NumLock off)", "\x1b[1;5H", {{0x7700, C}}},
    {"xterm st keypad", "Shift+KP_End (NumLock off)", "\x1b[1;2F", {{0x4F31, S}}},
    {"xterm urxvt st kitty", "KP_Home (NumLock on)", "7", {{0x0837, 0}}},
    {"xterm urxvt st kitty", "KP_End (NumLock on)", "1", {{0x0231, 0}}},
    {"xterm urxvt st kitty", "KP_Up (NumLock on)", "8", {{0x0938, 0}}},
    {"xterm urxvt st kitty", "KP_Prior (NumLock on)", "9", {{0x0A39, 0}}},
    {"xterm urxvt st kitty", "KP_Insert (NumLock on)", "0", {{0x0B30, 0}}},
    {"xterm urxvt st kitty", "KP_Delete (NumLock on)", ".", {{0x342E, 0}}},
    {"xterm urxvt st", "KP_Enter (NumLock on)", "\x0d", {{0x1C0D, 0}}},
    {"xterm urxvt", "Ctrl+KP_Home (NumLock on)", "7", {{0x0837, 0}}}, // sent as the digit
    {"xterm st keypad", "Shift+KP_End (NumLock on)", "\x1b[1;2F", {{0x4F31, S}}},
    {"urxvt", "F1", "\x1b[11~", {{0x3B00, 0}}},
    {"urxvt", "F2", "\x1b[12~", {{0x3C00, 0}}},
    {"urxvt st", "Ctrl+S", "\x13", {{0x1F13, C}}},
    {"urxvt st", "Ctrl+Shift+S", "\x13", {{0x1F13, C}}}, // Shift is lost
    {"urxvt", "Shift+F2", "\x1b[24~", {{0x5500, S}}},
    {"urxvt", "F3", "\x1b[13~", {{0x3D00, 0}}},
    {"urxvt", "Alt+F6", "\x1b\x1b[17~", {{0x6D00, A}}},
    {"urxvt", "Alt+F5", "\x1b\x1b[15~", {{0x6C00, A}}},
    {"urxvt", "Alt+F2", "\x1b\x1b[12~", {{0x6900, A}}},
    {"urxvt", "Alt+F3", "\x1b\x1b[13~", {{0x6A00, A}}},
    {"urxvt", "Home", "\x1b[7~", {{0x4700, 0}}},
    {"urxvt", "End", "\x1b[8~", {{0x4F00, 0}}},
    {"urxvt", "Ctrl+Home", "\x1b[7^", {{0x7700, C}}},
    {"urxvt", "Ctrl+End", "\x1b[8^", {{0x7500, C}}},
    {"urxvt", "Ctrl+Left", "\x1bOd", {{0x7300, C}}},
    {"urxvt", "Ctrl+Right", "\x1bOc", {{0x7400, C}}},
    {"urxvt", "Shift+Up", "\x1b[a", {{0x4838, S}}},
    {"urxvt", "Shift+Down", "\x1b[b", {{0x5032, S}}},
    {"urxvt", "Shift+Left", "\x1b[d", {{0x4B34, S}}},
    {"urxvt", "Shift+Right", "\x1b[c", {{0x4D36, S}}},
    {"urxvt", "Shift+Home", "\x1b[7$", {{0x4737, S}}},
    {"urxvt", "Shift+End", "\x1b[8$", {{0x4F31, S}}},
    {"urxvt", "Ctrl+Shift+Left", "\x1b[d", {{0x4B34, S}}}, // sent as Shift+Left
    {"urxvt", "Ctrl+Shift+Right", "\x1b[c", {{0x4D36, S}}}, // sent as Shift+Right
    {"urxvt st", "Ctrl+X", "\x18", {{0x2D18, C}}},
    {"urxvt", "Shift+Del", "\x1b[3$", {{0x532E, S}}},
    {"urxvt st", "Ctrl+C", "\x03", {{0x2E03, C}}},
    {"urxvt st", "Ctrl+V", "\x16", {{0x2F16, C}}},
    {"urxvt st", "Ctrl+U", "\x15", {{0x1615, C}}},
    {"urxvt st", "Ctrl+Y", "\x19", {{0x1519, C}}},
    {"urxvt st", "Ctrl+L", "\x0c", {{0x260C, C}}},
    {"urxvt st", "Ctrl+F", "\x06", {{0x2106, C}}},
    {"urxvt", "Ctrl+Shift+F", "\x0f", {{0x180F, C}}}, // its character-code input sends Ctrl+O
    {"urxvt st", "Ctrl+K", "\x0b", {{0x250B, C}}},
    {"urxvt st", "Ctrl+Z", "\x1a", {{0x2C1A, C}}},
    {"urxvt st", "Ctrl+Shift+Z", "\x1a", {{0x2C1A, C}}}, // Shift is lost
    {"urxvt st", "Alt+Backspace", "\x1b\x7f", {{0x0E00, A}}},
    {"urxvt st", "Alt+x", "\x1bx", {{0x2D00, A}}},
    {"urxvt", "KP_Home (NumLock off)", "\x1b[7~", {{0x4700, 0}}},
    {"urxvt", "KP_End (NumLock off)", "\x1b[8~", {{0x4F00, 0}}},
    {"urxvt", "Ctrl+KP_Home (NumLock off)", "\x1b[7^", {{0x7700, C}}},
    {"urxvt", "Shift+KP_End (NumLock off)", "\x1bOq", {{0x4F00, 0}}}, // sent as its keypad code
    {"urxvt", "Shift+KP_End (NumLock on)", "\x1b[8$", {{0x4F31, S}}},
    {"st", "End", "\x1b[4~", {{0x4F00, 0}}},
    {"st", "Ctrl+Home", "\x1b[H", {{0x4700, 0}}}, // sent as Home
    {"st", "Ctrl+End", "\x1b[J", {{0x7500, C}}},
    {"st", "Shift+Home", "\x1b[2J", {{0x4737, S}}},
    {"st", "Shift+End", "\x1b[K", {{0x4F31, S}}},
    {"st kitty", "Shift+PgUp", "\x1b[5;2~", {{0x4939, S}}},
    {"st kitty", "Shift+PgDn", "\x1b[6;2~", {{0x5133, S}}},
    {"st", "Ins", "\x1b[4h", {{0x5200, 0}}},
    {"st", "Del", "\x1b[P", {{0x5300, 0}}},
    {"st", "Shift+Del", "\x1b[2K", {{0x532E, S}}},
    {"st", "Ctrl+Shift+F", "\x06", {{0x2106, C}}}, // Shift is lost
    {"st", "KP_End (NumLock off)", "\x1b[4~", {{0x4F00, 0}}},
    {"st", "KP_Insert (NumLock off)", "\x1b[4h", {{0x5200, 0}}},
    {"st", "KP_Delete (NumLock off)", "\x1b[P", {{0x5300, 0}}},
    {"st", "Ctrl+KP_Home (NumLock off)", "\x1b[H", {{0x4700, 0}}}, // sent as Home
    {"st", "Shift+KP_End (NumLock off)", "\x1b[K", {{0x4F31, S}}},
    {"st", "Ctrl+KP_Home (NumLock on)", "\x1f", {{0x0C1F, C}}}, // sent as Ctrl+_
    {"st", "Shift+KP_End (NumLock on)", "\x1b[K", {{0x4F31, S}}},
    {"kitty", "Esc", "\x1b[27u", {{0x011B, 0}}},
    {"kitty", "F1", "\x1b[P", {{0x3B00, 0}}},
    {"kitty", "F2", "\x1b[Q", {{0x3C00, 0}}},
    {"kitty", "Ctrl+S", "\x1b[115;5u", {{0x1F13, C}}},
    {"kitty", "Ctrl+Shift+S", "\x1b[200~PRIMARYSEL\x1b[201~", {}, Pasted}, // kitty pastes its selection
    {"kitty", "F3", "\x1b[R", {{0x3D00, 0}}},
    {"kitty", "Ctrl+Shift+Left", "", Kept},
    {"kitty", "Ctrl+Shift+Right", "", Kept},
    {"kitty", "Shift+Tab", "\x1b[9;2u", {{0x0F00, S}}},
    {"kitty", "Ctrl+X", "\x1b[120;5u", {{0x2D18, C}}},
    {"kitty", "Ctrl+C", "\x1b[99;5u", {{0x2E03, C}}},
    {"kitty", "Ctrl+V", "\x1b[118;5u", {{0x2F16, C}}},
    {"kitty", "Ctrl+U", "\x1b[117;5u", {{0x1615, C}}},
    {"kitty", "Ctrl+Y", "\x1b[121;5u", {{0x1519, C}}},
    {"kitty", "Ctrl+L", "\x1b[108;5u", {{0x260C, C}}},
    {"kitty", "Ctrl+F", "\x1b[102;5u", {{0x2106, C}}},
    {"kitty", "Ctrl+Shift+F", "", Kept},
    {"kitty", "Ctrl+K", "\x1b[107;5u", {{0x250B, C}}},
    {"kitty", "Ctrl+Z", "\x1b[122;5u", {{0x2C1A, C}}},
    {"kitty", "Ctrl+Shift+Z", "", Kept},
    {"kitty", "Alt+Backspace", "\x1b[127;3u", {{0x0E00, A}}},
    {"kitty", "Alt+x", "\x1b[120;3u", {{0x2D00, A}}},
    {"kitty", "KP_Home (NumLock off)", "\x1b[57423u", {{0x4700, 0}}},
    {"kitty", "KP_End (NumLock off)", "\x1b[57424u", {{0x4F00, 0}}},
    {"kitty", "KP_Up (NumLock off)", "\x1b[57419u", {{0x4800, 0}}},
    {"kitty", "KP_Prior (NumLock off)", "\x1b[57421u", {{0x4900, 0}}},
    {"kitty", "KP_Insert (NumLock off)", "\x1b[57425u", {{0x5200, 0}}},
    {"kitty", "KP_Delete (NumLock off)", "\x1b[57426u", {{0x5300, 0}}},
    {"kitty", "KP_Enter (NumLock off)", "\x1b[57414u", {{0x1C0D, 0}}},
    {"kitty", "Ctrl+KP_Home (NumLock off)", "\x1b[57423;5u", {{0x7700, C}}},
    {"kitty", "Shift+KP_End (NumLock off)", "\x1b[57424;2u", {{0x4F31, S}}},
    {"kitty", "KP_Enter (NumLock on)", "\x1b[57414;129u", {{0x1C0D, 0}}},
    {"kitty", "Ctrl+KP_Home (NumLock on)", "\x1b[57406;133u", {{0x7700, C}}},
    {"kitty", "Shift+KP_End (NumLock on)", "\x1b[57424;130u", {{0x4F31, S}}},
    {"xterm keypad st keypad", "Up", "\x1bOA", {{0x4800, 0}}},
    {"xterm keypad st keypad", "Down", "\x1bOB", {{0x5000, 0}}},
    {"xterm keypad st keypad", "Left", "\x1bOD", {{0x4B00, 0}}},
    {"xterm keypad st keypad", "Right", "\x1bOC", {{0x4D00, 0}}},
    {"xterm keypad", "Home", "\x1bOH", {{0x4700, 0}}},
    {"xterm keypad", "End", "\x1bOF", {{0x4F00, 0}}},
    {"xterm keypad", "KP_Home (NumLock off)", "\x1bOH", {{0x4700, 0}}},
    {"xterm keypad", "KP_End (NumLock off)", "\x1bOF", {{0x4F00, 0}}},
    {"xterm keypad", "KP_Up (NumLock off)", "\x1bOA", {{0x4800, 0}}},
    {"xterm keypad urxvt keypad", "KP_Enter (NumLock off)", "\x1bOM", {{0x1C0D, 0}}},
    {"urxvt keypad", "KP_Home (NumLock off)", "\x1bOw", {{0x4700, 0}}},
    {"urxvt keypad", "KP_End (NumLock off)", "\x1bOq", {{0x4F00, 0}}},
    {"urxvt keypad st keypad", "KP_Up (NumLock off)", "\x1bOx", {{0x4800, 0}}},
    {"urxvt keypad", "KP_Prior (NumLock off)", "\x1bOy", {{0x4900, 0}}},
    {"urxvt keypad", "KP_Insert (NumLock off)", "\x1bOp", {{0x5200, 0}}},
    {"urxvt keypad", "KP_Delete (NumLock off)", "\x1bOn", {{0x5300, 0}}},
    {"urxvt keypad", "Ctrl+KP_Home (NumLock off)", "\x1bOw", {{0x4700, 0}}}, // sent as its keypad code
    {"urxvt keypad", "Shift+KP_End (NumLock off)", "\x1b[8$", {{0x4F31, S}}},
    {"st keypad", "Home", "\x1b[1~", {{0x4700, 0}}},
    {"st keypad", "Ctrl+Home", "\x1b[1~", {{0x4700, 0}}}, // sent as Home
    {"st keypad", "KP_Home (NumLock off)", "\x1b[1~", {{0x4700, 0}}},
    {"st keypad", "Ctrl+KP_Home (NumLock off)", "\x1b[1~", {{0x4700, 0}}}, // sent as Home
};

// One decoder state to test from. The test walks these setups and picks the matching recordings,
// so rows naming a terminal that has no setup here would be skipped without a failure.
struct TerminalSetup {
    // Must be spelled exactly as the word in Recording::terminals.
    const char* terminal;
    // Fed to the decoder as a single read before any key. Each of these strings contains a cursor
    // position report, ESC [ 1 ; 1 R, and none of them may come out as a keystroke or a paste.
    std::string_view replies; // its answers to the start-up queries
    // True for urxvt alone. Its Shift+F2 row expects the Shift flag from ESC [ 24 ~, bytes that
    // carry no modifier parameter of their own.
    bool shiftFunctionKeysAsF11; // as the terminal face sets it from TERM
};

// Terminals answer CSI ? u only when they speak kitty's protocol, so kitty's
// recordings are decoded with its protocol on.
const std::vector<TerminalSetup> Setups = {
    {"xterm", "\x1bP1$r2 q\x1b\\\x1b[1;1R\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", false},
    {"urxvt", "\x1b[1;1R\x1b[?1;2c", true},
    {"st", "\x1b[1;1R\x1b[?6c", false},
    {"kitty", "\x1bP1$r1 q\x1b\\\x1b[?0u\x1b[1;1R\x1b[?62;c", false},
};

// Keystrokes, a paste as "paste", and then a z typed after the recording.
std::string Show(const std::vector<TerminalEvent>& events)
{
    std::string text;
    // The longest text expected here is nine bytes with its NUL, as in "3B00/00 ". Even eight hex
    // digits for both numbers would take only 19.
    char buffer[32];
    for (const TerminalEvent& e : events) {
        if (e.kind == TerminalEventKind::Paste) text += "paste ";
        // Events of other kinds leave no trace in the text, which lets AfterReplies compare with
        // an empty string whatever else the replies produce.
        if (e.kind != TerminalEventKind::Key) continue;
        std::snprintf(buffer, sizeof buffer, "%04X/%02X ", e.keyWord, e.modifiers);
        text += buffer;
    }
    return text;
}

// Builds the expected events and prints them with the same function as the decoded ones, so both
// sides share one format down to the trailing blank. The row for a gives "1E61/00 2C7A/00 ".
std::string Show(const Recording& r)
{
    std::vector<TerminalEvent> events;
    // The last two fields are left zero and empty because Show does not read them.
    for (Keystroke k : r.keys) events.push_back({TerminalEventKind::Key, k.word, k.flags, 0, {}});
    if (r.pasted) events.push_back({TerminalEventKind::Paste, 0, 0, 0, {}});
    // The z that Decode types at the end. It shows that the decoder has returned to its ground
    // state: a sequence still half open would swallow the letter or turn it into something else,
    // and the texts would differ.
    events.push_back({TerminalEventKind::Key, 0x2C7A, 0, 0, {}});
    return Show(events);
}

// The decoder as the terminal face holds it after the start-up replies.
TerminalInputDecoder AfterReplies(const TerminalSetup& t)
{
    TerminalInputDecoder decoder;
    decoder.shiftFunctionKeysAsF11 = t.shiftFunctionKeysAsF11;
    // Set before the replies are decoded, as at start-up. It matters because a key can look like a
    // reply: Alt+F3 arrives as ESC [ 1 ; 3 R, which has the form of a cursor position report.
    decoder.expectingReplies = decoder.cursorReportExpected = true;
    std::vector<TerminalEvent> events;
    DecodeTerminalInput(decoder, t.replies, events);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and does not compile in a
    // function that returns a decoder. After a failure the keys are still tried.
    EXPECT_EQ(Show(events), "") << t.terminal << " replies";
    // Only this flag is cleared by hand. What the replies did to cursorReportExpected and the rest
    // of the state stays as the decoder left it, and the keys are decoded from there.
    decoder.expectingReplies = false;
    return decoder;
}

// The reads as the face hands them over, its wait running out after the last,
// then a z typed.
std::string Decode(TerminalInputDecoder decoder, const std::vector<std::string_view>& reads)
{
    // The decoder comes in by value, so each call starts from the state after the replies and
    // nothing carries over from one key or cut to the next.
    std::vector<TerminalEvent> events;
    // No wait runs out between the reads. ESC in one read and [A in the next must still make Up,
    // so the decoder has to hold the unfinished start in its state.
    for (std::string_view read : reads) DecodeTerminalInput(decoder, read, events);
    // A lone ESC may be the Esc key or the start of a sequence, and only the end of the wait
    // settles it. This has to come before the z, because ESC followed by a letter is also how
    // urxvt and st send Alt with that letter.
    if (DecoderPendingWait(decoder) != PendingWait::None) DecodeTerminalTimeout(decoder, events);
    DecodeTerminalInput(decoder, "z", events);
    return Show(events);
}

bool SentBy(const Recording& r, std::string_view terminal)
{
    // Blanks around both the list and the name let the first and last words match like those in
    // the middle: "xterm st" becomes " xterm st ", in which " st " is found.
    std::string words = std::string(" ") + r.terminals + " ";
    return words.find(" " + std::string(terminal) + " ") != std::string::npos;
}

} // namespace

// A recording of n bytes is decoded n times for each terminal that sent it, once whole and once
// for each place between two bytes. The checks do not stop at the first failure, so one run lists
// all the keys and cuts that a decoder change breaks.
TEST(TerminalRecordings, EveryRecordedKeyDecodesAsTheReadmeSays)
{
    for (const TerminalSetup& t : Setups) {
        // Prepared once per terminal and const; Decode works on copies of it.
        const TerminalInputDecoder decoder = AfterReplies(t);
        for (const Recording& r : Recordings) {
            if (!SentBy(r, t.terminal)) continue;
            // The braces make a list of one read, the whole recording at once.
            EXPECT_EQ(Decode(decoder, {r.bytes}), Show(r)) << t.terminal << ": " << r.key;
            // The cut stays inside the recording, so neither part is empty: ESC [ A is tried as
            // ESC and [A, then as ESC [ and A. Recordings of one byte or none skip the loop.
            for (std::size_t cut = 1; cut < r.bytes.size(); ++cut)
                EXPECT_EQ(Decode(decoder, {r.bytes.substr(0, cut), r.bytes.substr(cut)}), Show(r))
                    << t.terminal << ": " << r.key << " cut after byte " << cut;
        }
    }
}
