// Text that the terminal delivered as one paste (bracketed paste mode). The
// terminal face keeps the pasted text twice: turned into code page 437 for
// readers that know only that, and as the terminal sent it (UTF-8, invalid
// bytes and all) for readers of UTF-8 text. It stores the key word
// PasteKeyWord (platform/key_words.h) in the keyboard buffer where the paste
// arrived; whoever reads that key takes the text with TakePaste.
#pragma once

#include "platform/key_words.h"

#include <cstdint>
#include <string>

struct StoredPaste {
    std::string text;               // code page 437
    std::string utf8;               // the bytes as the terminal sent them
    std::uint64_t bytesDropped = 0; // bytes the terminal sent past what the store keeps
};

// Stores a paste and its key word; false when the keyboard buffer is full, and
// the texts are then left with the caller, to be handed over again later.
bool StoreTerminalPaste(std::string&& cp437Text, std::string&& utf8Text, std::uint64_t bytesDropped);
// A paste of code page 437 text: the terminal sent its ASCII bytes as they are
// and its other bytes as their glyphs in UTF-8.
bool StorePastedText(std::string cp437Text, std::uint64_t bytesDropped = 0);
// The oldest paste whose key word has been read, removed from the store; an
// empty text when there is none.
StoredPaste TakePaste();
// Its code page 437 text alone, for readers that take text up to a limit of
// their own.
std::string TakePastedText();
