/*
 * Queues pasted texts in order, one PasteKeyWord stored for each; the word goes first, so a full
 * keyboard buffer queues nothing. Taking from an empty queue gives an empty paste.
 */
#include "platform/paste.h"

#include "platform/host.h"

#include <deque>

namespace {

std::deque<StoredPaste> pastes;

} // namespace

bool StorePastedText(std::string cp437Text, std::uint64_t bytesDropped)
{
    if (!BiosStoreKey(PasteKeyWord, 0)) return false;
    pastes.push_back({std::move(cp437Text), bytesDropped});
    return true;
}

StoredPaste TakePaste()
{
    if (pastes.empty()) return {};
    StoredPaste paste = std::move(pastes.front());
    pastes.pop_front();
    return paste;
}

std::string TakePastedText() { return TakePaste().text; }
