// Text that the terminal delivered as one paste (bracketed paste mode). The
// terminal face keeps the pasted text, turned into code page 437, and stores the
// key word PasteKeyWord in the keyboard buffer where the paste arrived; whoever
// reads that key takes the text with TakePastedText. No keyboard gives scan code
// FFh, so the word never clashes with a real key.
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::uint16_t PasteKeyWord = 0xFF00;

// Stores a paste and its key word; false when the keyboard buffer is full.
bool StorePastedText(std::string cp437Text);
// The text of the oldest paste whose key word has been read, removed from the
// store; empty when there is none.
std::string TakePastedText();
