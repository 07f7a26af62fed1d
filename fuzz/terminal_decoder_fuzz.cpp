// Feeds the terminal input decoder arbitrary bytes, cut into reads at points the
// input chooses, with time-outs between some reads. Any bytes give key words or
// nothing: every key event carries a key word and only modifier bits, every
// paste is text, unfinished sequences stay within their bound, and time-outs
// after the last read end every unfinished sequence but a paste.
#include "platform/bios.h"
#include "platform/terminal_input_decoder.h"

#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void Check(bool holds)
{
    if (!holds) std::abort();
}

constexpr std::uint8_t ModifierBits = FlagLeftShift | FlagRightShift | FlagCtrl | FlagAlt;

void CheckEvents(const std::vector<TerminalEvent>& events)
{
    for (const TerminalEvent& event : events) {
        if (event.kind == TerminalEventKind::Key) {
            Check(event.keyWord != 0);
            Check((event.modifiers & ~ModifierBits) == 0);
            Check(event.text.empty());
        } else if (event.kind == TerminalEventKind::Paste) {
            Check(event.text.size() <= MaxPasteBytes);
        }
    }
}

} // namespace

// The first byte: bit 0 the terminal sends Latin-1, bit 1 start-up replies expected,
// bits 2..7 how many bytes each read holds (1..64), and a zero byte in the
// rest of the input is a time-out there when bit 7 is set.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    TerminalInputDecoder decoder;
    decoder.latin1Text = (data[0] & 1) != 0;
    decoder.expectingReplies = (data[0] & 2) != 0;
    const std::size_t readSize = 1 + ((data[0] >> 2) & 63);
    const bool zeroIsTimeout = (data[0] & 0x80) != 0;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<TerminalEvent> events;
    while (!bytes.empty()) {
        std::string_view read = bytes.substr(0, readSize);
        if (zeroIsTimeout && read.front() == 0) {
            DecodeTerminalTimeout(decoder, events);
            read = read.substr(0, 1);
        } else {
            DecodeTerminalInput(decoder, read, events);
        }
        bytes.remove_prefix(read.size());
        Check(decoder.pending.size() <= MaxSequenceBytes);
        Check(decoder.pasteBytes.size() <= MaxPasteBytes);
        CheckEvents(events);
        events.clear();
    }
    // A lone Esc, then an Esc and one byte, then anything else: three time-outs
    // at most end whatever is unfinished.
    for (int i = 0; i < 3 && DecoderPendingWait(decoder) != PendingWait::None; ++i) DecodeTerminalTimeout(decoder, events);
    CheckEvents(events);
    Check(decoder.inPaste || decoder.pending.empty());
    return 0;
}
