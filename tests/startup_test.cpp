/*
 * Checks how option words are split and recognised, and which state MiroMain leaves when it first
 * waits for a key. ScriptStart sets the screen size and no keys are typed, so MiroMain runs
 * through start-up and leaves by throwing ScriptEnded. The global editor can then be compared with
 * the expected defaults.
 */
#include "platform/scripted/scripted.h"
#include "shell/editor.h"
#include "shell/startup.h"
#include "shell/the_editor.h"

#include <gtest/gtest.h>

TEST(Startup, ParseOption)
{
    struct Case { const char* word; const char* key; const char* value; };
    // The first '=' divides the word, so "a=b=c" gives A and "b=c". The key is upper-cased in
    // ASCII only and the value keeps its case. A lone "=" is a key with no value, while "=x" has
    // an empty key.
    for (const Case& c : {Case{"a=1", "A", "1"}, Case{"Mode", "MODE", ""}, Case{"=x", "", "x"}, Case{"=", "=", ""},
                          Case{"", "", ""}, Case{"a=b=c", "A", "b=c"}, Case{"\x82z=Q", "\x82Z", "Q"}}) {
        OptionWord option = ParseOption(c.word);
        EXPECT_EQ(option.key.View(), c.key) << c.word;
        EXPECT_EQ(option.value.View(), c.value) << c.word;
    }
    EXPECT_TRUE(IsOptionWord("-"));
    EXPECT_TRUE(IsOptionWord("/x"));
    EXPECT_FALSE(IsOptionWord(""));
    EXPECT_FALSE(IsOptionWord("a-b"));
    // The second slash here follows an '=', whereas the path below has no '=' before its second
    // slash.
    EXPECT_TRUE(IsOptionWord("/Mode=a/b")) << "a value may hold a slash";
    EXPECT_FALSE(IsOptionWord("/tmp/file.txt")) << "an absolute path names a file";
}

TEST(Startup, EditorDefaults)
{
    for (auto [columns, rows] : {std::pair{80, 25}, std::pair{80, 43}, std::pair{80, 50}}) {
        ScriptStart(columns, rows);
        // Dirties the state first, so that the checks below prove start-up clears it and do not
        // merely see untouched globals.
        editor.clipboard[0] = 'x';
        editor.searchCaseSensitive = true;
        ASSERT_THROW(MiroMain(), ScriptEnded); // start-up done, waiting for the first key
        const ScreenConfig& c = editor.screenConfig;
        EXPECT_EQ(c.width, columns);
        EXPECT_EQ(c.height, rows) << "the text area has height - 1 rows";
        EXPECT_TRUE(editor.insertMode);
        EXPECT_EQ(editor.clipboard[0], 0);
        EXPECT_FALSE(editor.searchCaseSensitive) << "global state starts zeroed";
        EXPECT_TRUE(editor.searchText.Empty());
        EXPECT_TRUE(editor.replaceText.Empty());
        EXPECT_EQ(editor.helpTopic, 0);
        EXPECT_EQ(c.tabSize, 8);
        const std::uint8_t colours[] = {c.statusColour, c.statusHighlightColour, c.textColour, c.syntaxColour,
                                        c.selectionColour, c.windowListColour, c.windowListCurrentColour,
                                        c.helpListColour, c.helpListCurrentColour, c.helpTextColour,
                                        c.helpHighlightColour};
        // Paired by position with the colours above, so both lists must keep the same order: slot
        // 6 is windowListCurrentColour, 0x0F.
        const std::uint8_t expected[] = {0x70, 0x74, 0x87, 0x83, 0x17, 0x70, 0x0F, 0x87, 0x07, 0x87, 0x83};
        for (int slot = 0; slot < 11; ++slot) EXPECT_EQ(colours[slot], expected[slot]) << "slot " << slot;
    }
}
