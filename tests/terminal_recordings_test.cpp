// What xterm 379, rxvt-unicode 9.30, st 0.9 and kitty 0.26.5 send for the keys
// MIRO binds (and a few more), recorded in their default configurations after
// MIRO's start-up queries and modes, then again in keypad transmit mode (only
// the keys whose bytes change there). Each recording decodes to the keystroke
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

constexpr std::uint8_t S = FlagLeftShift, C = FlagCtrl, A = FlagAlt;

struct Keystroke {
    std::uint16_t word;
    std::uint8_t flags;
};

const std::vector<Keystroke> Kept;
constexpr bool Pasted = true;

struct Recording {
    const char* key;
    std::string_view bytes;
    std::vector<Keystroke> keys;
    bool pasted = false; // the terminal pasted its selection instead
};

struct TerminalRecordings {
    const char* terminal;
    std::string_view replies; // its answers to the start-up queries
    std::vector<Recording> recordings;
};

// Terminals answer CSI ? u only when they speak kitty's protocol, so the
// recordings of kitty are decoded with its protocol on.
const std::vector<TerminalRecordings> Terminals = {
    {"xterm", "\x1bP1$r2 q\x1b\\\x1b[1;1R\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", {
        {"Esc", "\x1b", {{0x011B, 0}}},
        {"F1", "\x1bOP", {{0x3B00, 0}}},
        {"F2", "\x1bOQ", {{0x3C00, 0}}},
        {"Ctrl+S", "\x1b[27;5;115~", {{0x1F13, C}}},
        {"Ctrl+Shift+S", "\x1b[27;6;83~", {{0x1F13, C | S}}},
        {"Shift+F2", "\x1b[1;2Q", {{0x5500, S}}},
        {"F3", "\x1bOR", {{0x3D00, 0}}},
        {"F6", "\x1b[17~", {{0x4000, 0}}},
        {"Alt+F6", "\x1b[17;3~", {{0x6D00, A}}},
        {"Alt+F5", "\x1b[15;3~", {{0x6C00, A}}},
        {"Alt+F2", "\x1b[1;3Q", {{0x6900, A}}},
        {"Alt+F3", "\x1b[1;3R", {{0x6A00, A}}},
        {"Up", "\x1b[A", {{0x4800, 0}}},
        {"Down", "\x1b[B", {{0x5000, 0}}},
        {"Left", "\x1b[D", {{0x4B00, 0}}},
        {"Right", "\x1b[C", {{0x4D00, 0}}},
        {"Home", "\x1b[H", {{0x4700, 0}}},
        {"End", "\x1b[F", {{0x4F00, 0}}},
        {"PgUp", "\x1b[5~", {{0x4900, 0}}},
        {"PgDn", "\x1b[6~", {{0x5100, 0}}},
        {"Ctrl+Home", "\x1b[1;5H", {{0x7700, C}}},
        {"Ctrl+End", "\x1b[1;5F", {{0x7500, C}}},
        {"Ctrl+Left", "\x1b[1;5D", {{0x7300, C}}},
        {"Ctrl+Right", "\x1b[1;5C", {{0x7400, C}}},
        {"Shift+Up", "\x1b[1;2A", {{0x4838, S}}},
        {"Shift+Down", "\x1b[1;2B", {{0x5032, S}}},
        {"Shift+Left", "\x1b[1;2D", {{0x4B34, S}}},
        {"Shift+Right", "\x1b[1;2C", {{0x4D36, S}}},
        {"Shift+Home", "\x1b[1;2H", {{0x4737, S}}},
        {"Shift+End", "\x1b[1;2F", {{0x4F31, S}}},
        {"Shift+PgUp", "", Kept},
        {"Shift+PgDn", "", Kept},
        {"Ctrl+Shift+Left", "\x1b[1;6D", {{0x7300, C | S}}},
        {"Ctrl+Shift+Right", "\x1b[1;6C", {{0x7400, C | S}}},
        {"Ins", "\x1b[2~", {{0x5200, 0}}},
        {"Enter", "\x0d", {{0x1C0D, 0}}},
        {"Backspace", "\x7f", {{0x0E08, 0}}},
        {"Del", "\x1b[3~", {{0x5300, 0}}},
        {"Tab", "\x09", {{0x0F09, 0}}},
        {"Shift+Tab", "\x1b[Z", {{0x0F00, S}}},
        {"Ctrl+X", "\x1b[27;5;120~", {{0x2D18, C}}},
        {"Shift+Del", "\x1b[3;2~", {{0x532E, S}}},
        {"Ctrl+C", "\x1b[27;5;99~", {{0x2E03, C}}},
        {"Ctrl+V", "\x1b[27;5;118~", {{0x2F16, C}}},
        {"Ctrl+U", "\x1b[27;5;117~", {{0x1615, C}}},
        {"Shift+Ins", "\x1b[200~PRIMARYSEL\x1b[201~", {}, Pasted},
        {"Ctrl+Y", "\x1b[27;5;121~", {{0x1519, C}}},
        {"Ctrl+L", "\x1b[27;5;108~", {{0x260C, C}}},
        {"Ctrl+F", "\x1b[27;5;102~", {{0x2106, C}}},
        {"Ctrl+Shift+F", "\x1b[27;6;70~", {{0x2106, C | S}}},
        {"Ctrl+K", "\x1b[27;5;107~", {{0x250B, C}}},
        {"Ctrl+Z", "\x1b[27;5;122~", {{0x2C1A, C}}},
        {"Ctrl+Shift+Z", "\x1b[27;6;90~", {{0x2C1A, C | S}}},
        {"Alt+Backspace", "\x1b[27;3;127~", {{0x0E00, A}}},
        {"a", "a", {{0x1E61, 0}}},
        {"Alt+x", "\x1b[27;3;120~", {{0x2D00, A}}},
        {"KP_Home (NumLock off)", "\x1b[H", {{0x4700, 0}}},
        {"KP_End (NumLock off)", "\x1b[F", {{0x4F00, 0}}},
        {"KP_Up (NumLock off)", "\x1b[A", {{0x4800, 0}}},
        {"KP_Prior (NumLock off)", "\x1b[5~", {{0x4900, 0}}},
        {"KP_Insert (NumLock off)", "\x1b[2~", {{0x5200, 0}}},
        {"KP_Delete (NumLock off)", "\x1b[3~", {{0x5300, 0}}},
        {"KP_Enter (NumLock off)", "\x0d", {{0x1C0D, 0}}},
        {"Ctrl+KP_Home (NumLock off)", "\x1b[1;5H", {{0x7700, C}}},
        {"Shift+KP_End (NumLock off)", "\x1b[1;2F", {{0x4F31, S}}},
        {"KP_Home (NumLock on)", "7", {{0x0837, 0}}},
        {"KP_End (NumLock on)", "1", {{0x0231, 0}}},
        {"KP_Up (NumLock on)", "8", {{0x0938, 0}}},
        {"KP_Prior (NumLock on)", "9", {{0x0A39, 0}}},
        {"KP_Insert (NumLock on)", "0", {{0x0B30, 0}}},
        {"KP_Delete (NumLock on)", ".", {{0x342E, 0}}},
        {"KP_Enter (NumLock on)", "\x0d", {{0x1C0D, 0}}},
        {"Ctrl+KP_Home (NumLock on)", "7", {{0x0837, 0}}}, // sent as the digit
        {"Shift+KP_End (NumLock on)", "\x1b[1;2F", {{0x4F31, S}}},
    }},
    {"urxvt", "\x1b[1;1R\x1b[?1;2c", {
        {"Esc", "\x1b", {{0x011B, 0}}},
        {"F1", "\x1b[11~", {{0x3B00, 0}}},
        {"F2", "\x1b[12~", {{0x3C00, 0}}},
        {"Ctrl+S", "\x13", {{0x1F13, C}}},
        {"Ctrl+Shift+S", "\x13", {{0x1F13, C}}}, // Shift is lost
        {"Shift+F2", "\x1b[24~", {{0x5500, S}}},
        {"F3", "\x1b[13~", {{0x3D00, 0}}},
        {"F6", "\x1b[17~", {{0x4000, 0}}},
        {"Alt+F6", "\x1b\x1b[17~", {{0x6D00, A}}},
        {"Alt+F5", "\x1b\x1b[15~", {{0x6C00, A}}},
        {"Alt+F2", "\x1b\x1b[12~", {{0x6900, A}}},
        {"Alt+F3", "\x1b\x1b[13~", {{0x6A00, A}}},
        {"Up", "\x1b[A", {{0x4800, 0}}},
        {"Down", "\x1b[B", {{0x5000, 0}}},
        {"Left", "\x1b[D", {{0x4B00, 0}}},
        {"Right", "\x1b[C", {{0x4D00, 0}}},
        {"Home", "\x1b[7~", {{0x4700, 0}}},
        {"End", "\x1b[8~", {{0x4F00, 0}}},
        {"PgUp", "\x1b[5~", {{0x4900, 0}}},
        {"PgDn", "\x1b[6~", {{0x5100, 0}}},
        {"Ctrl+Home", "\x1b[7^", {{0x7700, C}}},
        {"Ctrl+End", "\x1b[8^", {{0x7500, C}}},
        {"Ctrl+Left", "\x1bOd", {{0x7300, C}}},
        {"Ctrl+Right", "\x1bOc", {{0x7400, C}}},
        {"Shift+Up", "\x1b[a", {{0x4838, S}}},
        {"Shift+Down", "\x1b[b", {{0x5032, S}}},
        {"Shift+Left", "\x1b[d", {{0x4B34, S}}},
        {"Shift+Right", "\x1b[c", {{0x4D36, S}}},
        {"Shift+Home", "\x1b[7$", {{0x4737, S}}},
        {"Shift+End", "\x1b[8$", {{0x4F31, S}}},
        {"Shift+PgUp", "", Kept},
        {"Shift+PgDn", "", Kept},
        {"Ctrl+Shift+Left", "\x1b[d", {{0x4B34, S}}}, // sent as Shift+Left
        {"Ctrl+Shift+Right", "\x1b[c", {{0x4D36, S}}}, // sent as Shift+Right
        {"Ins", "\x1b[2~", {{0x5200, 0}}},
        {"Enter", "\x0d", {{0x1C0D, 0}}},
        {"Backspace", "\x7f", {{0x0E08, 0}}},
        {"Del", "\x1b[3~", {{0x5300, 0}}},
        {"Tab", "\x09", {{0x0F09, 0}}},
        {"Shift+Tab", "\x1b[Z", {{0x0F00, S}}},
        {"Ctrl+X", "\x18", {{0x2D18, C}}},
        {"Shift+Del", "\x1b[3$", {{0x532E, S}}},
        {"Ctrl+C", "\x03", {{0x2E03, C}}},
        {"Ctrl+V", "\x16", {{0x2F16, C}}},
        {"Ctrl+U", "\x15", {{0x1615, C}}},
        {"Shift+Ins", "\x1b[200~PRIMARYSEL\x1b[201~", {}, Pasted},
        {"Ctrl+Y", "\x19", {{0x1519, C}}},
        {"Ctrl+L", "\x0c", {{0x260C, C}}},
        {"Ctrl+F", "\x06", {{0x2106, C}}},
        {"Ctrl+Shift+F", "\x0f", {{0x180F, C}}}, // its character-code input sends Ctrl+O
        {"Ctrl+K", "\x0b", {{0x250B, C}}},
        {"Ctrl+Z", "\x1a", {{0x2C1A, C}}},
        {"Ctrl+Shift+Z", "\x1a", {{0x2C1A, C}}}, // Shift is lost
        {"Alt+Backspace", "\x1b\x7f", {{0x0E00, A}}},
        {"a", "a", {{0x1E61, 0}}},
        {"Alt+x", "\x1bx", {{0x2D00, A}}},
        {"KP_Home (NumLock off)", "\x1b[7~", {{0x4700, 0}}},
        {"KP_End (NumLock off)", "\x1b[8~", {{0x4F00, 0}}},
        {"KP_Up (NumLock off)", "\x1b[A", {{0x4800, 0}}},
        {"KP_Prior (NumLock off)", "\x1b[5~", {{0x4900, 0}}},
        {"KP_Insert (NumLock off)", "\x1b[2~", {{0x5200, 0}}},
        {"KP_Delete (NumLock off)", "\x1b[3~", {{0x5300, 0}}},
        {"KP_Enter (NumLock off)", "\x0d", {{0x1C0D, 0}}},
        {"Ctrl+KP_Home (NumLock off)", "\x1b[7^", {{0x7700, C}}},
        {"Shift+KP_End (NumLock off)", "\x1bOq", {{0x4F00, 0}}}, // sent as its keypad code
        {"KP_Home (NumLock on)", "7", {{0x0837, 0}}},
        {"KP_End (NumLock on)", "1", {{0x0231, 0}}},
        {"KP_Up (NumLock on)", "8", {{0x0938, 0}}},
        {"KP_Prior (NumLock on)", "9", {{0x0A39, 0}}},
        {"KP_Insert (NumLock on)", "0", {{0x0B30, 0}}},
        {"KP_Delete (NumLock on)", ".", {{0x342E, 0}}},
        {"KP_Enter (NumLock on)", "\x0d", {{0x1C0D, 0}}},
        {"Ctrl+KP_Home (NumLock on)", "7", {{0x0837, 0}}}, // sent as the digit
        {"Shift+KP_End (NumLock on)", "\x1b[8$", {{0x4F31, S}}},
    }},
    {"st", "\x1b[1;1R\x1b[?6c", {
        {"Esc", "\x1b", {{0x011B, 0}}},
        {"F1", "\x1bOP", {{0x3B00, 0}}},
        {"F2", "\x1bOQ", {{0x3C00, 0}}},
        {"Ctrl+S", "\x13", {{0x1F13, C}}},
        {"Ctrl+Shift+S", "\x13", {{0x1F13, C}}}, // Shift is lost
        {"Shift+F2", "\x1b[1;2Q", {{0x5500, S}}},
        {"F3", "\x1bOR", {{0x3D00, 0}}},
        {"F6", "\x1b[17~", {{0x4000, 0}}},
        {"Alt+F6", "\x1b[17;3~", {{0x6D00, A}}},
        {"Alt+F5", "\x1b[15;3~", {{0x6C00, A}}},
        {"Alt+F2", "\x1b[1;3Q", {{0x6900, A}}},
        {"Alt+F3", "\x1b[1;3R", {{0x6A00, A}}},
        {"Up", "\x1b[A", {{0x4800, 0}}},
        {"Down", "\x1b[B", {{0x5000, 0}}},
        {"Left", "\x1b[D", {{0x4B00, 0}}},
        {"Right", "\x1b[C", {{0x4D00, 0}}},
        {"Home", "\x1b[H", {{0x4700, 0}}},
        {"End", "\x1b[4~", {{0x4F00, 0}}},
        {"PgUp", "\x1b[5~", {{0x4900, 0}}},
        {"PgDn", "\x1b[6~", {{0x5100, 0}}},
        {"Ctrl+Home", "\x1b[H", {{0x4700, 0}}}, // sent as Home
        {"Ctrl+End", "\x1b[J", {{0x7500, C}}},
        {"Ctrl+Left", "\x1b[1;5D", {{0x7300, C}}},
        {"Ctrl+Right", "\x1b[1;5C", {{0x7400, C}}},
        {"Shift+Up", "\x1b[1;2A", {{0x4838, S}}},
        {"Shift+Down", "\x1b[1;2B", {{0x5032, S}}},
        {"Shift+Left", "\x1b[1;2D", {{0x4B34, S}}},
        {"Shift+Right", "\x1b[1;2C", {{0x4D36, S}}},
        {"Shift+Home", "\x1b[2J", {{0x4737, S}}},
        {"Shift+End", "\x1b[K", {{0x4F31, S}}},
        {"Shift+PgUp", "\x1b[5;2~", {{0x4939, S}}},
        {"Shift+PgDn", "\x1b[6;2~", {{0x5133, S}}},
        {"Ctrl+Shift+Left", "\x1b[1;6D", {{0x7300, C | S}}},
        {"Ctrl+Shift+Right", "\x1b[1;6C", {{0x7400, C | S}}},
        {"Ins", "\x1b[4h", {{0x5200, 0}}},
        {"Enter", "\x0d", {{0x1C0D, 0}}},
        {"Backspace", "\x7f", {{0x0E08, 0}}},
        {"Del", "\x1b[P", {{0x5300, 0}}},
        {"Tab", "\x09", {{0x0F09, 0}}},
        {"Shift+Tab", "\x1b[Z", {{0x0F00, S}}},
        {"Ctrl+X", "\x18", {{0x2D18, C}}},
        {"Shift+Del", "\x1b[2K", {{0x532E, S}}},
        {"Ctrl+C", "\x03", {{0x2E03, C}}},
        {"Ctrl+V", "\x16", {{0x2F16, C}}},
        {"Ctrl+U", "\x15", {{0x1615, C}}},
        {"Shift+Ins", "\x1b[200~PRIMARYSEL\x1b[201~", {}, Pasted},
        {"Ctrl+Y", "\x19", {{0x1519, C}}},
        {"Ctrl+L", "\x0c", {{0x260C, C}}},
        {"Ctrl+F", "\x06", {{0x2106, C}}},
        {"Ctrl+Shift+F", "\x06", {{0x2106, C}}}, // Shift is lost
        {"Ctrl+K", "\x0b", {{0x250B, C}}},
        {"Ctrl+Z", "\x1a", {{0x2C1A, C}}},
        {"Ctrl+Shift+Z", "\x1a", {{0x2C1A, C}}}, // Shift is lost
        {"Alt+Backspace", "\x1b\x7f", {{0x0E00, A}}},
        {"a", "a", {{0x1E61, 0}}},
        {"Alt+x", "\x1bx", {{0x2D00, A}}},
        {"KP_Home (NumLock off)", "\x1b[H", {{0x4700, 0}}},
        {"KP_End (NumLock off)", "\x1b[4~", {{0x4F00, 0}}},
        {"KP_Up (NumLock off)", "\x1b[A", {{0x4800, 0}}},
        {"KP_Prior (NumLock off)", "\x1b[5~", {{0x4900, 0}}},
        {"KP_Insert (NumLock off)", "\x1b[4h", {{0x5200, 0}}},
        {"KP_Delete (NumLock off)", "\x1b[P", {{0x5300, 0}}},
        {"KP_Enter (NumLock off)", "\x0d", {{0x1C0D, 0}}},
        {"Ctrl+KP_Home (NumLock off)", "\x1b[H", {{0x4700, 0}}}, // sent as Home
        {"Shift+KP_End (NumLock off)", "\x1b[K", {{0x4F31, S}}},
        {"KP_Home (NumLock on)", "7", {{0x0837, 0}}},
        {"KP_End (NumLock on)", "1", {{0x0231, 0}}},
        {"KP_Up (NumLock on)", "8", {{0x0938, 0}}},
        {"KP_Prior (NumLock on)", "9", {{0x0A39, 0}}},
        {"KP_Insert (NumLock on)", "0", {{0x0B30, 0}}},
        {"KP_Delete (NumLock on)", ".", {{0x342E, 0}}},
        {"KP_Enter (NumLock on)", "\x0d", {{0x1C0D, 0}}},
        {"Ctrl+KP_Home (NumLock on)", "\x1f", {{0x0C1F, C}}}, // sent as Ctrl+_
        {"Shift+KP_End (NumLock on)", "\x1b[K", {{0x4F31, S}}},
    }},
    {"kitty", "\x1bP1$r1 q\x1b\\\x1b[?0u\x1b[1;1R\x1b[?62;c", {
        {"Esc", "\x1b[27u", {{0x011B, 0}}},
        {"F1", "\x1b[P", {{0x3B00, 0}}},
        {"F2", "\x1b[Q", {{0x3C00, 0}}},
        {"Ctrl+S", "\x1b[115;5u", {{0x1F13, C}}},
        {"Ctrl+Shift+S", "\x1b[200~PRIMARYSEL\x1b[201~", {}, Pasted}, // kitty pastes its selection
        {"Shift+F2", "\x1b[1;2Q", {{0x5500, S}}},
        {"F3", "\x1b[R", {{0x3D00, 0}}},
        {"F6", "\x1b[17~", {{0x4000, 0}}},
        {"Alt+F6", "\x1b[17;3~", {{0x6D00, A}}},
        {"Alt+F5", "\x1b[15;3~", {{0x6C00, A}}},
        {"Alt+F2", "\x1b[1;3Q", {{0x6900, A}}},
        {"Alt+F3", "\x1b[1;3R", {{0x6A00, A}}},
        {"Up", "\x1b[A", {{0x4800, 0}}},
        {"Down", "\x1b[B", {{0x5000, 0}}},
        {"Left", "\x1b[D", {{0x4B00, 0}}},
        {"Right", "\x1b[C", {{0x4D00, 0}}},
        {"Home", "\x1b[H", {{0x4700, 0}}},
        {"End", "\x1b[F", {{0x4F00, 0}}},
        {"PgUp", "\x1b[5~", {{0x4900, 0}}},
        {"PgDn", "\x1b[6~", {{0x5100, 0}}},
        {"Ctrl+Home", "\x1b[1;5H", {{0x7700, C}}},
        {"Ctrl+End", "\x1b[1;5F", {{0x7500, C}}},
        {"Ctrl+Left", "\x1b[1;5D", {{0x7300, C}}},
        {"Ctrl+Right", "\x1b[1;5C", {{0x7400, C}}},
        {"Shift+Up", "\x1b[1;2A", {{0x4838, S}}},
        {"Shift+Down", "\x1b[1;2B", {{0x5032, S}}},
        {"Shift+Left", "\x1b[1;2D", {{0x4B34, S}}},
        {"Shift+Right", "\x1b[1;2C", {{0x4D36, S}}},
        {"Shift+Home", "\x1b[1;2H", {{0x4737, S}}},
        {"Shift+End", "\x1b[1;2F", {{0x4F31, S}}},
        {"Shift+PgUp", "\x1b[5;2~", {{0x4939, S}}},
        {"Shift+PgDn", "\x1b[6;2~", {{0x5133, S}}},
        {"Ctrl+Shift+Left", "", Kept},
        {"Ctrl+Shift+Right", "", Kept},
        {"Ins", "\x1b[2~", {{0x5200, 0}}},
        {"Enter", "\x0d", {{0x1C0D, 0}}},
        {"Backspace", "\x7f", {{0x0E08, 0}}},
        {"Del", "\x1b[3~", {{0x5300, 0}}},
        {"Tab", "\x09", {{0x0F09, 0}}},
        {"Shift+Tab", "\x1b[9;2u", {{0x0F00, S}}},
        {"Ctrl+X", "\x1b[120;5u", {{0x2D18, C}}},
        {"Shift+Del", "\x1b[3;2~", {{0x532E, S}}},
        {"Ctrl+C", "\x1b[99;5u", {{0x2E03, C}}},
        {"Ctrl+V", "\x1b[118;5u", {{0x2F16, C}}},
        {"Ctrl+U", "\x1b[117;5u", {{0x1615, C}}},
        {"Shift+Ins", "\x1b[200~PRIMARYSEL\x1b[201~", {}, Pasted},
        {"Ctrl+Y", "\x1b[121;5u", {{0x1519, C}}},
        {"Ctrl+L", "\x1b[108;5u", {{0x260C, C}}},
        {"Ctrl+F", "\x1b[102;5u", {{0x2106, C}}},
        {"Ctrl+Shift+F", "", Kept},
        {"Ctrl+K", "\x1b[107;5u", {{0x250B, C}}},
        {"Ctrl+Z", "\x1b[122;5u", {{0x2C1A, C}}},
        {"Ctrl+Shift+Z", "", Kept},
        {"Alt+Backspace", "\x1b[127;3u", {{0x0E00, A}}},
        {"a", "a", {{0x1E61, 0}}},
        {"Alt+x", "\x1b[120;3u", {{0x2D00, A}}},
        {"KP_Home (NumLock off)", "\x1b[57423u", {{0x4700, 0}}},
        {"KP_End (NumLock off)", "\x1b[57424u", {{0x4F00, 0}}},
        {"KP_Up (NumLock off)", "\x1b[57419u", {{0x4800, 0}}},
        {"KP_Prior (NumLock off)", "\x1b[57421u", {{0x4900, 0}}},
        {"KP_Insert (NumLock off)", "\x1b[57425u", {{0x5200, 0}}},
        {"KP_Delete (NumLock off)", "\x1b[57426u", {{0x5300, 0}}},
        {"KP_Enter (NumLock off)", "\x1b[57414u", {{0x1C0D, 0}}},
        {"Ctrl+KP_Home (NumLock off)", "\x1b[57423;5u", {{0x7700, C}}},
        {"Shift+KP_End (NumLock off)", "\x1b[57424;2u", {{0x4F31, S}}},
        {"KP_Home (NumLock on)", "7", {{0x0837, 0}}},
        {"KP_End (NumLock on)", "1", {{0x0231, 0}}},
        {"KP_Up (NumLock on)", "8", {{0x0938, 0}}},
        {"KP_Prior (NumLock on)", "9", {{0x0A39, 0}}},
        {"KP_Insert (NumLock on)", "0", {{0x0B30, 0}}},
        {"KP_Delete (NumLock on)", ".", {{0x342E, 0}}},
        {"KP_Enter (NumLock on)", "\x1b[57414;129u", {{0x1C0D, 0}}},
        {"Ctrl+KP_Home (NumLock on)", "\x1b[57406;133u", {{0x7700, C}}},
        {"Shift+KP_End (NumLock on)", "\x1b[57424;130u", {{0x4F31, S}}},
    }},
    {"xterm keypad transmit", "\x1bP1$r2 q\x1b\\\x1b[1;1R\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", {
        {"Up", "\x1bOA", {{0x4800, 0}}},
        {"Down", "\x1bOB", {{0x5000, 0}}},
        {"Left", "\x1bOD", {{0x4B00, 0}}},
        {"Right", "\x1bOC", {{0x4D00, 0}}},
        {"Home", "\x1bOH", {{0x4700, 0}}},
        {"End", "\x1bOF", {{0x4F00, 0}}},
        {"KP_Home (NumLock off)", "\x1bOH", {{0x4700, 0}}},
        {"KP_End (NumLock off)", "\x1bOF", {{0x4F00, 0}}},
        {"KP_Up (NumLock off)", "\x1bOA", {{0x4800, 0}}},
        {"KP_Enter (NumLock off)", "\x1bOM", {{0x1C0D, 0}}},
    }},
    {"urxvt keypad transmit", "\x1b[1;1R\x1b[?1;2c", {
        {"KP_Home (NumLock off)", "\x1bOw", {{0x4700, 0}}},
        {"KP_End (NumLock off)", "\x1bOq", {{0x4F00, 0}}},
        {"KP_Up (NumLock off)", "\x1bOx", {{0x4800, 0}}},
        {"KP_Prior (NumLock off)", "\x1bOy", {{0x4900, 0}}},
        {"KP_Insert (NumLock off)", "\x1bOp", {{0x5200, 0}}},
        {"KP_Delete (NumLock off)", "\x1bOn", {{0x5300, 0}}},
        {"KP_Enter (NumLock off)", "\x1bOM", {{0x1C0D, 0}}},
        {"Ctrl+KP_Home (NumLock off)", "\x1bOw", {{0x4700, 0}}}, // sent as its keypad code
        {"Shift+KP_End (NumLock off)", "\x1b[8$", {{0x4F31, S}}},
    }},
    {"st keypad transmit", "\x1b[1;1R\x1b[?6c", {
        {"Up", "\x1bOA", {{0x4800, 0}}},
        {"Down", "\x1bOB", {{0x5000, 0}}},
        {"Left", "\x1bOD", {{0x4B00, 0}}},
        {"Right", "\x1bOC", {{0x4D00, 0}}},
        {"Home", "\x1b[1~", {{0x4700, 0}}},
        {"Ctrl+Home", "\x1b[1~", {{0x4700, 0}}}, // sent as Home
        {"Ctrl+End", "\x1b[1;5F", {{0x7500, C}}},
        {"Shift+Home", "\x1b[1;2H", {{0x4737, S}}},
        {"Shift+End", "\x1b[1;2F", {{0x4F31, S}}},
        {"Ins", "\x1b[2~", {{0x5200, 0}}},
        {"Del", "\x1b[3~", {{0x5300, 0}}},
        {"Shift+Del", "\x1b[3;2~", {{0x532E, S}}},
        {"KP_Home (NumLock off)", "\x1b[1~", {{0x4700, 0}}},
        {"KP_Up (NumLock off)", "\x1bOx", {{0x4800, 0}}},
        {"KP_Insert (NumLock off)", "\x1b[2~", {{0x5200, 0}}},
        {"KP_Delete (NumLock off)", "\x1b[3~", {{0x5300, 0}}},
        {"Ctrl+KP_Home (NumLock off)", "\x1b[1~", {{0x4700, 0}}}, // sent as Home
        {"Shift+KP_End (NumLock off)", "\x1b[1;2F", {{0x4F31, S}}},
        {"Shift+KP_End (NumLock on)", "\x1b[1;2F", {{0x4F31, S}}},
    }},
};

// Keystrokes, a paste as "paste", and then a z typed after the recording.
std::string Show(const std::vector<TerminalEvent>& events)
{
    std::string text;
    char buffer[32];
    for (const TerminalEvent& e : events) {
        if (e.kind == TerminalEventKind::Paste) text += "paste ";
        if (e.kind != TerminalEventKind::Key) continue;
        std::snprintf(buffer, sizeof buffer, "%04X/%02X ", e.keyWord, e.modifiers);
        text += buffer;
    }
    return text;
}

std::string Show(const Recording& r)
{
    std::vector<TerminalEvent> events;
    for (Keystroke k : r.keys) events.push_back({TerminalEventKind::Key, k.word, k.flags, 0, {}});
    if (r.pasted) events.push_back({TerminalEventKind::Paste, 0, 0, 0, {}});
    events.push_back({TerminalEventKind::Key, 0x2C7A, 0, 0, {}});
    return Show(events);
}

// The decoder as the terminal face holds it after the start-up replies.
TerminalInputDecoder AfterReplies(const TerminalRecordings& t)
{
    TerminalInputDecoder decoder;
    decoder.shiftFunctionKeysAsF11 = std::string_view(t.terminal).starts_with("urxvt"); // TERM=rxvt-unicode
    decoder.expectingReplies = decoder.cursorReportExpected = true;
    std::vector<TerminalEvent> events;
    DecodeTerminalInput(decoder, t.replies, events);
    EXPECT_EQ(Show(events), "") << t.terminal << " replies";
    decoder.expectingReplies = false;
    return decoder;
}

// The reads as the face hands them over, its wait running out after the last,
// then a z typed.
std::string Decode(TerminalInputDecoder decoder, const std::vector<std::string_view>& reads)
{
    std::vector<TerminalEvent> events;
    for (std::string_view read : reads) DecodeTerminalInput(decoder, read, events);
    if (DecoderPendingWait(decoder) != PendingWait::None) DecodeTerminalTimeout(decoder, events);
    DecodeTerminalInput(decoder, "z", events);
    return Show(events);
}

} // namespace

TEST(TerminalRecordings, EveryRecordedKeyDecodesAsTheReadmeSays)
{
    for (const TerminalRecordings& t : Terminals) {
        const TerminalInputDecoder decoder = AfterReplies(t);
        for (const Recording& r : t.recordings) {
            EXPECT_EQ(Decode(decoder, {r.bytes}), Show(r)) << t.terminal << ": " << r.key;
            for (std::size_t cut = 1; cut < r.bytes.size(); ++cut)
                EXPECT_EQ(Decode(decoder, {r.bytes.substr(0, cut), r.bytes.substr(cut)}), Show(r))
                    << t.terminal << ": " << r.key << " cut after byte " << cut;
        }
    }
}
