// Interrupt 16h functions 00h and 01h over a BIOS-sized keyboard buffer. Each
// entry keeps the modifier bits it was typed with; taking it out copies them into
// the flag byte, where they stay until the next key is taken out.
#include "platform/bios.h"
#include "platform/host.h"

#include <array>

namespace {

struct BufferedKey {
    std::uint16_t keyWord;
    std::uint8_t modifiers;
};

constexpr int BufferSlots = 16; // the BIOS ring holds 15 keys
constexpr std::uint8_t ModifierBits = FlagRightShift | FlagLeftShift | FlagCtrl | FlagAlt;

std::array<BufferedKey, BufferSlots> ring;
int head = 0, tail = 0;

bool Empty() { return head == tail; }
bool Full() { return (tail + 1) % BufferSlots == head; }

} // namespace

bool BiosKeyBufferEmpty() { return Empty(); }


bool BiosStoreKey(std::uint16_t keyWord, std::uint8_t modifiers)
{
    if (Full()) return false;
    ring[tail] = {keyWord, static_cast<std::uint8_t>(modifiers & ModifierBits)};
    tail = (tail + 1) % BufferSlots;
    return true;
}

void BiosClearKeyBuffer() { head = tail = 0; }

bool BiosKeyBufferHolds(std::uint16_t keyWord)
{
    for (int at = head; at != tail; at = (at + 1) % BufferSlots)
        if (ring[at].keyWord == keyWord) return true;
    return false;
}

std::uint16_t BiosReadKey()
{
    while (Empty()) HostWaitForKey();
    BufferedKey key = ring[head];
    head = (head + 1) % BufferSlots;
    std::uint8_t flags = PeekBiosByte(BiosKeyboardFlags);
    PokeBiosByte(BiosKeyboardFlags, static_cast<std::uint8_t>((flags & ~ModifierBits) | key.modifiers));
    return key.keyWord;
}

bool BiosKeyWaiting()
{
    if (Empty()) HostPollKeys();
    return !Empty();
}
