// The help viewer: the topic outline on the left, the chosen topic's text on
// the right, below the status row.
#pragma once

#include "shell/commands.h"

#include <cstdint>

// Shows topic number topic (in and out) until Esc or Backspace; Enter or Space
// on a row of the outline makes that row the topic shown, from its first line.
// The wheel over the outline moves its highlight; beside it, it scrolls a
// topic longer than the screen by 3 lines a step. Colours: the outline,
// its highlighted row, the text and the "~"-marked words of the text. Draws into
// the ShadowScreen from row 1 down; a screen of fewer than 4 rows has no room
// for the outline, and the viewer then returns at once.
void ShowHelp(std::int16_t& topic, std::uint8_t listColour, std::uint8_t listHighlightColour,
              std::uint8_t textColour, std::uint8_t textHighlightColour);

// F1: the viewer on Editor.helpTopic with the help colours; the keys left
// waiting are dropped. Returns FullScreen.
RedrawLevel CmdHelp(Editor& editor, KeyEvent& event);
