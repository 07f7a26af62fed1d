// The box frame and the two key prompts. The prompts draw nothing: the caller
// writes its question on row 0 and flushes first (ShowOnStatusRow of
// dialogs/status_message.h, so that a change of the screen size while the
// prompt waits draws the question again).
#pragma once

#include <cstdint>

enum PromptAnswer : std::uint8_t { Yes = 0, No = 1, Cancel = 2 };

// A single-line frame into the ShadowScreen only (corners included in the size).
void DrawFrame(int x, int y, int width, int height, std::uint8_t colour);
// Y or Enter: Yes; N or Esc: No. Keys are told apart by scan code alone.
PromptAnswer AskYesNo();
// Y or Enter: Yes; N: No; C or Esc: Cancel.
PromptAnswer AskYesNoCancel();
