// Interrupt 16h functions 00h and 01h over a BIOS-sized keyboard buffer. Each
// entry keeps the modifier bits it was typed with; taking it out copies them into
// the flag byte, where they stay until the next key is taken out; a character
// beyond code page 437 keeps its code point beside its word the same way.
#include "platform/bios.h"
#include "platform/host.h"

#include <array>

namespace {

struct BufferedKey {
    std::uint16_t keyWord;
    std::uint8_t modifiers;
    std::uint32_t codePoint; // KeyBeyondCp437's character, else 0
};

constexpr int BufferSlots = 16; // the BIOS ring holds 15 keys
constexpr std::uint8_t ModifierBits = FlagRightShift | FlagLeftShift | FlagCtrl | FlagAlt;

std::array<BufferedKey, BufferSlots> ring;
int head = 0, tail = 0;
std::uint32_t lastCodePoint = 0; // of the key read last

bool Empty() { return head == tail; }
bool Full() { return (tail + 1) % BufferSlots == head; }

} // namespace

bool BiosKeyBufferEmpty() { return Empty(); }

bool BiosStoreKey(std::uint16_t keyWord, std::uint8_t modifiers, std::uint32_t codePoint)
{
    if (Full()) return false;
    ring[tail] = {keyWord, static_cast<std::uint8_t>(modifiers & ModifierBits),
                  keyWord == KeyBeyondCp437 ? codePoint : 0};
    tail = (tail + 1) % BufferSlots;
    return true;
}

void BiosClearKeyBuffer()
{
    head = tail = 0;
    lastCodePoint = 0;
}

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
    lastCodePoint = key.codePoint;
    std::uint8_t flags = PeekBiosByte(BiosKeyboardFlags);
    PokeBiosByte(BiosKeyboardFlags, static_cast<std::uint8_t>((flags & ~ModifierBits) | key.modifiers));
    return key.keyWord;
}

bool BiosKeyWaiting()
{
    if (Empty()) HostPollKeys();
    return !Empty();
}

std::uint32_t BiosReadKeyCodePoint() { return lastCodePoint; }
