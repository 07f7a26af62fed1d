/*
 * Maps a key or a typed character to a row of four BIOS key words and picks the cell that fits the
 * modifiers held. A caller gets a row from KeyWordsOf or KeyWordsOfCharacter and hands it to
 * ChooseKeyWord; a character without a row can go to OtherCharacterKeyWord, which makes a word
 * with no scan code. The tables are built at compile time and never change, so the rows handed out
 * by reference or pointer stay valid.
 */
#include "platform/terminal_key_words.h"

#include "platform/bios.h"
#include "platform/cp437.h"

#include <array>
#include <string_view>

namespace {

// The scan code goes in the high byte and the character in the low one: Word(0x1E, 'a') is 0x1E61.
// A character above FFh would spill into the scan code.
constexpr std::uint16_t Word(int scan, int character) { return static_cast<std::uint16_t>(scan << 8 | character); }

// F1..F10: scan codes 3Bh.. plain, 54h.. with Shift, 5Eh.. with Ctrl, 68h.. with Alt.
constexpr KeyWordRow FunctionKey(int n)
{
    // n counts from 0, so F10 is FunctionKey(9): 0x4400, 0x5D00, 0x6700, 0x7100.
    return {Word(0x3B + n, 0), Word(0x54 + n, 0), Word(0x5E + n, 0), Word(0x68 + n, 0)};
}

// Shift with a cursor key gives the keypad digit (Num Lock off), Alt nothing.
constexpr KeyWordRow CursorKey(int scan, char digit, int ctrlScan)
{
    // A ctrlScan of 0 leaves the Ctrl cell unreported: Up is {0x4800, 0x4838, 0, 0}, while Left,
    // with 0x73, has 0x7300 there.
    return {Word(scan, 0), Word(scan, digit), static_cast<std::uint16_t>(ctrlScan ? Word(ctrlScan, 0) : 0), 0};
}

// A keypad digit with Num Lock on: Shift swaps back to the cursor word.
constexpr KeyWordRow KeypadDigit(int scan, char digit, int ctrlScan)
{
    return {Word(scan, digit), Word(scan, 0), static_cast<std::uint16_t>(ctrlScan ? Word(ctrlScan, 0) : 0), 0};
}

// Rows stand in the order of NamedKey, whose value is the index. A row left out still compiles:
// those after it move up one key and the last becomes all 0.
constexpr std::array<KeyWordRow, static_cast<int>(NamedKey::Count)> NamedRows = {{
    {0x011B, 0x011B, 0x011B, 0},      // Escape
    {0x1C0D, 0x1C0D, 0x1C0A, 0},      // Enter
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00}, // Backspace: Alt gives the enhanced service's word
    {0x0F09, 0x0F00, 0, 0},           // Tab
    {0x3920, 0x3920, 0x3920, 0x3920}, // Space
    FunctionKey(0), FunctionKey(1), FunctionKey(2), FunctionKey(3), FunctionKey(4),
    FunctionKey(5), FunctionKey(6), FunctionKey(7), FunctionKey(8), FunctionKey(9),
    {0, 0, 0, 0}, {0, 0, 0, 0}, // F11, F12: enhanced keyboard only
    CursorKey(0x48, '8', 0), CursorKey(0x50, '2', 0), CursorKey(0x4B, '4', 0x73), CursorKey(0x4D, '6', 0x74),
    CursorKey(0x47, '7', 0x77), CursorKey(0x4F, '1', 0x75), CursorKey(0x49, '9', 0x84), CursorKey(0x51, '3', 0x76),
    CursorKey(0x52, '0', 0), CursorKey(0x53, '.', 0),
    {0, 0, 0, 0}, // Begin (keypad 5 with Num Lock off)
    KeypadDigit(0x52, '0', 0), KeypadDigit(0x4F, '1', 0x75), KeypadDigit(0x50, '2', 0),
    KeypadDigit(0x51, '3', 0x76), KeypadDigit(0x4B, '4', 0x73), {0x4C35, 0, 0, 0},
    KeypadDigit(0x4D, '6', 0x74), KeypadDigit(0x47, '7', 0x77), KeypadDigit(0x48, '8', 0),
    KeypadDigit(0x49, '9', 0x84), KeypadDigit(0x53, '.', 0),
    {0x352F, 0x352F, 0, 0}, {0x372A, 0x372A, 0, 0}, {0x4A2D, 0x4A2D, 0, 0}, {0x4E2B, 0x4E2B, 0, 0},
    {0x1C0D, 0x1C0D, 0x1C0A, 0}, // KeypadEnter
}};

// Letters by QWERTY position: scan codes of a..z.
constexpr std::array<std::uint8_t, 26> LetterScans = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                      0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                      0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

struct SymbolKey {
    char plain, shifted;
    KeyWordRow words;
};

// With the 52 letters and the space, these 42 characters cover 0x20..0x7E, each once, so the order
// of the search does not affect its result.
constexpr std::array<SymbolKey, 21> SymbolKeys = {{
    {'1', '!', {0x0231, 0x0221, 0, 0x7800}},      {'2', '@', {0x0332, 0x0340, 0x0300, 0x7900}},
    {'3', '#', {0x0433, 0x0423, 0, 0x7A00}},      {'4', '$', {0x0534, 0x0524, 0, 0x7B00}},
    {'5', '%', {0x0635, 0x0625, 0, 0x7C00}},      {'6', '^', {0x0736, 0x075E, 0x071E, 0x7D00}},
    {'7', '&', {0x0837, 0x0826, 0, 0x7E00}},      {'8', '*', {0x0938, 0x092A, 0, 0x7F00}},
    {'9', '(', {0x0A39, 0x0A28, 0, 0x8000}},      {'0', ')', {0x0B30, 0x0B29, 0, 0x8100}},
    {'-', '_', {0x0C2D, 0x0C5F, 0x0C1F, 0x8200}}, {'=', '+', {0x0D3D, 0x0D2B, 0, 0x8300}},
    {'[', '{', {0x1A5B, 0x1A7B, 0x1A1B, 0}},      {']', '}', {0x1B5D, 0x1B7D, 0x1B1D, 0}},
    {';', ':', {0x273B, 0x273A, 0, 0}},           {'\'', '"', {0x2827, 0x2822, 0, 0}},
    {'`', '~', {0x2960, 0x297E, 0, 0}},           {'\\', '|', {0x2B5C, 0x2B7C, 0x2B1C, 0}},
    {',', '<', {0x332C, 0x333C, 0, 0}},           {'.', '>', {0x342E, 0x343E, 0, 0}},
    {'/', '?', {0x352F, 0x353F, 0, 0}},
}};

struct LetterRows {
    std::array<KeyWordRow, 26> rows;
    constexpr LetterRows() : rows{}
    {
        // For 'c', i is 2 and the scan code 0x2E: the row is 0x2E63, 0x2E43, 0x2E03 (Ctrl+C is
        // character 3) and 0x2E00.
        for (int i = 0; i < 26; ++i)
            rows[static_cast<std::size_t>(i)] = {Word(LetterScans[static_cast<std::size_t>(i)], 'a' + i),
                                                 Word(LetterScans[static_cast<std::size_t>(i)], 'A' + i),
                                                 Word(LetterScans[static_cast<std::size_t>(i)], 1 + i),
                                                 Word(LetterScans[static_cast<std::size_t>(i)], 0)};
    }
};

constexpr LetterRows Letters;

} // namespace

// The index is not checked: key must be below NamedKey::Count.
const KeyWordRow& KeyWordsOf(NamedKey key) { return NamedRows[static_cast<std::size_t>(key)]; }

const KeyWordRow* KeyWordsOfCharacter(char32_t c, bool& shifted)
{
    // Set on every path, so the caller may read it even after a null result.
    shifted = false;
    if (c >= 'a' && c <= 'z') return &Letters.rows[c - 'a'];
    if (c >= 'A' && c <= 'Z') {
        // 'A' and 'a' share a row; only this flag tells the caller that the shift column is meant.
        shifted = true;
        return &Letters.rows[c - 'A'];
    }
    if (c == ' ') return &KeyWordsOf(NamedKey::Space);
    for (const SymbolKey& key : SymbolKeys) {
        if (c == static_cast<char32_t>(key.plain)) return &key.words;
        if (c == static_cast<char32_t>(key.shifted)) {
            shifted = true;
            return &key.words;
        }
    }
    return nullptr;
}

std::uint16_t OtherCharacterKeyWord(char32_t c)
{
    if (c < 0x20 || (c >= 0x80 && c < 0xA0)) return 0;
    // A code found is the whole word, its high byte 0: U+00E9 gives 0x0082.
    if (int code = UnicodeToCp437(c); code > 0) return static_cast<std::uint16_t>(code);
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    return surrogate || c > 0x10FFFF ? 0 : KeyBeyondCp437;
}

std::uint16_t ChooseKeyWord(const KeyWordRow& row, KeyModifiers modifiers)
{
    // The first modifier held decides, even when its cell is 0: Alt+Shift+Tab gives 0, not the
    // 0x0F00 of Shift+Tab.
    if (modifiers.alt) return row.alt;
    if (modifiers.ctrl) return row.ctrl;
    if (modifiers.shift) return row.shift;
    return row.plain;
}

std::uint8_t FlagBitsOf(KeyModifiers modifiers)
{
    // Here no modifier hides another, unlike in ChooseKeyWord: Ctrl+Shift sets both bits.
    return static_cast<std::uint8_t>((modifiers.shift ? FlagLeftShift : 0) | (modifiers.ctrl ? FlagCtrl : 0) |
                                     (modifiers.alt ? FlagAlt : 0));
}
