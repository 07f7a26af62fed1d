// SGR mouse reports out of the terminal input decoder: what each form stands
// for, and that no form of a report, whole, cut or broken, ever types a key.
#include "platform/bios.h"
#include "platform/terminal_input_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One report as "action button column,row flags", or a key as "key word/flags".
std::string Shown(const TerminalEvent& e)
{
    // Indexed by the number behind MouseAction, so these names must stand in the order of that
    // enum.
    static const char* const actions[] = {"press", "release", "drag", "wheel-up", "wheel-down"};
    // The decoder numbers the buttons left, right, middle, while SGR reports send 1 for middle and
    // 2 for right. A report with button 1 must therefore arrive here as 2 and show as M.
    static const char buttons[] = {'L', 'R', 'M'};
    char text[64];
    if (e.kind == TerminalEventKind::Key) {
        std::snprintf(text, sizeof text, "key %04X/%02X", e.keyWord, e.modifiers);
    } else if (e.kind == TerminalEventKind::Mouse) {
        const MouseReport& m = e.mouse;
        bool wheel = m.action == MouseAction::WheelUp || m.action == MouseAction::WheelDown;
        // A wheel event shows '-' and its button field is not used as an index.
        std::snprintf(text, sizeof text, "%s %c %d,%d %02X", actions[static_cast<int>(m.action)],
                      wheel ? '-' : buttons[m.button], m.column, m.row, e.modifiers);
    } else {
        std::snprintf(text, sizeof text, "other %d", static_cast<int>(e.kind));
    }
    return text;
}

// Unlike a key list, the result also names events of other kinds, so a report that turned into
// something unexpected fails the comparison too. The decoder lives for one call only, and nothing
// carries over between runs.
std::vector<std::string> Decoded(const std::vector<std::string>& reads, bool timeout)
{
    TerminalInputDecoder decoder;
    std::vector<TerminalEvent> events;
    for (const std::string& bytes : reads) DecodeTerminalInput(decoder, bytes, events);
    if (timeout) DecodeTerminalTimeout(decoder, events);
    std::vector<std::string> shown;
    for (const TerminalEvent& e : events) shown.push_back(Shown(e));
    return shown;
}

// Expected events are written as Shown prints them. Button numbers are sums: Shift 4, Alt 8, Ctrl
// 16, drag 32, wheel 64. So 28 is the left button with all three modifiers, shown as flags 0E (02
// + 08 + 04), and 69 is 64 + 4 + 1, wheel down with Shift. Cells count from 1 in the report and
// from 0 in the event: 10;5 becomes 9,4.
struct MouseCase {
    const char* what;
    std::vector<std::string> reads;
    std::vector<std::string> events;
};

// clang-format off
const std::vector<MouseCase> Cases = {
    {"left press and release", {"\x1b[<0;10;5M\x1b[<0;10;5m"}, {"press L 9,4 00", "release L 9,4 00"}},
    {"drag steps with the left button", {"\x1b[<32;11;5M\x1b[<32;12;6M"}, {"drag L 10,4 00", "drag L 11,5 00"}},
    {"middle and right buttons", {"\x1b[<1;1;1M\x1b[<2;2;1M\x1b[<34;3;1M\x1b[<2;3;1m"},
     {"press M 0,0 00", "press R 1,0 00", "drag R 2,0 00", "release R 2,0 00"}},
    {"wheel up and down", {"\x1b[<64;40;12M\x1b[<65;40;12M"}, {"wheel-up - 39,11 00", "wheel-down - 39,11 00"}},
    {"Shift, Alt (Meta) and Ctrl", {"\x1b[<4;1;1M\x1b[<8;1;1M\x1b[<16;1;1M\x1b[<28;1;1m\x1b[<69;1;1M"},
     {"press L 0,0 02", "press L 0,0 08", "press L 0,0 04", "release L 0,0 0E", "wheel-down - 0,0 02"}},
    {"coordinates past 223", {"\x1b[<0;224;300M\x1b[<32;1000;2000M"}, {"press L 223,299 00", "drag L 999,1999 00"}},
    {"a report cut across reads", {"\x1b[", "<0;1", "0;5", "M"}, {"press L 9,4 00"}},
    {"8-bit CSI", {"\x9b<0;3;4M"}, {"press L 2,3 00"}},
    {"keys around reports", {"a\x1b[<0;1;1Mb"}, {"key 1E61/00", "press L 0,0 00", "key 3062/00"}},
    // Nothing the editor uses, nothing typed.
    {"motion with no button (mode 1003)", {"\x1b[<35;10;5M"}, {}},
    {"sideways wheel, extra buttons", {"\x1b[<66;1;1M\x1b[<67;1;1M\x1b[<128;1;1M\x1b[<129;1;1m"}, {}},
    {"wheel release, drag release", {"\x1b[<64;1;1m\x1b[<32;1;1m"}, {}},
    {"two or four numbers", {"\x1b[<0;10M\x1b[<0;10;5;1M\x1b[<0M\x1b[<M"}, {}},
    {"empty numbers and zero cells", {"\x1b[<;10;5M\x1b[<0;;5M\x1b[<0;0;5M\x1b[<0;10;0m"}, {}},
    {"sub-parameters", {"\x1b[<0:1;10;5M\x1b[<0;10:2;5M"}, {}},
    {"huge numbers", {"\x1b[<99999999999;1;1M"}, {}},
    {"other finals with the prefix", {"\x1b[<0;10;5t\x1b[<0;10;5~"}, {}},
    {"X10 and urxvt forms", {"\x1b[M !!\x1b[32;10;5M"}, {}},
    {"focus reports", {"\x1b[I\x1b[O"}, {}},
    {"a report cut for good", {"\x1b[<0;10"}, {}},
    {"a report broken by a control byte", {"\x1b[<0;10\x01"}, {"key 1E01/04"}},
};
// clang-format on

} // namespace

// Each row is run up to three times: alone with a timeout, with a z in the same read, and with the
// z in a read of its own.
TEST(TerminalMouseReports, DecodedFromTheSgrForm)
{
    for (const MouseCase& c : Cases) {
        std::vector<std::string> reads = c.reads;
        // The timeout makes the decoder give up the report that is cut for good, which must then
        // leave no event.
        EXPECT_EQ(Decoded(reads, true), c.events) << c.what;
        // A key typed after them comes through untouched, in the same read or the next.
        std::vector<std::string> expected = c.events;
        expected.push_back("key 2C7A/00");
        reads.back() += "z";
        // A letter is a valid final byte, so z would end the open report in either of the runs
        // below. The string_view compares the text; == on two char pointers would compare
        // addresses.
        if (std::string_view(c.what) == "a report cut for good") continue; // the z would finish it
        EXPECT_EQ(Decoded(reads, false), expected) << c.what;
        reads = c.reads;
        reads.push_back("z");
        EXPECT_EQ(Decoded(reads, false), expected) << c.what;
    }
}
