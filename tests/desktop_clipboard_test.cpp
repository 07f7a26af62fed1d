// What reaches the desktop clipboard: the text in UTF-8, base64 inside OSC 52,
// wrapped for tmux, and nothing for a text over the limit.
#include "platform/desktop_clipboard.h"
#include "platform/scripted/scripted.h"

#include <gtest/gtest.h>

// Lengths 1 to 6 cover both paddings and none. The last case needs its length spelled out because
// it holds a zero byte, and its bytes FFh and FEh must count as unsigned.
TEST(DesktopClipboard, Base64AsTheStandardHasIt)
{
    const std::pair<std::string, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [bytes, encoded] : cases) EXPECT_EQ(Base64(bytes), encoded) << bytes;
}

// Only the pair CR LF becomes a line feed. A CR alone is text and goes as its glyph, as 01h and
// 7Fh do, while a tab stays a tab.
TEST(DesktopClipboard, TextInUtf8WithTheDesktopsLineEnds)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"one\r\ntwo\r\n", "one\ntwo\n"},
        {"\tindented", "\tindented"},
        {"\xb3\xc4\xda box", "│─┌ box"},
        {"caf\x82 \x01 \x7f", "café ☺ ⌂"},
        {"lone\rCR", "lone♪CR"},
    };
    for (const auto& [cp437, utf8] : cases) EXPECT_EQ(DesktopClipboardText(cp437, CopiedBytes::Cp437), utf8) << cp437;
}

TEST(DesktopClipboard, SequenceForTheTerminalAndForTmux)
{
    EXPECT_EQ(ClipboardSequence("hi", false), "\x1b]52;c;aGk=\x1b\\");
    EXPECT_EQ(ClipboardSequence("hi", true), "\x1bPtmux;\x1b\x1b]52;c;aGk=\x1b\x1b\\\x1b\\");
}

// The limit itself still passes. The refused text must leave no trace, so the list holds just the
// first one.
TEST(DesktopClipboard, TextsOverTheLimitAreNotSent)
{
    ScriptStart(80, 25);
    EXPECT_TRUE(SendToDesktopClipboard(std::string(DesktopClipboardMostBytes, 'a'), CopiedBytes::Cp437));
    EXPECT_FALSE(SendToDesktopClipboard(std::string(DesktopClipboardMostBytes + 1, 'a'), CopiedBytes::Cp437));
    ASSERT_EQ(ScriptDesktopClipboardTexts().size(), 1u);
    EXPECT_EQ(ScriptDesktopClipboardTexts()[0].size(), DesktopClipboardMostBytes);
}
