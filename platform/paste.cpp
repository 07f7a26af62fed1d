#include "platform/paste.h"

#include "platform/host.h"

#include <deque>

namespace {

std::deque<std::string> pastes;

} // namespace

bool StorePastedText(std::string cp437Text)
{
    if (!BiosStoreKey(PasteKeyWord, 0)) return false;
    pastes.push_back(std::move(cp437Text));
    return true;
}

std::string TakePastedText()
{
    if (pastes.empty()) return {};
    std::string text = std::move(pastes.front());
    pastes.pop_front();
    return text;
}
