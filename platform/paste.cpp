/*
 * Keeps pastes in a queue that runs parallel to the keyboard buffer: one PasteKeyWord per entry,
 * so every such key read must be matched by one take.
 */
#include "platform/paste.h"

#include "platform/cp437.h"
#include "platform/host.h"

#include <deque>

namespace {

std::deque<StoredPaste> pastes;

} // namespace

bool StoreTerminalPaste(std::string&& cp437Text, std::string&& utf8Text, std::uint64_t bytesDropped)
{
    // The key goes first: if it is refused, neither string has been moved from yet.
    if (!BiosStoreKey(PasteKeyWord, 0)) return false;
    pastes.push_back({std::move(cp437Text), std::move(utf8Text), bytesDropped});
    return true;
}

bool StorePastedText(std::string cp437Text, std::uint64_t bytesDropped)
{
    std::string utf8;
    utf8.reserve(cp437Text.size());
    for (char c : cp437Text) {
        const auto code = static_cast<std::uint8_t>(c);
        // 41h stays one byte, 82h (é) becomes two, so the text can outgrow the reserve.
        if (code < 0x80) utf8 += c;
        else utf8 += Cp437Utf8(code);
    }
    return StoreTerminalPaste(std::move(cp437Text), std::move(utf8), bytesDropped);
}

StoredPaste TakePaste()
{
    if (pastes.empty()) return {};
    StoredPaste paste = std::move(pastes.front());
    pastes.pop_front();
    return paste;
}

std::string TakePastedText() { return TakePaste().text; }
