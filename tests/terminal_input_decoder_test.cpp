/*
 * Feeds bytes as terminals send them into the input decoder and checks the keys, replies and
 * pastes that come out. The decoder is an object the caller keeps: bytes that do not yet form a
 * whole key wait in it for the next read or for a timeout, so how the input is cut into reads is
 * part of each test. Decode runs a list of reads and pauses and picks out the keys; Show turns
 * them into text so a mismatch can be read. A large table covers key encodings, and separate tests
 * cover replies, pastes, Latin-1 input and size limits.
 */
#include "platform/bios.h"
#include "platform/terminal_input_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One letter per modifier keeps the tables narrow; combinations are ORed, so A | S is Alt with
// Shift.
constexpr std::uint8_t S = FlagLeftShift, C = FlagCtrl, A = FlagAlt;

// The word has the form of a BIOS key word, the scan code in the high byte and the character in
// the low one: 0x1E61 is scan code 1Eh with 'a' (61h). A low byte of 0 marks a key without a
// character, such as 0x4800 for Up.
struct Keystroke {
    std::uint16_t word;
    std::uint8_t flags;
    bool operator==(const Keystroke&) const = default;
};

// Between two reads: nothing more came within the short wait, as when a read
// ends in an ESC that is the Esc key.
const std::string Quiet;

struct DecoderCase {
    const char* sender; // who sends it this way
    std::vector<std::string> reads; // the bytes, as separate reads; Quiet for a pause
    std::vector<Keystroke> keys;
    bool timeoutAfter = false; // no more bytes came
};

// The tests compare these strings and not the vectors, so a failure prints hex such as "1F13/06 "
// instead of raw bytes.
std::string Show(const std::vector<Keystroke>& keys)
{
    std::string text;
    char buffer[32];
    for (Keystroke k : keys) {
        std::snprintf(buffer, sizeof buffer, "%04X/%02X ", k.word, k.flags);
        text += buffer;
    }
    return text;
}

// Makes reads fit for a failure message: control bytes and everything from 7Fh up come out in hex,
// so ESC is shown as <1B>.
std::string Printable(std::string_view bytes)
{
    std::string text;
    char buffer[8];
    for (char c : bytes) {
        // A plain char may be signed, and E9h would then be negative and print as a long
        // sign-extended number that overflows the eight-byte buffer's room.
        auto b = static_cast<unsigned char>(c);
        std::snprintf(buffer, sizeof buffer, b < 0x20 || b >= 0x7F ? "<%02X>" : "%c", b);
        text += buffer;
    }
    return text;
}

// Returns the keys alone, in order; the full list, with replies and pastes, goes to all when it is
// given. The decoder belongs to the caller, so its flags and any bytes still pending carry over
// from one call to the next.
std::vector<Keystroke> Decode(TerminalInputDecoder& decoder, const std::vector<std::string>& reads, bool timeout,
                              std::vector<TerminalEvent>* all = nullptr)
{
    std::vector<TerminalEvent> events;
    for (const std::string& bytes : reads) {
        // A pause runs the timeout in place of a decode, and that decides cases such as ESC
        // followed by "x": with Quiet between them they are Esc and then x, without it they are
        // Alt+x.
        if (bytes == Quiet) DecodeTerminalTimeout(decoder, events);
        else DecodeTerminalInput(decoder, bytes, events);
    }
    // Stands for silence after the last read. Without it an ESC or a cut sequence at the end would
    // stay pending and give no key.
    if (timeout) DecodeTerminalTimeout(decoder, events);
    std::vector<Keystroke> keys;
    for (const TerminalEvent& e : events)
        if (e.kind == TerminalEventKind::Key) keys.push_back({e.keyWord, e.modifiers});
    if (all) *all = events;
    return keys;
}

// clang-format off
const std::vector<DecoderCase> Cases = {
    // Text and legacy control bytes.
    {"plain letters and digits", {"aZ1!"}, {{0x1E61, 0}, {0x2C5A, S}, {0x0231, 0}, {0x0221, S}}},
    {"punctuation", {"-_=+[{]};:'\"`~\\|,<.>/? "},
     {{0x0C2D, 0}, {0x0C5F, S}, {0x0D3D, 0}, {0x0D2B, S}, {0x1A5B, 0}, {0x1A7B, S}, {0x1B5D, 0}, {0x1B7D, S},
      {0x273B, 0}, {0x273A, S}, {0x2827, 0}, {0x2822, S}, {0x2960, 0}, {0x297E, S}, {0x2B5C, 0}, {0x2B7C, S},
      {0x332C, 0}, {0x333C, S}, {0x342E, 0}, {0x343E, S}, {0x352F, 0}, {0x353F, S}, {0x3920, 0}}},
    {"Enter Tab Backspace", {"\r\t\x7f"}, {{0x1C0D, 0}, {0x0F09, 0}, {0x0E08, 0}}},
    {"Ctrl+letters incl. Ctrl+C Ctrl+Z Ctrl+S Ctrl+Q", {"\x01\x03\x1a\x13\x11"},
     {{0x1E01, C}, {0x2E03, C}, {0x2C1A, C}, {0x1F13, C}, {0x1011, C}}},
    {"Ctrl+J, Ctrl+\\, Ctrl+], Ctrl+6, Ctrl+-, Ctrl+2", {"\x0a\x1c\x1d\x1e\x1f", std::string(1, '\0')},
     {{0x240A, C}, {0x2B1C, C}, {0x1B1D, C}, {0x071E, C}, {0x0C1F, C}, {0x0300, C}}},
    {"Backspace as 08h or 7Fh; Ctrl+H only from kitty and modifyOtherKeys", {"\x08\x7f\x1b[104;5u\x1b[27;5;104~"},
     {{0x0E08, 0}, {0x0E08, 0}, {0x2308, C}, {0x2308, C}}},
    {"UTF-8 text in CP437, the rest beyond it", {"é│€ñ"}, {{0x0082, 0}, {0x00B3, 0}, {0xFC00, 0}, {0x00A4, 0}}},
    {"UTF-8 split across reads", {"\xc3", "\xa9", "\xe2\x94", "\x82"}, {{0x0082, 0}, {0x00B3, 0}}},
    {"xterm 8-bit Alt C1 controls dropped", {"\xc2\x9b\xc2\x89x"}, {{0x2D78, 0}}},
    {"lone E9h dropped, no Esc", {"\xe9"}, {}, true},
    {"E9h, then a key", {"\xe9" "a"}, {{0x1E61, 0}}},
    {"E9h, then a key in the next read", {"\xe9", "a"}, {{0x1E61, 0}}},
    {"lone C3h, then Enter", {"\xc3", "\r"}, {{0x1C0D, 0}}},
    {"truncated UTF-8 dropped", {"\xe2\x94"}, {}, true},
    {"stray continuation and invalid bytes", {"\x80\xbf\xff" "b"}, {{0x3062, 0}}},
    {"Alt with a stray byte, then a key", {"\x1b\xe9" "a"}, {{0x1E61, 0}}},
    // Esc and Alt.
    {"lone Esc after the timeout", {"\x1b"}, {{0x011B, 0}}, true},
    {"Esc Esc", {"\x1b\x1b"}, {{0x011B, 0}, {0x011B, 0}}, true},
    {"metaSendsEscape Alt+x, Alt+X, Alt+1", {"\x1bx\x1bX\x1b" "1"}, {{0x2D00, A}, {0x2D00, A | S}, {0x7800, A}}},
    {"Alt+Ctrl+A", {"\x1b\x01"}, {{0x1E00, A | C}}},
    {"Alt+Backspace from xterm, rxvt and st, kitty, and as ESC 08h",
     {"\x1b[27;3;127~\x1b\x7f\x1b[127;3u\x1b\x08"}, {{0x0E00, A}, {0x0E00, A}, {0x0E00, A}, {0x0E00, A}}},
    {"ESC before a key's sequence: Alt+F5, Alt+F6, Alt+F2, Alt+F3",
     {"\x1b\x1b[15~\x1b\x1b[17~\x1b\x1b[12~\x1b\x1b[13~\x1b\x1bOQ"},
     {{0x6C00, A}, {0x6D00, A}, {0x6900, A}, {0x6A00, A}, {0x6900, A}}},
    {"ESC before Alt+F5 cut after the ESCs", {"\x1b\x1b", "[15~"}, {{0x6C00, A}}},
    {"ESC before arrows: Alt+arrows have no word", {"\x1b\x1b[A\x1b\x1bOD\x1b\x1b[7$"}, {}},
    {"Esc, then Alt+x", {"\x1b\x1bx"}, {{0x011B, 0}, {0x2D00, A}}},
    {"Linux console Shift+Tab", {"\x1b\t"}, {{0x0F00, S}}},
    // Esc decided where a read ends in it; bytes at once after it still belong to it.
    {"Esc ending its read, then a key", {"\x1b", Quiet, "x"}, {{0x011B, 0}, {0x2D78, 0}}},
    {"Esc ending its read, then an arrow", {"\x1b", Quiet, "\x1b[A"}, {{0x011B, 0}, {0x4800, 0}}},
    {"Esc Esc ending their read, then Enter", {"\x1b\x1b", Quiet, "\r"}, {{0x011B, 0}, {0x011B, 0}, {0x1C0D, 0}}},
    {"Alt+x cut after its ESC", {"\x1b", "x"}, {{0x2D00, A}}},
    {"Alt+Ctrl+A cut after its ESC", {"\x1b", "\x01"}, {{0x1E00, A | C}}},
    {"Alt+F5 cut after its first ESC", {"\x1b", "\x1b[15~"}, {{0x6C00, A}}},
    {"SS3 cut after ESC O", {"\x1bO", "B"}, {{0x5000, 0}}},
    {"a cut sequence given up on drops only itself", {"\x1b[1;", Quiet, "a"}, {{0x1E61, 0}}},
    {"Alt+P with keys typed ahead reads as a string until the Enter", {"\x1bPab\r"}, {{0x1C0D, 0}}},
    {"Alt+O told from SS3 by the timeout", {"\x1bO"}, {{0x1800, A | S}}, true},
    {"Alt+[ dropped", {"\x1b["}, {}, true},
    // xterm default cursor and function keys.
    {"arrows", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, {{0x4800, 0}, {0x5000, 0}, {0x4D00, 0}, {0x4B00, 0}}},
    {"SS3 arrows, Home, End", {"\x1bOA\x1bOD\x1bOH\x1bOF"}, {{0x4800, 0}, {0x4B00, 0}, {0x4700, 0}, {0x4F00, 0}}},
    {"Home End Ins Del PgUp PgDn", {"\x1b[H\x1b[F\x1b[2~\x1b[3~\x1b[5~\x1b[6~"},
     {{0x4700, 0}, {0x4F00, 0}, {0x5200, 0}, {0x5300, 0}, {0x4900, 0}, {0x5100, 0}}},
    {"tmux and rxvt Home/End", {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~"}, {{0x4700, 0}, {0x4F00, 0}, {0x4700, 0}, {0x4F00, 0}}},
    {"Shift with cursor keys gives keypad digits",
     {"\x1b[1;2A\x1b[1;2D\x1b[1;2H\x1b[1;2F\x1b[5;2~\x1b[6;2~\x1b[2;2~\x1b[3;2~"},
     {{0x4838, S}, {0x4B34, S}, {0x4737, S}, {0x4F31, S}, {0x4939, S}, {0x5133, S}, {0x5230, S}, {0x532E, S}}},
    {"Ctrl with cursor keys", {"\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~"},
     {{0x7300, C}, {0x7400, C}, {0x7700, C}, {0x7500, C}, {0x8400, C}, {0x7600, C}}},
    {"Ctrl+Shift with cursor keys", {"\x1b[1;6D\x1b[1;6C\x1b[1;6H"}, {{0x7300, C | S}, {0x7400, C | S}, {0x7700, C | S}}},
    {"Ctrl+Up, Alt+Left, Ctrl+Ins have no word", {"\x1b[1;5A\x1b[1;3D\x1b[2;5~"}, {}},
    {"rxvt Shift and Ctrl arrows", {"\x1b[a\x1bOd"}, {{0x4838, S}, {0x7300, C}}},
    {"rxvt Shift and Ctrl with Home, End", {"\x1b[7$\x1b[8$\x1b[7^\x1b[8^"},
     {{0x4737, S}, {0x4F31, S}, {0x7700, C}, {0x7500, C}}},
    {"rxvt Shift with Ins, Del, PgUp, PgDn", {"\x1b[2$\x1b[3$\x1b[5$\x1b[6$"},
     {{0x5230, S}, {0x532E, S}, {0x4939, S}, {0x5133, S}}},
    {"rxvt Ctrl+Shift forms", {"\x1b[7@\x1b[8@\x1b[5@"}, {{0x7700, C | S}, {0x7500, C | S}, {0x8400, C | S}}},
    {"rxvt Shift+Home leaves the next key alone", {"\x1b[7$", "x"}, {{0x4737, S}, {0x2D78, 0}}},
    {"st editing keys", {"\x1b[P\x1b[4h\x1b[H\x1b[J\x1b[K\x1b[2J\x1b[2K"},
     {{0x5300, 0}, {0x5200, 0}, {0x4700, 0}, {0x7500, C}, {0x4F31, S}, {0x4737, S}, {0x532E, S}}},
    {"st Ctrl+Ins, Ctrl+Del have no word", {"\x1b[L", "\x1b[M"}, {}},
    {"application keypad with Num Lock off: cursor keys",
     {"\x1bOw\x1bOq\x1bOx\x1bOy\x1bOp\x1bOn\x1bOr\x1bOs\x1bOt\x1bOv\x1bOM"},
     {{0x4700, 0}, {0x4F00, 0}, {0x4800, 0}, {0x4900, 0}, {0x5200, 0}, {0x5300, 0}, {0x5000, 0}, {0x5100, 0},
      {0x4B00, 0}, {0x4D00, 0}, {0x1C0D, 0}}},
    {"application keypad operators", {"\x1bOj\x1bOk\x1bOm\x1bOo\x1bOu"},
     {{0x372A, 0}, {0x4E2B, 0}, {0x4A2D, 0}, {0x352F, 0}}},
    {"F1..F4 SS3 and F5..F10", {"\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"},
     {{0x3B00, 0}, {0x3C00, 0}, {0x3D00, 0}, {0x3E00, 0}, {0x3F00, 0}, {0x4000, 0}, {0x4100, 0}, {0x4200, 0},
      {0x4300, 0}, {0x4400, 0}}},
    {"F keys with Shift, Ctrl, Alt", {"\x1b[1;2Q\x1b[1;5P\x1b[1;3R\x1b[15;3~\x1b[17;3~\x1b[21;2~\x1b[21;5~\x1b[21;3~"},
     {{0x5500, S}, {0x5E00, C}, {0x6A00, A}, {0x6C00, A}, {0x6D00, A}, {0x5D00, S}, {0x6700, C}, {0x7100, A}}},
    {"Ctrl+Alt+F2 takes Alt's word", {"\x1b[1;7Q"}, {{0x6900, A | C}}},
    {"F11 F12 dropped", {"\x1b[23~\x1b[24;2~"}, {}},
    {"Shift+Tab", {"\x1b[Z"}, {{0x0F00, S}}},
    {"old xterm and Linux console function keys", {"\x1b[11~\x1b[14~\x1b[[A\x1b[[E"},
     {{0x3B00, 0}, {0x3E00, 0}, {0x3B00, 0}, {0x3F00, 0}}},
    // kitty CSI u.
    {"kitty Esc at once", {"\x1b[27u"}, {{0x011B, 0}}},
    {"kitty Ctrl+S, Ctrl+Shift+S, Alt+s", {"\x1b[115;5u\x1b[115;6u\x1b[115;3u"},
     {{0x1F13, C}, {0x1F13, C | S}, {0x1F00, A}}},
    {"kitty Ctrl+Alt+a, Ctrl+Shift+F", {"\x1b[97;7u\x1b[102;6u"}, {{0x1E00, A | C}, {0x2106, C | S}}},
    {"kitty Shift+Tab, Ctrl+Backspace, Ctrl+Enter, Ctrl+i", {"\x1b[9;2u\x1b[127;5u\x1b[13;5u\x1b[105;5u"},
     {{0x0F00, S}, {0x0E7F, C}, {0x1C0A, C}, {0x1709, C}}},
    {"kitty F1 F3 without 1;", {"\x1b[?1u\x1b[P\x1b[R\x1b[13~"}, {{0x3B00, 0}, {0x3D00, 0}, {0x3D00, 0}}},
    {"kitty Shift+PgUp/PgDn", {"\x1b[5;2~\x1b[6;2~"}, {{0x4939, S}, {0x5133, S}}},
    {"kitty keypad keys", {"\x1b[57423u\x1b[57421;2u\x1b[57414u\x1b[57406u\x1b[57412u"},
     {{0x4700, 0}, {0x4939, S}, {0x1C0D, 0}, {0x4737, 0}, {0x4A2D, 0}}},
    {"kitty Caps and Num Lock bits ignored", {"\x1b[115;69u\x1b[1;133D"}, {{0x1F13, C}, {0x7300, C}}},
    {"kitty release and Super dropped", {"\x1b[97;5:3u\x1b[97;9u\x1b[57441u"}, {}},
    {"kitty sub-parameters", {"\x1b[115:83;6u\x1b[1;5:1D"}, {{0x1F13, C | S}, {0x7300, C}}},
    // xterm modifyOtherKeys=2 and tmux.
    {"modifyOtherKeys Ctrl+Shift+S, Ctrl+a", {"\x1b[27;6;83~\x1b[27;5;97~"}, {{0x1F13, C | S}, {0x1E01, C}}},
    {"modifyOtherKeys shifted text", {"\x1b[27;2;65~\x1b[27;2;32~\x1b[27;2;33~"}, {{0x1E41, S}, {0x3920, S}, {0x0221, S}}},
    {"modifyOtherKeys Ctrl+Enter, Ctrl+Tab dropped, Alt+x", {"\x1b[27;5;13~\x1b[27;5;9~\x1b[27;3;120~"},
     {{0x1C0A, C}, {0x2D00, A}}},
    {"tmux extended keys", {"\x1b[83;6u\x1b[70;6u\x1b[49;5u"}, {{0x1F13, C | S}, {0x2106, C | S}}},
    // Reads that cut sequences.
    {"CSI cut after ESC", {"\x1b", "[1;5D"}, {{0x7300, C}}},
    {"CSI cut inside parameters", {"\x1b[1", ";", "2H"}, {{0x4737, S}}},
    {"kitty cut", {"\x1b[11", "5;6u"}, {{0x1F13, C | S}}},
    {"keys around a sequence", {"a\x1b[Ab"}, {{0x1E61, 0}, {0x4800, 0}, {0x3062, 0}}},
    // Replies never come out as keys.
    {"DA1, DA2, DECRPM, DECXCPR, XTMODKEYS swallowed",
     {"\x1b[?62;22c\x1b[>41;379;0c\x1b[?2004;2$y\x1b[?12;40;1R\x1b[>4;2m" "x"}, {{0x2D78, 0}}},
    {"broken CSI drops only itself", {"\x1b[1;\x01"}, {{0x1E01, C}}},
};
// clang-format on

} // namespace

// The modifier number in a sequence is 1 plus the sum of Shift 1, Alt 2 and Ctrl 4: "\x1b[1;5D"
// has 5 = 1 + 4, so it is Ctrl+Left, 0x7300. Kitty adds 64 for Caps Lock and 128 for Num Lock, so
// 69 and 133 still mean Ctrl alone.
TEST(TerminalInputDecoder, BytesAsTerminalsSendThem)
{
    // When adding a case, end a hex escape before a hex digit by splitting the literal, as in
    // "\xe9" "a"; unsplit, the escape would take in the 'a' too. A 0 byte needs std::string(1,
    // '\0'), because a plain literal ends there when converted.
    for (const DecoderCase& c : Cases) {
        // A new decoder for each case, so bytes or state left by one cannot change the next.
        TerminalInputDecoder decoder;
        std::vector<Keystroke> keys = Decode(decoder, c.reads, c.timeoutAfter);
        EXPECT_EQ(Show(keys), Show(c.keys)) << c.sender;
        // Holds for the dropped and cut inputs too: a sequence that gives no key must still be
        // consumed, or it would swallow the start of the next one.
        EXPECT_TRUE(decoder.pending.empty()) << c.sender;
    }
}

TEST(TerminalInputDecoder, LoneEscWaitsOnlyShortly)
{
    TerminalInputDecoder decoder;
    std::vector<TerminalEvent> events;
    DecodeTerminalInput(decoder, "\x1b", events);
    EXPECT_TRUE(events.empty());
    // The three states are passed in turn: a bare ESC may be the Esc key, "\x1b[1;" can no longer
    // be, and the final 'C' completes Ctrl+Right and leaves nothing to wait for.
    EXPECT_EQ(DecoderPendingWait(decoder), PendingWait::LoneEscape);
    DecodeTerminalInput(decoder, "[1;", events);
    EXPECT_EQ(DecoderPendingWait(decoder), PendingWait::Sequence);
    DecodeTerminalInput(decoder, "5C", events);
    EXPECT_EQ(DecoderPendingWait(decoder), PendingWait::None);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keyWord, 0x7400);
}

TEST(TerminalInputDecoder, RepliesToStartupQueries)
{
    TerminalInputDecoder decoder;
    // These flags settle input that could be either a key or a reply: ESC P begins a string or is
    // Alt+Shift+P, and CSI 1;3R is a cursor report or Alt+F3.
    decoder.expectingReplies = decoder.cursorReportExpected = true;
    std::vector<TerminalEvent> events;
    // Cursor shape (DECRQSS), XTVERSION, an OSC, kitty flags, then DA1; split.
    std::vector<Keystroke> keys = Decode(
        decoder, {"\x1bP1$r4 q\x1b\\\x1bP>|xterm(3", "79)\x1b\\\x1b]11;rgb:0/0/0\x07\x1b[?1u\x1b[7;1", "2R\x1b[?6",
                  "4;1c"},
        false, &events);
    EXPECT_TRUE(keys.empty());
    // Six replies give four events: the terminal's name and the OSC colour are swallowed without
    // one. The reads are cut inside a string, between the digits of column 12, and inside the last
    // reply.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, TerminalEventKind::CursorShapeReply);
    // The digit after "$r" in the first reply.
    EXPECT_EQ(events[0].value, 4);
    EXPECT_EQ(events[1].kind, TerminalEventKind::KittyKeyboardReply);
    EXPECT_EQ(events[2].kind, TerminalEventKind::CursorPositionReply);
    // Row and column share one value, the row in the upper 16 bits and the column in the lower.
    EXPECT_EQ(events[2].value, 7 << 16 | 12) << "row 7, column 12";
    EXPECT_EQ(events[3].kind, TerminalEventKind::PrimaryAttributesReply);
    // With no query open, ESC P is Alt+Shift+P and CSI 1;3R is Alt+F3.
    decoder.expectingReplies = false;
    EXPECT_EQ(Show(Decode(decoder, {"\x1bP"}, false)), Show({{0x1900, A | S}}));
    EXPECT_EQ(Show(Decode(decoder, {"\x1b[1;3R"}, false)), Show({{0x6A00, A}}));
}

TEST(TerminalInputDecoder, PasteBecomesOneTextInCp437)
{
    TerminalInputDecoder decoder;
    std::vector<TerminalEvent> events;
    // The cuts fall between the two bytes of 'é' and inside the end marker, so neither a character
    // nor the marker may depend on arriving in one read.
    std::vector<Keystroke> keys =
        Decode(decoder, {"x\x1b[200~line 1\r\nl\xc3", "\xa9 \x1b[A\ttab\r", "€\n\x1b[20", "1~y"}, false, &events);
    EXPECT_EQ(Show(keys), Show({{0x2D78, 0}, {0x1579, 0}}));
    // The key x, the paste and the key y, in the order typed.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].kind, TerminalEventKind::Paste);
    // Line ends stay as sent, an ESC inside is data, unmappable characters become '?'.
    EXPECT_EQ(events[1].text, "line 1\r\nl\x82 \x1b[A\ttab\r?\n");
    // Were this still set, the 'y' would have been taken as pasted text instead of as a key.
    EXPECT_FALSE(decoder.inPaste);
}

// The paste also keeps the bytes exactly as the terminal sent them, invalid
// UTF-8 and all, for readers of UTF-8 text.
TEST(TerminalInputDecoder, PasteKeepsTheTerminalsBytes)
{
    TerminalInputDecoder decoder;
    std::vector<TerminalEvent> events;
    // Mixes valid characters with FFh, which never occurs in UTF-8, a C3h whose second byte is
    // missing, and ED A0 80, an encoded surrogate that UTF-8 forbids.
    const std::string sent = "caf\xc3\xa9 \xe2\x82\xac\r\n\xff\xc3(\xed\xa0\x80";
    Decode(decoder, {"\x1b[200~" + sent.substr(0, 6), sent.substr(6) + "\x1b[201~"}, false, &events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].utf8, sent);
    // One '?' stands for the whole euro sign, but invalid input gives one for each byte: one for
    // FFh, one for C3h, with the '(' after it kept, and three for ED A0 80.
    EXPECT_EQ(events[0].text,
              "caf\x82 ?\r\n?"
              "?(???");
}

// A character code page 437 lacks comes as KeyBeyondCp437 with its code point,
// from plain UTF-8 and from kitty's and xterm's character forms; with Ctrl or
// Alt it types nothing, as other text does.
TEST(TerminalInputDecoder, CharactersBeyondCp437CarryTheirCodePoint)
{
    struct Case {
        const char* sender;
        std::string bytes;
        std::vector<std::uint32_t> codePoints; // one key each; 0: a key with no code point
    };
    // Kitty and xterm send the code point in decimal: 8364 is 20ACh and 20013 is 4E2Dh. The second
    // sequence in each of those rows adds Alt (3) or Ctrl (5) and must give no event, which is why
    // one code point is listed for two sequences.
    const Case cases[] = {
        {"euro, CJK, emoji", "\xe2\x82\xac\xe4\xb8\xad\xf0\x9f\x98\x80", {0x20AC, 0x4E2D, 0x1F600}},
        {"kitty CSI u", "\x1b[8364u\x1b[8364;3u", {0x20AC}},
        {"modifyOtherKeys", "\x1b[27;1;20013~\x1b[27;5;20013~", {0x4E2D}},
        {"Alt by ESC prefix types nothing", "\x1b\xe2\x82\xac", {}},
        {"a CP437 character keeps its word", "\xc3\xa9", {0}},
    };
    for (const Case& c : cases) {
        TerminalInputDecoder decoder;
        std::vector<TerminalEvent> events;
        DecodeTerminalInput(decoder, c.bytes, events);
        // An assertion and not an expectation, because the loop below uses the index of events on
        // codePoints as well.
        ASSERT_EQ(events.size(), c.codePoints.size()) << c.sender;
        for (std::size_t i = 0; i < events.size(); ++i) {
            // A listed 0 stands for 'é', the one character in the table that code page 437 has, at
            // 82h.
            EXPECT_EQ(events[i].keyWord, c.codePoints[i] ? KeyBeyondCp437 : 0x0082) << c.sender;
            EXPECT_EQ(events[i].codePoint, c.codePoints[i]) << c.sender;
        }
    }
}

// The store keeps MaxPasteBytes of a paste; the paste says how many more came.
TEST(TerminalInputDecoder, APasteOverTheLimitCountsWhatItDropped)
{
    TerminalInputDecoder decoder;
    std::vector<TerminalEvent> events;
    DecodeTerminalInput(decoder, "\x1b[200~", events);
    // Fills the store and goes 1000 bytes over; the 234 bytes of the next read bring the count to
    // 1234. Both the limit and the count thus run across reads, and the end marker is still found
    // after the store is full.
    DecodeTerminalInput(decoder, std::string(MaxPasteBytes + 1000, 'a'), events);
    DecodeTerminalInput(decoder, std::string(234, 'b') + "\x1b[201~\x1b[200~c\x1b[201~", events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text, std::string(MaxPasteBytes, 'a'));
    EXPECT_EQ(events[0].bytesDropped, 1234u);
    // The second paste comes in the same read as the end of the first, so it also shows that the
    // full store was emptied in between.
    EXPECT_EQ(events[1].text, "c");
    EXPECT_EQ(events[1].bytesDropped, 0u) << "each paste counts its own";
}

// Replies and strings nobody asked for, or that come after the start-up wait,
// whole or cut, in 7-bit and 8-bit form: no key, and the key after them stays.
TEST(TerminalInputDecoder, UnaskedAndLateRepliesGiveNoKey)
{
    // Three times as long as a sequence may be, so a string has to be swallowed to its end even
    // when it cannot be held whole. It must also be at least 5000 bytes long, since one case below
    // splits it there and substr throws beyond the end; keep that in mind when lowering
    // MaxSequenceBytes.
    const std::string longString = "\x1b]52;c;" + std::string(3 * MaxSequenceBytes, 'A') + "\x07";
    // clang-format off
    const std::vector<std::vector<std::string>> replies = {
        {"\x1b]11;rgb:0000/0000/0000\x07"},  {"\x1b]10;rgb:ffff/ffff/ffff\x1b\\"},
        {"\x1b]11;rgb:", "0/0/0", "\x07"},   {"\x1b]11;rgb:0/0/0\x1b", "\\"},
        {"\x1b", "]11;rgb:0/0/0\x07"},       {"\x1b]", "11;rgb:0/0/0\x07"},
        {"\x1bP1$r2 q\x1b\\"},              {"\x1bP>|xterm(379)\x1b\\"},
        {"\x1b_Gi=1;OK\x1b\\"},             {"\x1b^note\x1b\\"},
        {"\x1bXstring\x1b\\"},              {longString},
        {longString.substr(0, 5000), longString.substr(5000)},
        {"\x9b?64;1c"},                      {"\x9b" "12;40R"},
        {"\x9d" "11;rgb:0/0/0\x9c"},         {"\x9d" "11;rgb:0/0/0\x07"},
        {"\x90" "1$r2 q\x9c"},               {"\x9f" "Gi=1\x9c"},
        {"\x1b[M !!"},                        {"\x1b[M#\x7f\x7f"},
        {"\x1b[<0;10;5M\x1b[<0;10;5m"},       {"\x1b[32;10;5M"},
        {"\x1b[12;40R"},                      {"\x1b[1;1R"},
        {"\x1b[?12;40;1R"},                   {"\x1b[I\x1b[O"},
        {"\x1b[>41;379;0c\x1b[?2004;2$y"},
        {"\x1b[?0u\x1b[?62;22c"},
        {"\x1b[?0", "u\x1b[?6", "2;22c"},
    };
    // clang-format on
    for (const std::vector<std::string>& reads : replies) {
        std::string shown;
        // Cut to 40 bytes a read, so the long string does not flood the failure message.
        for (const std::string& read : reads) shown += Printable(read.substr(0, 40)) + " | ";
        TerminalInputDecoder decoder;
        std::vector<std::string> withKey = reads;
        // First the key follows in the same read as the reply's last byte, then, with a second
        // decoder, in a read of its own. A reply that ended too early would give extra keys, and
        // one that ended too late would swallow the z.
        withKey.back() += "z";
        // In "\x1b[M !!" the three bytes after M are the button and position of a mouse report, so
        // the z is the first byte that can be a key.
        EXPECT_EQ(Show(Decode(decoder, withKey, false)), Show({{0x2C7A, 0}})) << shown;
        TerminalInputDecoder later;
        withKey = reads;
        withKey.push_back("z");
        EXPECT_EQ(Show(Decode(later, withKey, false)), Show({{0x2C7A, 0}})) << shown;
    }
}

TEST(TerminalInputDecoder, ShiftFunctionKeysNumberedAsF11Up)
{
    // With the flag set, 23 and 24 are Shift+F1 and Shift+F2; without it they are F11 and F12 and
    // give nothing. 25 and 34 read the same either way, as Shift+F3 and Shift+F10. The '^' ending
    // adds Ctrl, so "24^" becomes Ctrl+Shift+F2 with the flag and nothing without.
    const std::string keys = "\x1b[23~\x1b[24~\x1b[25~\x1b[34~\x1b[24^";
    TerminalInputDecoder rxvt;
    rxvt.shiftFunctionKeysAsF11 = true;
    EXPECT_EQ(Show(Decode(rxvt, {keys}, false)),
              Show({{0x5400, S}, {0x5500, S}, {0x5600, S}, {0x5D00, S}, {0x5F00, C | S}}));
    TerminalInputDecoder xterm; // where CSI 23~ and 24~ are F11 and F12, which have no word
    EXPECT_EQ(Show(Decode(xterm, {keys}, false)), Show({{0x5600, S}, {0x5D00, S}}));
}

TEST(TerminalInputDecoder, Latin1TerminalTypesItsBytes)
{
    TerminalInputDecoder decoder;
    decoder.latin1Text = true;
    // E9h is 'é' in Latin-1 but could also begin a three-byte UTF-8 character, so this run ends
    // with a timeout to show that nothing more follows. The key carries the code page 437 byte,
    // 82h, and not E9h.
    EXPECT_EQ(Show(Decode(decoder, {"caf\xe9"}, true)), Show({{0x2E63, 0}, {0x1E61, 0}, {0x2166, 0}, {0x0082, 0}}));
    // Here the bytes that follow decide: 'a' cannot continue E9h, and C3h cannot continue E4h, so
    // both are Latin-1 letters. C3h and A9h form a valid pair and give one 'é', not two
    // characters.
    EXPECT_EQ(Show(Decode(decoder, {"\xe9" "a\xe4\xc3\xa9\x85"}, false)),
              Show({{0x0082, 0}, {0x1E61, 0}, {0x0084, 0}, {0x0082, 0}}))
        << "UTF-8 still counts; C1 bytes type nothing";
}

TEST(TerminalInputDecoder, LocalesThatNameLatin1)
{
    // The spelling varies in case and hyphens, and an "@euro" suffix does not matter. ISO-8859-15
    // begins with the whole name ISO-8859-1, so comparing just the start of the name would wrongly
    // accept it.
    const std::vector<std::pair<const char*, bool>> locales = {
        {"de_DE.ISO-8859-1", true}, {"fr_FR.iso88591@euro", true}, {"en_US.latin1", true},
        {"en_US.UTF-8", false},     {"C", false},                  {"de_DE.ISO-8859-15", false},
        {"", false},
    };
    for (auto [locale, latin1] : locales) EXPECT_EQ(LocaleIsLatin1(locale), latin1) << locale;
}

TEST(TerminalInputDecoder, RunawaySequenceIsBounded)
{
    TerminalInputDecoder decoder;
    std::vector<TerminalEvent> events;
    // Digits are parameters and never end a CSI sequence, so without a bound the decoder would
    // hold all of them while waiting for a final byte.
    DecodeTerminalInput(decoder, "\x1b[" + std::string(MaxSequenceBytes + 10, '1'), events);
    // One byte over the limit is allowed, well short of the MaxSequenceBytes + 12 bytes sent.
    EXPECT_LE(decoder.pending.size(), MaxSequenceBytes + 1);
}
