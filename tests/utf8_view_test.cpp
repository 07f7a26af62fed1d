// The view of a UTF-8 window: scrollColumn counts cells, the cursor stands at
// the start of a character and both cells of a wide one are shown.
#include "editor_fixture.h"

#include "editing/text_mode_switch.h"

#include <string>

namespace {

class Utf8View : public EditorFixture {};

// Eight wide characters: 24 bytes, 16 cells; the nth starts at byte 3n - 2.
std::string WideLine()
{
    std::string line;
    for (int n = 0; n < 8; ++n) line += "\xE4\xB8\xAD";
    return line;
}

} // namespace

TEST_F(Utf8View, TheCursorsCharacterIsInsideTheView)
{
    const struct {
        TextMode mode;
        int placed, column, scroll;
    } cases[] = {
        {TextMode::Utf8, 16, 16, 2},  // the 6th character, cells 10 and 11
        {TextMode::Cp437, 16, 16, 6}, // bytes are cells
        {TextMode::Utf8, 14, 13, 0},  // inside the 5th character: its start, cells 8 and 9
        {TextMode::Utf8, 25, 25, 7},  // just past the end, cell 16
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placed);
        Open({WideLine()}, 10, 5);
        window->textMode = c.mode;
        PlaceCursor(1, c.placed);
        EXPECT_EQ(window->cursorColumn, c.column);
        EXPECT_EQ(window->scrollColumn, c.scroll);
    }
}

// The view keeps the cursor line's text at its left edge across the switch.
TEST_F(Utf8View, TheModeKeyKeepsTheViewOnTheSameText)
{
    Open({WideLine()}, 10, 5);
    window->textMode = TextMode::Cp437;
    PlaceCursor(1, 25);
    ASSERT_EQ(window->scrollColumn, 15); // the 6th character's first byte at the left edge
    EXPECT_EQ(Run(CmdSwitchTextMode), FullScreen);
    EXPECT_EQ(window->textMode, TextMode::Utf8);
    EXPECT_EQ(window->scrollColumn, 10); // its first cell
    EXPECT_EQ(Run(CmdSwitchTextMode), FullScreen);
    EXPECT_EQ(window->textMode, TextMode::Cp437);
    EXPECT_EQ(window->scrollColumn, 15);
    EXPECT_EQ(Text(), std::vector<std::string>{WideLine()});
}
