// A UTF-8 file in a real terminal of a UTF-8 locale, read back through the
// terminal emulator: each character in its cells, wide ones in two, marks on
// their letter, invalid bytes marked, and the terminal's cursor where the
// editor's column says.
#include "tests/e2e/editor_run.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

constexpr std::string_view Home = "\x1b[H", End = "\x1b[F";

TEST(EditorUtf8Screen, CharactersStandInTheirCellsAndTheCursorWithThem)
{
    EditorRun run;
    // "café Ж 中文 x", then "e" with a combining acute before "z", then a byte
    // that is no UTF-8: the file opens as code page 437, and Alt+U reads it as UTF-8.
    run.dir.Write("U.TXT",
                  "caf\xC3\xA9 \xD0\x96 \xE4\xB8\xAD\xE6\x96\x87 x\r\ne\xCC\x81z\r\na\xFF"
                  "b\r\n");
    run.Start({"U.TXT"}, {"LC_ALL=C.UTF-8", "LANG=C.UTF-8"});
    ASSERT_TRUE(run.WaitForText("caf\u251C\u2310")) << run.Screen(); // é as two code page 437 glyphs
    run.Send("\x1bu");
    ASSERT_TRUE(run.WaitForText("caf\xC3\xA9")) << run.Screen();
    const PtyTerminal& t = run.terminal;
    const char32_t first[] = {U'c', U'a', U'f', U'\u00E9', U' ', U'\u0416', U' ', U'\u4E2D'};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(t.GlyphAt(1, x), first[x]) << "cell " << x << "\n" << run.Screen();
    EXPECT_EQ(t.GlyphAt(1, 9), U'\u6587') << run.Screen(); // after the two cells of the wide one
    EXPECT_EQ(t.GlyphAt(1, 12), U'x') << run.Screen();
    EXPECT_EQ(t.GlyphAt(2, 0), U'e');
    EXPECT_EQ(t.GlyphAt(2, 1), U'z') << "the mark takes no cell";
    EXPECT_EQ(t.GlyphAt(3, 2), U'b') << "the invalid byte takes one cell";
    EXPECT_NE(t.BackgroundAt(3, 1), t.BackgroundAt(3, 0)) << "the invalid byte is marked";

    // The status bar counts characters; the terminal's cursor stands in cells.
    run.Expect(End, "UTF-8  12 1/4  I ");
    EXPECT_EQ(t.Cursor().column, 13);
    run.Expect(std::string(keys::Left) + std::string(keys::Left) + std::string(keys::Left), "UTF-8   9 1/4  I ");
    EXPECT_EQ(t.Cursor().column, 9) << "before the second wide character";
    run.Expect(std::string(keys::Down) + std::string(Home) + std::string(keys::Right), "UTF-8   2 2/4  I ");
    EXPECT_EQ(t.Cursor().column, 1) << "past the letter and its mark";
    run.QuitUnmodified();
}

} // namespace
