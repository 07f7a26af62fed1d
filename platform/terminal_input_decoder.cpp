#include "platform/terminal_input_decoder.h"

#include "platform/cp437.h"
#include "platform/key_words.h"
#include "platform/terminal_key_words.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace {

constexpr char Esc = 0x1B;
constexpr std::string_view PasteEnd = "\x1b[201~";
// The 8-bit forms of CSI and of the string terminator ST.
constexpr std::uint8_t C1Csi = 0x9B, C1St = 0x9C;
constexpr std::size_t StringHeadBytes = 32;

enum class Step : std::uint8_t { Done, NeedMore };

struct Parser {
    TerminalInputDecoder& decoder;
    std::vector<TerminalEvent>& events;
    std::string_view in; // the unparsed bytes
    std::size_t used = 0; // bytes of `in` the last step consumed
    bool altPrefix = false; // an ESC came before the key's own sequence: Alt was held
};

std::uint8_t Byte(char c) { return static_cast<std::uint8_t>(c); }

void EmitKey(Parser& p, const KeyWordRow& row, KeyModifiers modifiers)
{
    modifiers.alt = modifiers.alt || p.altPrefix;
    std::uint16_t word = ChooseKeyWord(row, modifiers);
    if (word == 0) return; // the standard service reports nothing for this combination
    TerminalEvent event;
    event.keyWord = word;
    event.modifiers = FlagBitsOf(modifiers);
    p.events.push_back(std::move(event));
}

void EmitReply(Parser& p, TerminalEventKind kind, int value = 0)
{
    TerminalEvent event;
    event.kind = kind;
    event.value = value;
    p.events.push_back(std::move(event));
}

// A character key as kitty, modifyOtherKeys or tmux name it: the character may
// come shifted or not, Shift may come in the modifiers or not.
void EmitCharacterKey(Parser& p, char32_t c, KeyModifiers modifiers)
{
    switch (c) {
    case 8: case 127: return EmitKey(p, KeyWordsOf(NamedKey::Backspace), modifiers);
    case 9: return EmitKey(p, KeyWordsOf(NamedKey::Tab), modifiers);
    case 13: return EmitKey(p, KeyWordsOf(NamedKey::Enter), modifiers);
    case 27: return EmitKey(p, KeyWordsOf(NamedKey::Escape), modifiers);
    default: break;
    }
    bool shifted = false;
    if (const KeyWordRow* row = KeyWordsOfCharacter(c, shifted)) {
        modifiers.shift = modifiers.shift || shifted;
        return EmitKey(p, *row, modifiers);
    }
    // Other text, typed only without Ctrl and Alt: its code page 437 code, or
    // for a character code page 437 lacks the word that carries its code point.
    const std::uint16_t word = OtherCharacterKeyWord(c);
    if (word == 0 || modifiers.alt || modifiers.ctrl || p.altPrefix) return;
    EmitKey(p, {word, word, 0, 0}, modifiers);
    if (word == KeyBeyondCp437) p.events.back().codePoint = c;
}

// A byte that is no part of UTF-8: a Latin-1 terminal's character, an 8-bit
// Meta key or what is left of a broken character. Typed only where the terminal
// sends Latin-1; otherwise dropped.
void EmitStrayByte(Parser& p, std::uint8_t b)
{
    if (p.decoder.latin1Text && b >= 0xA0) EmitCharacterKey(p, b, {});
}

// A C0 byte or DEL as a legacy terminal sends it; alt when an ESC came first.
void EmitControlByte(Parser& p, std::uint8_t b, bool alt)
{
    KeyModifiers ctrl{.shift = false, .alt = alt, .ctrl = true};
    KeyModifiers none{.shift = false, .alt = alt, .ctrl = false};
    bool shifted;
    switch (b) {
    case 0x00: return EmitKey(p, *KeyWordsOfCharacter('2', shifted), ctrl);
    // Terminals send Backspace as 08h or as 7Fh, whatever the tty's erase
    // character says; Ctrl+H comes apart only from kitty and modifyOtherKeys.
    case 0x08: return EmitKey(p, KeyWordsOf(NamedKey::Backspace), none);
    // The Linux console's Shift+Tab is ESC TAB; Alt+Tab has no word to lose.
    case 0x09: return EmitKey(p, KeyWordsOf(NamedKey::Tab), {.shift = alt});
    case 0x0D: return EmitKey(p, KeyWordsOf(NamedKey::Enter), none);
    case 0x1B: return EmitKey(p, KeyWordsOf(NamedKey::Escape), none);
    case 0x1C: return EmitKey(p, *KeyWordsOfCharacter('\\', shifted), ctrl);
    case 0x1D: return EmitKey(p, *KeyWordsOfCharacter(']', shifted), ctrl);
    case 0x1E: return EmitKey(p, *KeyWordsOfCharacter('6', shifted), ctrl);
    case 0x1F: return EmitKey(p, *KeyWordsOfCharacter('-', shifted), ctrl);
    case 0x7F: return EmitKey(p, KeyWordsOf(NamedKey::Backspace), none);
    default: return EmitKey(p, *KeyWordsOfCharacter(static_cast<char32_t>('a' + b - 1), shifted), ctrl);
    }
}

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4, Super 8, Hyper 16,
// Meta 32, Caps Lock 64, Num Lock 128). Meta counts as Alt; Super and Hyper have
// no PC key, so such a keystroke is dropped (false).
bool ModifiersFromParameter(int parameter, KeyModifiers& modifiers)
{
    int bits = parameter > 0 ? parameter - 1 : 0;
    modifiers = {.shift = (bits & 1) != 0, .alt = (bits & (2 | 32)) != 0, .ctrl = (bits & 4) != 0};
    return (bits & (8 | 16)) == 0;
}

struct CsiSequence {
    char prefix = 0;        // '<', '=', '>' or '?' before the parameters, else 0
    std::string intermediates;
    char final = 0;
    // parameters[i][j]: sub-parameter j of parameter i; -1 where left empty.
    std::vector<std::vector<int>> parameters;

    int At(std::size_t i, std::size_t j = 0, int missing = -1) const
    {
        if (i >= parameters.size() || j >= parameters[i].size() || parameters[i][j] < 0) return missing;
        return parameters[i][j];
    }
};

CsiSequence ParseCsiParts(std::string_view body, char final)
{
    CsiSequence csi;
    csi.final = final;
    std::size_t at = 0;
    if (!body.empty() && body[0] >= '<' && body[0] <= '?') csi.prefix = body[at++];
    csi.parameters.emplace_back(1, -1);
    for (; at < body.size(); ++at) {
        char c = body[at];
        if (c >= '0' && c <= '9') {
            int& value = csi.parameters.back().back();
            value = std::min(value < 0 ? c - '0' : value * 10 + (c - '0'), 1 << 24);
        } else if (c == ';') {
            csi.parameters.emplace_back(1, -1);
        } else if (c == ':') {
            csi.parameters.back().push_back(-1);
        } else if (c >= 0x20 && c <= 0x2F) {
            csi.intermediates += c;
        }
    }
    return csi;
}

const std::array<NamedKey, 25> TildeKeys = {
    // CSI n ~ for n = 0..24; Begin marks numbers that name no key we know.
    NamedKey::Begin, NamedKey::Home, NamedKey::Insert, NamedKey::Delete, NamedKey::End,   // 0-4
    NamedKey::PageUp, NamedKey::PageDown, NamedKey::Home, NamedKey::End, NamedKey::Begin, // 5-9
    NamedKey::Begin, NamedKey::F1, NamedKey::F2, NamedKey::F3, NamedKey::F4,              // 10-14
    NamedKey::F5, NamedKey::Begin, NamedKey::F6, NamedKey::F7, NamedKey::F8,              // 15-19
    NamedKey::F9, NamedKey::F10, NamedKey::Begin, NamedKey::F11, NamedKey::F12,           // 20-24
};

// The key of CSI n ~ (and of rxvt's CSI n $, ^, @). rxvt and the Linux console
// send Shift+F1..F10 as F11..F20, CSI 23~ .. 34~: those come with `shifted`.
bool TildeKey(const TerminalInputDecoder& decoder, int number, NamedKey& key, bool& shifted)
{
    static constexpr std::array<int, 10> ShiftedNumbers = {23, 24, 25, 26, 28, 29, 31, 32, 33, 34};
    shifted = false;
    for (std::size_t i = 0; i < ShiftedNumbers.size(); ++i) {
        if (number != ShiftedNumbers[i] || (number <= 24 && !decoder.shiftFunctionKeysAsF11)) continue;
        key = static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + static_cast<int>(i));
        shifted = true;
        return true;
    }
    if (number < 0 || number >= static_cast<int>(TildeKeys.size())) return false;
    key = TildeKeys[static_cast<std::size_t>(number)];
    return true;
}

// st's own forms for editing keys: CSI P is Del, CSI 4 h Ins; Ctrl+End, Shift+End,
// Shift+Home and Shift+Del are CSI J, CSI K, CSI 2 J and CSI 2 K.
struct StKey {
    char final;
    int number; // -1: no parameter
    NamedKey key;
    KeyModifiers modifiers;
};
constexpr std::array<StKey, 6> StKeys = {{
    {'P', -1, NamedKey::Delete, {}},
    {'h', 4, NamedKey::Insert, {}},
    {'J', -1, NamedKey::End, {.ctrl = true}},
    {'K', -1, NamedKey::End, {.shift = true}},
    {'J', 2, NamedKey::Home, {.shift = true}},
    {'K', 2, NamedKey::Delete, {.shift = true}},
}};

const StKey* StKeyOf(const CsiSequence& csi)
{
    if (csi.parameters.size() != 1) return nullptr;
    for (const StKey& st : StKeys)
        if (st.final == csi.final && st.number == csi.At(0)) return &st;
    return nullptr;
}

bool LetterKey(char final, bool ss3, NamedKey& key)
{
    switch (final) {
    case 'A': key = NamedKey::Up; return true;
    case 'B': key = NamedKey::Down; return true;
    case 'C': key = NamedKey::Right; return true;
    case 'D': key = NamedKey::Left; return true;
    case 'H': key = NamedKey::Home; return true;
    case 'F': key = NamedKey::End; return true;
    case 'E': key = NamedKey::Begin; return true;
    case 'P': key = NamedKey::F1; return true;
    case 'Q': key = NamedKey::F2; return true;
    case 'R': key = NamedKey::F3; return true;
    case 'S': key = NamedKey::F4; return true;
    case 'M': key = NamedKey::KeypadEnter; return ss3;
    default: return false;
    }
}

// kitty's numbers for keys without a character, 57399 (keypad 0) onwards.
bool KittyFunctionalKey(int code, NamedKey& key)
{
    static constexpr std::array<NamedKey, 29> Keypad = {
        NamedKey::Keypad0, NamedKey::Keypad1, NamedKey::Keypad2, NamedKey::Keypad3, NamedKey::Keypad4,
        NamedKey::Keypad5, NamedKey::Keypad6, NamedKey::Keypad7, NamedKey::Keypad8, NamedKey::Keypad9,
        NamedKey::KeypadDecimal, NamedKey::KeypadDivide, NamedKey::KeypadMultiply, NamedKey::KeypadSubtract,
        NamedKey::KeypadAdd, NamedKey::KeypadEnter, NamedKey::Begin /* = */, NamedKey::Begin /* , */,
        NamedKey::Left, NamedKey::Right, NamedKey::Up, NamedKey::Down, NamedKey::PageUp, NamedKey::PageDown,
        NamedKey::Home, NamedKey::End, NamedKey::Insert, NamedKey::Delete, NamedKey::Begin};
    if (code < 57399 || code >= 57399 + static_cast<int>(Keypad.size())) return false;
    key = Keypad[static_cast<std::size_t>(code - 57399)];
    return true;
}

void InterpretKittyKey(Parser& p, const CsiSequence& csi)
{
    KeyModifiers modifiers;
    if (!ModifiersFromParameter(csi.At(1, 0, 1), modifiers)) return;
    if (csi.At(1, 1, 1) == 3) return; // a key release
    int code = csi.At(0, 0, 0);
    NamedKey key;
    if (code == 57415) return EmitCharacterKey(p, '=', modifiers);
    if (code == 57416) return EmitCharacterKey(p, ',', modifiers);
    if (KittyFunctionalKey(code, key)) return EmitKey(p, KeyWordsOf(key), modifiers);
    if (code >= 57344 && code <= 63743) return; // other functional keys (modifier keys, media keys ...)
    if (code > 0) EmitCharacterKey(p, static_cast<char32_t>(code), modifiers);
}

// CSI row;col R answers a cursor position query. Modified F3 is CSI 1;m R, so a
// report for row 1 counts as one only while a report is expected; column 1
// names no modifier, and no key has another row.
bool IsCursorReport(const TerminalInputDecoder& decoder, const CsiSequence& csi)
{
    if (csi.prefix != 0 || !csi.intermediates.empty() || csi.final != 'R' || csi.parameters.size() != 2) return false;
    int row = csi.At(0), column = csi.At(1);
    return row > 0 && column > 0 && (row != 1 || column == 1 || decoder.cursorReportExpected);
}

// CSI < b ; x ; y M or m. Only the whole three-number form is a report; any
// other form with this prefix is dropped like an unknown reply.
void InterpretMouseReport(Parser& p, const CsiSequence& csi)
{
    if (csi.parameters.size() != 3) return;
    for (const std::vector<int>& parameter : csi.parameters)
        if (parameter.size() != 1 || parameter[0] < 0) return;
    TerminalEvent event;
    event.kind = TerminalEventKind::Mouse;
    if (SgrMouseReport(csi.At(0), csi.At(1), csi.At(2), csi.final == 'm', event.mouse, event.modifiers))
        p.events.push_back(std::move(event));
}

// CSI n ~ and rxvt's CSI n $ (Shift), CSI n ^ (Ctrl) and CSI n @ (Ctrl+Shift).
void InterpretNumberedKey(Parser& p, const CsiSequence& csi)
{
    int number = csi.At(0, 0, 0);
    if (csi.final == '~' && number == 200) {
        p.decoder.inPaste = true;
        p.decoder.pasteBytes.clear();
        p.decoder.pasteBytesDropped = 0;
        return;
    }
    KeyModifiers modifiers;
    if (!ModifiersFromParameter(csi.At(1, 0, 1), modifiers)) return;
    if (csi.final == '~' && number == 27) return EmitCharacterKey(p, static_cast<char32_t>(csi.At(2, 0, 0)), modifiers);
    modifiers.shift = modifiers.shift || csi.final == '$' || csi.final == '@';
    modifiers.ctrl = modifiers.ctrl || csi.final == '^' || csi.final == '@';
    NamedKey key;
    bool shifted;
    if (!TildeKey(p.decoder, number, key, shifted)) return;
    modifiers.shift = modifiers.shift || shifted;
    EmitKey(p, KeyWordsOf(key), modifiers);
}

void InterpretCsi(Parser& p, const CsiSequence& csi)
{
    TerminalInputDecoder& d = p.decoder;
    if (csi.prefix == '?' && csi.intermediates.empty() && csi.final == 'u') {
        d.kittyProtocol = true;
        return EmitReply(p, TerminalEventKind::KittyKeyboardReply);
    }
    if (csi.prefix == '?' && csi.intermediates.empty() && csi.final == 'c') {
        d.cursorReportExpected = false; // answered in order: a report not given before DA1 never comes
        return EmitReply(p, TerminalEventKind::PrimaryAttributesReply);
    }
    if (IsCursorReport(d, csi)) {
        d.cursorReportExpected = false;
        return EmitReply(p, TerminalEventKind::CursorPositionReply,
                         std::min(csi.At(0), 0x7FFF) << 16 | std::min(csi.At(1), 0xFFFF));
    }
    if (csi.prefix == '<' && csi.intermediates.empty() && (csi.final == 'M' || csi.final == 'm'))
        return InterpretMouseReport(p, csi);
    if (csi.prefix != 0 || !csi.intermediates.empty()) return; // other replies (DA2, DECRPM, CPR ...)
    if (std::string_view("~$^@").find(csi.final) != std::string_view::npos) return InterpretNumberedKey(p, csi);
    KeyModifiers modifiers;
    NamedKey key;
    const StKey* st = StKeyOf(csi);
    if (st && !(st->final == 'P' && d.kittyProtocol)) return EmitKey(p, KeyWordsOf(st->key), st->modifiers);
    if (csi.final == 'u') return InterpretKittyKey(p, csi);
    if (csi.final == 'Z') {
        if (!ModifiersFromParameter(csi.At(1, 0, 1), modifiers)) return;
        modifiers.shift = true;
        return EmitKey(p, KeyWordsOf(NamedKey::Tab), modifiers);
    }
    if (csi.final >= 'a' && csi.final <= 'd' && csi.parameters.size() == 1 && csi.At(0) < 0) {
        constexpr std::array<NamedKey, 4> RxvtShifted = {NamedKey::Up, NamedKey::Down, NamedKey::Right, NamedKey::Left};
        return EmitKey(p, KeyWordsOf(RxvtShifted[static_cast<std::size_t>(csi.final - 'a')]), {.shift = true});
    }
    if (LetterKey(csi.final, false, key)) {
        if (!ModifiersFromParameter(csi.At(1, 0, 1), modifiers)) return;
        if (csi.At(1, 1, 1) == 3) return;
        EmitKey(p, KeyWordsOf(key), modifiers);
    }
}

// rxvt ends CSI n with '$' for Shift (CSI 7 $ is Shift+Home), where '$' would
// otherwise be an intermediate byte: after a bare number it is the final byte.
bool RxvtShiftFinal(std::string_view body, char c)
{
    return c == '$' && !body.empty() && body.find_first_not_of("0123456789") == std::string_view::npos;
}

// A CSI sequence whose parameters start at `start` (after ESC [ or 9Bh).
Step ParseCsi(Parser& p, std::size_t start)
{
    std::string_view in = p.in;
    std::size_t at = start;
    while (at < in.size() && in[at] >= 0x20 && in[at] <= 0x3F && !RxvtShiftFinal(in.substr(start, at - start), in[at]))
        ++at;
    if (at >= in.size()) return Step::NeedMore;
    auto final = Byte(in[at]);
    if ((final < 0x40 || final > 0x7E) && final != '$') {
        p.used = at; // broken sequence: drop it, decode what broke it afresh
        return Step::Done;
    }
    if (final == '[' && at == start) { // Linux console F1..F5: ESC [ [ A..E
        if (in.size() < at + 2) return Step::NeedMore;
        p.used = at + 2;
        if (in[at + 1] >= 'A' && in[at + 1] <= 'E')
            EmitKey(p, KeyWordsOf(static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + in[at + 1] - 'A')), {});
        return Step::Done;
    }
    if (final == 'M' && at == start && at + 1 < in.size()) {
        // An X10 mouse report: three bytes follow, in the same write. A bare
        // CSI M with nothing after it is st's Ctrl+Del, which has no word.
        if (in.size() < at + 4) return Step::NeedMore;
        p.used = at + 4;
        return Step::Done;
    }
    p.used = at + 1;
    InterpretCsi(p, ParseCsiParts(in.substr(start, at - start), static_cast<char>(final)));
    return Step::Done;
}

// The application keypad's SS3 j..y (* + , - . / 0..9). Terminals send the digit
// forms only while Num Lock is off (with Num Lock on the digits come as text),
// so they are the keypad's cursor keys, as the PC has them without Num Lock.
void EmitKeypadKey(Parser& p, char final, KeyModifiers modifiers)
{
    static constexpr std::array<NamedKey, 16> Keys = {
        NamedKey::KeypadMultiply, NamedKey::KeypadAdd, NamedKey::Begin /* , */, NamedKey::KeypadSubtract,
        NamedKey::Delete, NamedKey::KeypadDivide, NamedKey::Insert, NamedKey::End, NamedKey::Down,
        NamedKey::PageDown, NamedKey::Left, NamedKey::Begin, NamedKey::Right, NamedKey::Home, NamedKey::Up,
        NamedKey::PageUp};
    if (final == 'l') return EmitCharacterKey(p, ',', modifiers);
    EmitKey(p, KeyWordsOf(Keys[static_cast<std::size_t>(final - 'j')]), modifiers);
}

// ESC O, optionally a modifier digit string, then the final byte.
Step ParseSs3(Parser& p)
{
    std::string_view in = p.in;
    std::size_t at = 2;
    while (at < in.size() && in[at] >= '0' && in[at] <= '9') ++at;
    if (at >= in.size()) return Step::NeedMore;
    char final = in[at];
    KeyModifiers modifiers;
    int parameter = at > 2 ? std::stoi(std::string(in.substr(2, std::min<std::size_t>(at - 2, 6)))) : 1;
    if (!ModifiersFromParameter(parameter, modifiers)) {
        p.used = at + 1;
        return Step::Done;
    }
    NamedKey key;
    if (LetterKey(final, true, key)) {
        p.used = at + 1;
        EmitKey(p, KeyWordsOf(key), modifiers);
    } else if (final >= 'a' && final <= 'd' && at == 2) { // rxvt Ctrl+arrows
        constexpr std::array<NamedKey, 4> RxvtCtrl = {NamedKey::Up, NamedKey::Down, NamedKey::Right, NamedKey::Left};
        p.used = 3;
        EmitKey(p, KeyWordsOf(RxvtCtrl[static_cast<std::size_t>(final - 'a')]), {.ctrl = true});
    } else if (final >= 'j' && final <= 'y' && at == 2) { // application keypad: * + , - . / 0..9
        p.used = 3;
        EmitKeypadKey(p, final, modifiers);
    } else if (at == 2) { // ESC O then a key: Alt+Shift+O, and that key afresh
        p.used = 2;
        EmitCharacterKey(p, 'O', {.alt = true});
    } else {
        p.used = at; // broken
    }
    return Step::Done;
}

// The byte can belong to a control string or end it: anything but DEL and the
// C0 controls other than BEL and ESC. So the keys typed after an Alt+P that was
// taken for the start of a string (Enter, Tab, Backspace, arrows) end it and
// are keys again.
bool StringByte(std::uint8_t b) { return b == 0x07 || b == Byte(Esc) || (b >= 0x20 && b != 0x7F); }

// What follows an introducer can start a string: a string byte, or the
// terminator of an empty one. An ESC that starts anything else makes the pair
// a key after all (Alt+X, then the next key's sequence).
bool StringStart(std::string_view rest)
{
    if (rest[0] == Esc) return rest.size() == 1 || rest[1] == '\\';
    return StringByte(Byte(rest[0]));
}

bool StringIntroducer(char c) { return std::string_view("P]_^X").find(c) != std::string_view::npos; }

void OpenString(Parser& p, char introducer, ControlString kind, std::size_t used)
{
    p.decoder.openString = kind;
    p.decoder.stringIntroducer = introducer;
    p.decoder.stringHead.clear();
    p.used = used;
}

void CloseString(TerminalInputDecoder& decoder)
{
    decoder.openString = ControlString::None;
    decoder.stringHead.clear();
}

void FinishString(Parser& p)
{
    std::string_view head = p.decoder.stringHead;
    // DECRQSS answer for the cursor shape: DCS 1 $ r Ps SP q ST.
    if (p.decoder.stringIntroducer == 'P' && head.starts_with("1$r") && head.ends_with(" q"))
        EmitReply(p, TerminalEventKind::CursorShapeReply, std::atoi(std::string(head.substr(3)).c_str()));
    CloseString(p.decoder);
}

// Inside a control string: drops its bytes up to the terminator (BEL, ESC \, or
// 9Ch after an 8-bit introducer), however long it is. A byte that cannot be
// in a string, or an ESC that starts something else, ends it unfinished and is
// decoded afresh. Returns the bytes used.
std::size_t TakeStringBytes(Parser& p)
{
    TerminalInputDecoder& d = p.decoder;
    std::string_view in = p.in;
    for (std::size_t at = 0; at < in.size(); ++at) {
        std::uint8_t b = Byte(in[at]);
        if (b == 0x07 || (b == C1St && d.openString == ControlString::EightBit)) {
            FinishString(p);
            return at + 1;
        }
        if (b == Byte(Esc)) {
            if (at + 1 == in.size()) return at; // the terminator may be cut here: keep the ESC
            if (in[at + 1] == '\\') {
                FinishString(p);
                return at + 2;
            }
        }
        if (b == Byte(Esc) || !StringByte(b)) {
            CloseString(d);
            return at;
        }
        if (d.stringHead.size() < StringHeadBytes) d.stringHead += in[at];
    }
    return in.size();
}

enum class Utf8Scan : std::uint8_t { Character, Stray, Unfinished };

// The UTF-8 character at in[at...]: stray when its first byte cannot start one
// or a later byte is no continuation byte, unfinished when the bytes at hand
// end inside it. On Character, at is advanced past it.
Utf8Scan ScanUtf8(std::string_view in, std::size_t& at, char32_t& c)
{
    auto length = static_cast<std::size_t>(Utf8SequenceLength(Byte(in[at])));
    if (length == 0) return Utf8Scan::Stray;
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= in.size()) return Utf8Scan::Unfinished;
        if ((Byte(in[at + i]) & 0xC0) != 0x80) return Utf8Scan::Stray;
    }
    return DecodeUtf8(in, at, c) ? Utf8Scan::Character : Utf8Scan::Stray;
}

Step ParseEscape(Parser& p);

// ESC ESC: Alt as an ESC before a key's own sequence (rxvt, PuTTY: Alt+F5 is
// ESC ESC [ 1 5 ~), or Esc and then whatever the second ESC starts.
Step ParseEscapeEscape(Parser& p)
{
    std::string_view in = p.in;
    if (in.size() == 2) return Step::NeedMore;
    if (in[2] == '[' || in[2] == 'O') {
        Parser key{p.decoder, p.events, in.substr(1)};
        key.altPrefix = true;
        if (ParseEscape(key) == Step::NeedMore) return Step::NeedMore;
        p.used = key.used + 1;
        return Step::Done;
    }
    p.used = 1;
    EmitKey(p, KeyWordsOf(NamedKey::Escape), {});
    return Step::Done;
}

Step ParseEscape(Parser& p)
{
    std::string_view in = p.in;
    if (in.size() < 2) return Step::NeedMore;
    char next = in[1];
    if (next == '[') return ParseCsi(p, 2);
    if (next == 'O') return ParseSs3(p);
    if (next == Esc) return ParseEscapeEscape(p);
    // A control string (DCS, OSC, APC, PM, SOS). ESC ] always opens one: Alt+]
    // has no word. The others are also Alt+P, Alt+_ ...: they open a string when
    // string bytes follow them in the bytes at hand, or while replies are due.
    bool opens = next == ']' || (StringIntroducer(next) && (in.size() > 2 || p.decoder.expectingReplies));
    if (opens && (in.size() == 2 || StringStart(in.substr(2)))) {
        OpenString(p, next, ControlString::SevenBit, 2);
        return Step::Done;
    }
    auto b = Byte(next);
    if (b < 0x20 || b == 0x7F) {
        p.used = 2;
        EmitControlByte(p, b, true);
        return Step::Done;
    }
    std::size_t at = 1;
    char32_t c = 0;
    Utf8Scan scan = ScanUtf8(in, at, c);
    if (scan == Utf8Scan::Unfinished) return Step::NeedMore;
    p.used = scan == Utf8Scan::Character ? at : 2;
    if (scan == Utf8Scan::Character) EmitCharacterKey(p, c, {.alt = true});
    return Step::Done;
}

// The 8-bit introducers of control strings: DCS, SOS, OSC, PM, APC.
char C1StringIntroducer(std::uint8_t b)
{
    switch (b) {
    case 0x90: return 'P';
    case 0x98: return 'X';
    case 0x9D: return ']';
    case 0x9E: return '^';
    case 0x9F: return '_';
    default: return 0;
    }
}

Step ParseOne(Parser& p)
{
    auto b = Byte(p.in[0]);
    if (b == Byte(Esc)) return ParseEscape(p);
    if (b < 0x20 || b == 0x7F) {
        p.used = 1;
        EmitControlByte(p, b, false);
        return Step::Done;
    }
    if (b == C1Csi) return ParseCsi(p, 1);
    if (char introducer = C1StringIntroducer(b)) {
        OpenString(p, introducer, ControlString::EightBit, 1);
        return Step::Done;
    }
    std::size_t at = 0;
    char32_t c = 0;
    Utf8Scan scan = ScanUtf8(p.in, at, c);
    if (scan == Utf8Scan::Unfinished) return Step::NeedMore;
    p.used = 1;
    if (scan == Utf8Scan::Stray) {
        EmitStrayByte(p, b); // the byte after it is decoded afresh
        return Step::Done;
    }
    p.used = at;
    // C1 controls come from xterm's 8-bit Alt (Alt+Esc, Alt+Tab): no key word.
    if (c >= 0x80 && c < 0xA0) return Step::Done;
    EmitCharacterKey(p, c, {});
    return Step::Done;
}

// Inside a paste: everything up to CSI 201~ is text. Returns the bytes used.
std::size_t TakePasteBytes(Parser& p)
{
    TerminalInputDecoder& d = p.decoder;
    std::string_view in = p.in;
    std::size_t end = in.find(PasteEnd);
    std::size_t text = end;
    if (end == std::string_view::npos) { // keep a possible start of the end marker
        text = in.size();
        for (std::size_t keep = std::min(in.size(), PasteEnd.size() - 1); keep > 0; --keep)
            if (PasteEnd.starts_with(in.substr(in.size() - keep))) {
                text = in.size() - keep;
                break;
            }
    }
    std::size_t room = MaxPasteBytes - std::min(MaxPasteBytes, d.pasteBytes.size());
    d.pasteBytes.append(in.substr(0, std::min(text, room)));
    d.pasteBytesDropped += text - std::min(text, room);
    if (end == std::string_view::npos) return text;
    TerminalEvent event;
    event.kind = TerminalEventKind::Paste;
    event.text = Utf8ToCp437(d.pasteBytes, '?');
    event.utf8 = std::move(d.pasteBytes);
    event.bytesDropped = d.pasteBytesDropped;
    p.events.push_back(std::move(event));
    d.inPaste = false;
    d.pasteBytes.clear();
    return end + PasteEnd.size();
}

void Parse(TerminalInputDecoder& decoder, std::vector<TerminalEvent>& events)
{
    Parser p{decoder, events, decoder.pending};
    std::size_t done = 0;
    while (done < decoder.pending.size()) {
        p.in = std::string_view(decoder.pending).substr(done);
        if (decoder.openString != ControlString::None) {
            done += TakeStringBytes(p);
            if (decoder.openString != ControlString::None) break;
            continue;
        }
        if (decoder.inPaste) {
            std::size_t used = TakePasteBytes(p);
            done += used;
            if (decoder.inPaste) break;
            continue;
        }
        p.used = 0;
        if (ParseOne(p) == Step::NeedMore) {
            if (p.in.size() > MaxSequenceBytes) ++done; // runaway: give up on its first byte
            else break;
            continue;
        }
        done += std::max<std::size_t>(p.used, 1);
    }
    decoder.pending.erase(0, done);
}

} // namespace

void DecodeTerminalInput(TerminalInputDecoder& decoder, std::string_view bytes, std::vector<TerminalEvent>& events)
{
    decoder.pending.append(bytes);
    Parse(decoder, events);
}

PendingWait DecoderPendingWait(const TerminalInputDecoder& decoder)
{
    if (decoder.inPaste) return PendingWait::None; // a paste waits for its end
    if (decoder.openString != ControlString::None) return PendingWait::Sequence;
    if (decoder.pending.empty()) return PendingWait::None;
    bool escapes = decoder.pending == "\x1b" || decoder.pending == "\x1b\x1b";
    return escapes ? PendingWait::LoneEscape : PendingWait::Sequence;
}

void DecodeTerminalTimeout(TerminalInputDecoder& decoder, std::vector<TerminalEvent>& events)
{
    if (decoder.inPaste) return;
    if (decoder.openString != ControlString::None) { // what is pending belongs to it
        CloseString(decoder);
        decoder.pending.clear();
        return;
    }
    if (decoder.pending.empty()) return;
    std::string stale;
    stale.swap(decoder.pending);
    Parser p{decoder, events, stale};
    if (stale.front() != Esc) { // the start of a UTF-8 character that never ended
        for (char c : stale) EmitStrayByte(p, Byte(c));
        return;
    }
    if (stale.size() == 1) {
        EmitKey(p, KeyWordsOf(NamedKey::Escape), {});
    } else if (stale.size() == 2 && stale[1] == Esc) {
        EmitKey(p, KeyWordsOf(NamedKey::Escape), {});
        EmitKey(p, KeyWordsOf(NamedKey::Escape), {});
    } else if (stale.size() == 2 && Byte(stale[1]) < 0x80) {
        auto b = Byte(stale[1]);
        if (b < 0x20 || b == 0x7F) EmitControlByte(p, b, true);
        else EmitCharacterKey(p, static_cast<char32_t>(b), {.alt = true});
    }
}

bool LocaleIsLatin1(std::string_view locale)
{
    std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return false;
    std::string_view codeset = locale.substr(dot + 1);
    codeset = codeset.substr(0, codeset.find('@'));
    std::string folded;
    for (char c : codeset)
        if (c != '-' && c != '_') folded += static_cast<char>(std::tolower(Byte(c)));
    return folded == "iso88591" || folded == "latin1";
}
