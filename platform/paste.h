// Text that the terminal delivered as one paste (bracketed paste mode). The
// terminal face keeps the pasted text, turned into code page 437, and stores the
// key word PasteKeyWord (platform/key_words.h) in the keyboard buffer where the
// paste arrived; whoever reads that key takes the text with TakePaste.
#pragma once

#include "platform/key_words.h"

#include <cstdint>
#include <string>

struct StoredPaste {
    std::string text;               // code page 437
    std::uint64_t bytesDropped = 0; // bytes the terminal sent past what the store keeps
};

// Stores a paste and its key word; false when the keyboard buffer is full.
bool StorePastedText(std::string cp437Text, std::uint64_t bytesDropped = 0);
// The oldest paste whose key word has been read, removed from the store; an
// empty text when there is none.
StoredPaste TakePaste();
// Its text alone, for readers that take text up to a limit of their own.
std::string TakePastedText();
