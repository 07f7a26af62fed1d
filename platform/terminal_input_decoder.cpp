#include "platform/terminal_input_decoder.h"

#include "platform/cp437.h"
#include "platform/terminal_key_words.h"

#include <algorithm>
#include <array>

namespace {

constexpr char Esc = 0x1B;
constexpr std::string_view PasteEnd = "\x1b[201~";

enum class Step : std::uint8_t { Done, NeedMore };

struct Parser {
    TerminalInputDecoder& decoder;
    std::vector<TerminalEvent>& events;
    std::string_view in; // the unparsed bytes
    std::size_t used = 0; // bytes of `in` the last step consumed
};

void EmitKey(Parser& p, const KeyWordRow& row, KeyModifiers modifiers)
{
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
    // Other text: its code page 437 code with scan code 00h, the form the BIOS
    // gives for a character entered with Alt and the keypad.
    int code = c >= 0x80 && c < 0xA0 ? -1 : UnicodeToCp437(c);
    if (code <= 0 || c < 0x20 || modifiers.alt || modifiers.ctrl) return;
    EmitKey(p, {static_cast<std::uint16_t>(code), static_cast<std::uint16_t>(code), 0, 0}, modifiers);
}

// A C0 byte or DEL as a legacy terminal sends it; alt when an ESC came first.
void EmitControlByte(Parser& p, std::uint8_t b, bool alt)
{
    KeyModifiers ctrl{.shift = false, .alt = alt, .ctrl = true};
    KeyModifiers none{.shift = false, .alt = alt, .ctrl = false};
    bool shifted;
    switch (b) {
    case 0x00: return EmitKey(p, *KeyWordsOfCharacter('2', shifted), ctrl);
    case 0x08:
        if (p.decoder.backspaceSendsCtrlH) return EmitKey(p, KeyWordsOf(NamedKey::Backspace), none);
        return EmitKey(p, *KeyWordsOfCharacter('h', shifted), ctrl);
    case 0x09: return EmitKey(p, KeyWordsOf(NamedKey::Tab), none);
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

void InterpretCsi(Parser& p, const CsiSequence& csi)
{
    if (csi.prefix == '?' && csi.intermediates.empty() && csi.final == 'u')
        return EmitReply(p, TerminalEventKind::KittyKeyboardReply);
    if (csi.prefix == '?' && csi.intermediates.empty() && csi.final == 'c')
        return EmitReply(p, TerminalEventKind::PrimaryAttributesReply);
    // CSI row;col R answers the start-up cursor query; later it is Alt+F3 and the like.
    if (p.decoder.expectingReplies && csi.prefix == 0 && csi.final == 'R' && csi.parameters.size() == 2 &&
        csi.At(0) > 0 && csi.At(1) > 0)
        return EmitReply(p, TerminalEventKind::CursorPositionReply,
                         std::min(csi.At(0), 0x7FFF) << 16 | std::min(csi.At(1), 0xFFFF));
    if (csi.prefix != 0 || !csi.intermediates.empty()) return; // other replies (DA2, DECRPM, CPR ...)
    KeyModifiers modifiers;
    NamedKey key;
    if (csi.final == '~') {
        int number = csi.At(0, 0, 0);
        if (number == 200) {
            p.decoder.inPaste = true;
            p.decoder.pasteBytes.clear();
            p.decoder.pasteBytesDropped = 0;
            return;
        }
        if (!ModifiersFromParameter(csi.At(1, 0, 1), modifiers)) return;
        if (number == 27) return EmitCharacterKey(p, static_cast<char32_t>(csi.At(2, 0, 0)), modifiers);
        if (number < 0 || number >= static_cast<int>(TildeKeys.size())) return;
        key = TildeKeys[static_cast<std::size_t>(number)];
        return EmitKey(p, KeyWordsOf(key), modifiers);
    }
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

// ESC [ ... : at = 2.
Step ParseCsi(Parser& p)
{
    std::string_view in = p.in;
    std::size_t at = 2;
    while (at < in.size() && in[at] >= 0x20 && in[at] <= 0x3F) ++at;
    if (at >= in.size()) return Step::NeedMore;
    auto final = static_cast<unsigned char>(in[at]);
    if (final < 0x40 || final > 0x7E) {
        p.used = at; // broken sequence: drop it, decode what broke it afresh
        return Step::Done;
    }
    if (final == '[' && at == 2) { // Linux console F1..F5: ESC [ [ A..E
        if (in.size() < 4) return Step::NeedMore;
        p.used = 4;
        if (in[3] >= 'A' && in[3] <= 'E')
            EmitKey(p, KeyWordsOf(static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + in[3] - 'A')), {});
        return Step::Done;
    }
    p.used = at + 1;
    InterpretCsi(p, ParseCsiParts(in.substr(2, at - 2), static_cast<char>(final)));
    return Step::Done;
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
        EmitCharacterKey(p, static_cast<char32_t>(final - 'j' + '*'), modifiers);
    } else if (at == 2) { // ESC O then a key: Alt+Shift+O, and that key afresh
        p.used = 2;
        EmitCharacterKey(p, 'O', {.alt = true});
    } else {
        p.used = at; // broken
    }
    return Step::Done;
}

// A reply string (DCS, OSC, APC, PM, SOS) up to ST (ESC \) or BEL.
Step ParseReplyString(Parser& p)
{
    std::string_view in = p.in;
    for (std::size_t at = 2; at < in.size(); ++at) {
        std::size_t end;
        if (in[at] == 0x07) {
            end = at + 1;
        } else if (in[at] == Esc && at + 1 < in.size() && in[at + 1] == '\\') {
            end = at + 2;
        } else {
            continue;
        }
        std::string_view body = in.substr(2, at - 2);
        // DECRQSS answer for the cursor shape: DCS 1 $ r Ps SP q ST.
        if (in[1] == 'P' && body.starts_with("1$r") && body.ends_with(" q"))
            EmitReply(p, TerminalEventKind::CursorShapeReply, std::atoi(std::string(body.substr(3)).c_str()));
        p.used = end;
        return Step::Done;
    }
    return Step::NeedMore;
}

Step ParseEscape(Parser& p)
{
    std::string_view in = p.in;
    if (in.size() < 2) return Step::NeedMore;
    char next = in[1];
    if (next == '[') return ParseCsi(p);
    if (next == 'O') return ParseSs3(p);
    if (p.decoder.expectingReplies && std::string_view("P]_^X").find(next) != std::string_view::npos)
        return ParseReplyString(p);
    if (next == Esc) { // ESC ESC: the first is Esc; the second may start a sequence
        p.used = 1;
        EmitKey(p, KeyWordsOf(NamedKey::Escape), {});
        return Step::Done;
    }
    auto b = static_cast<std::uint8_t>(next);
    if (b < 0x20 || b == 0x7F) {
        p.used = 2;
        EmitControlByte(p, b, true);
        return Step::Done;
    }
    std::size_t at = 1;
    char32_t c;
    if (b >= 0x80 && static_cast<std::size_t>(Utf8SequenceLength(b)) > in.size() - 1) return Step::NeedMore;
    if (!DecodeUtf8(in, at, c)) {
        p.used = 2;
        return Step::Done;
    }
    p.used = at;
    EmitCharacterKey(p, c, {.alt = true});
    return Step::Done;
}

Step ParseOne(Parser& p)
{
    auto b = static_cast<std::uint8_t>(p.in[0]);
    if (b == Esc) return ParseEscape(p);
    if (b < 0x20 || b == 0x7F) {
        p.used = 1;
        EmitControlByte(p, b, false);
        return Step::Done;
    }
    std::size_t at = 0;
    char32_t c;
    if (static_cast<std::size_t>(Utf8SequenceLength(b)) > p.in.size()) return Step::NeedMore;
    if (!DecodeUtf8(p.in, at, c)) {
        p.used = 1; // a malformed byte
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
    if (decoder.pending.empty() || decoder.inPaste) return PendingWait::None; // a paste waits for its end
    return decoder.pending == "\x1b" ? PendingWait::LoneEscape : PendingWait::Sequence;
}

void DecodeTerminalTimeout(TerminalInputDecoder& decoder, std::vector<TerminalEvent>& events)
{
    if (decoder.inPaste || decoder.pending.empty()) return;
    std::string stale = std::move(decoder.pending);
    decoder.pending.clear();
    Parser p{decoder, events, stale};
    if (stale.size() == 1) {
        EmitKey(p, KeyWordsOf(NamedKey::Escape), {});
    } else if (stale.size() == 2 && static_cast<std::uint8_t>(stale[1]) < 0x80) {
        auto b = static_cast<std::uint8_t>(stale[1]);
        if (b < 0x20 || b == 0x7F) EmitControlByte(p, b, true);
        else EmitCharacterKey(p, static_cast<char32_t>(b), {.alt = true});
    }
}
