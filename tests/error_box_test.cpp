/*
 * Runs the error message lookup and the one-row error box against a scripted screen and keyboard.
 * The box tests queue keys first, then call ShowErrorBox, which returns once a key dismisses it;
 * when the script has no key left, the wait ends in ScriptEnded, so that exception means the box
 * was still open. The fixture lends its own window to the shared editor for the length of one
 * test.
 */
#include "text/error_box.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "platform/bios.h"
#include "platform/scripted/scripted.h"
#include "shell/editor.h"
#include "shell/startup.h"
#include "shell/the_editor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint16_t KeyA = 0x1E61;

// The editor with one window, as start-up leaves it.
class ErrorBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptStart(80, 25);
        ClearGlobalState(); // an earlier test's language table lived in the heap just reset
        InitScreen();
        InitEditor(editor);
        window.config = &editor.screenConfig;
        editor.currentWindow = &window;
        editor.windowList = &window;
        // Puts old text and another colour in row 0, so a cell the box failed to overwrite would
        // show up in the comparisons.
        FillCells(0, 0, 0x1E, 'x', 80);
    }
    void TearDown() override
    {
        // The window dies with the fixture while editor outlives it, so the pointers must not be
        // left dangling.
        editor.currentWindow = nullptr;
        editor.windowList = nullptr;
    }
    EditWindow window{};
};

} // namespace

TEST(ErrorMessages, TableAndUnknownCodes)
{
    struct Case { std::int16_t code; const char* message; };
    // Unlisted codes include neighbours of listed ones, such as 153 between 152 and 154, and -2,
    // which must not be taken for 2.
    for (Case c : {Case{1, "Invalid function number"}, Case{2, "File not found"}, Case{5, "File access denied"},
                   Case{18, "No more files"}, Case{106, "Invalid numeric format"}, Case{152, "Drive not ready"},
                   Case{154, "CRC error in data"}, Case{158, "Sector Not Found"}, Case{216, "General Protection fault"},
                   Case{0, "Unknown error code"}, Case{153, "Unknown error code"}, Case{155, "Unknown error code"},
                   Case{217, "Unknown error code"}, Case{-2, "Unknown error code"}, Case{7, "Unknown error code"}})
        EXPECT_EQ(ErrorMessageOf(c.code), c.message) << c.code;
}

TEST_F(ErrorBoxTest, MarksTheNumberAndTheMessage)
{
    ScriptType(KeyEnter);
    ShowErrorBox(editor, 2);
    const std::string shown = " Error #2: File not found";
    EXPECT_EQ(ScriptRowText(0), shown + std::string(80 - shown.size(), ' '));
    for (int x = 0; x < 80; ++x) {
        // In " Error #2: File not found" the digit is at column 8 and the message fills columns 11
        // to 24.
        bool highlighted = x == 8 || (x >= 11 && x < static_cast<int>(shown.size()));
        EXPECT_EQ(ScriptAttributeAt(x, 0), highlighted ? 0x74 : 0x70) << x;
    }
}

TEST_F(ErrorBoxTest, UnknownAndNegativeCodes)
{
    // Only the first element spells out the pair type; the list's element type is deduced from it.
    for (auto [code, shown] : {std::pair<std::int16_t, const char*>{0, " Error #0: Unknown error code"},
                               {153, " Error #153: Unknown error code"},
                               {-5, " Error #-5: Unknown error code"}}) {
        ScriptType(KeyEnter);
        ShowErrorBox(editor, code);
        EXPECT_EQ(ScriptRowText(0).substr(0, std::string(shown).size()), shown);
    }
}

TEST_F(ErrorBoxTest, TypeAheadDoesNotDismissIt)
{
    ScriptTypeAhead(KeyA);
    EXPECT_THROW(ShowErrorBox(editor, 5), ScriptEnded);
}

TEST_F(ErrorBoxTest, TheDismissingKeyIsConsumed)
{
    ScriptTypeAhead(KeyA);
    ScriptType(KeyEnter);
    ScriptType(KeyA);
    ShowErrorBox(editor, 5);
    // The early KeyA was dropped and Enter closed the box, leaving the second KeyA in the script.
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(ScriptKeysLeft(), 1u) << "only the one key was taken";
    EXPECT_EQ(window.modified, false);
}

TEST_F(ErrorBoxTest, AChangeOfTheScreenSizeDoesNotDismissIt)
{
    ScriptType(ScreenSizeKeyWord);
    EXPECT_THROW(ShowErrorBox(editor, 5), ScriptEnded) << "the box still waits for a key";
}
