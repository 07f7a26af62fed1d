// A UTF-8 window on the screen: its rows as characters, selection and syntax
// colours in cells, the cursor and the status bar's mark and column; file
// names as characters in a UTF-8 console; a code page 437 window as before.
#include "console/utf8_text.h"
#include "dialogs/list_window.h"
#include "display/renderer.h"
#include "display/syntax_colouring.h"
#include "display/syntax_languages.h"
#include "platform/bios.h"
#include "platform/dos_code_page.h"
#include "platform/host.h"
#include "shell/startup.h"
#include "tests/editor_fixture.h"
#include "text/status_notice.h"

#include <string>
#include <vector>

namespace {

constexpr std::uint8_t Plain = 0x87, Syntax = 0x83, Selection = 0x17, Status = 0x70;
constexpr std::uint32_t Tail = VideoWideTail;

class Utf8Display : public EditorFixture {
protected:
    void TearDown() override
    {
        DosSetActiveCodePage(CodePage437);
        ClearGlobalState(); // the languages live on this test's heap
    }

    // A UTF-8 window on lines, drawn whole, with the cursor at line, column.
    EditWindow& Show(const std::vector<std::string>& lines, std::int32_t line = 1, int column = 1,
                     const char* name = "TEST.TXT", int columns = 80, TextMode mode = TextMode::Utf8)
    {
        ClearGlobalState();
        EditWindow& w = Open(lines, columns, 25);
        RegisterBuiltInLanguages();
        w.fileName = std::string_view(name);
        ResetWindowState(w);
        w.textMode = mode;
        LoadLineBuffer(w);
        MoveTo(line, column);
        return w;
    }
    void MoveTo(std::int32_t line, int column)
    {
        CommitLineBuffer(*window);
        window->currentLine = LineFindNumber(window->firstLine, line);
        window->cursorRow = static_cast<std::int16_t>(line - 1);
        LoadLineBuffer(*window);
        window->cursorColumn = static_cast<std::int16_t>(column);
        Redraw(editor, FullScreen);
    }
    void Select(std::int32_t anchorLine, int anchorColumn)
    {
        window->selecting = true;
        window->anchorLine = anchorLine;
        window->anchorColumn = static_cast<std::int16_t>(anchorColumn);
        Redraw(editor, FullScreen);
    }
    // One letter per cell of a row: 'S' syntax, '.' text, 's' selection, '!' invalid byte colour.
    static std::string Colours(int row, int cells)
    {
        std::string letters;
        for (int x = 0; x < cells; ++x) {
            const std::uint8_t a = ScriptAttributeAt(x, row);
            letters += a == Syntax ? 'S' : a == Plain ? '.' : a == Selection ? 's' : a == InvalidByteColour ? '!' : '?';
        }
        return letters;
    }
};

struct ShownCell {
    int row, x;
    std::uint8_t byte;
    std::u32string shown; // the plane's code points; empty where the byte stands
    std::uint8_t colour;
};

std::u32string ShownAt(int x, int y)
{
    const std::uint32_t value = ScriptCodePointAt(x, y);
    if (value >= VideoClusterBase) return std::u32string(VideoClusterOf(value));
    return value ? std::u32string(1, static_cast<char32_t>(value)) : std::u32string();
}

void ExpectCells(const std::vector<ShownCell>& cells)
{
    for (const ShownCell& c : cells) {
        EXPECT_EQ(ScriptCharAt(c.x, c.row), c.byte) << "row " << c.row << " cell " << c.x;
        EXPECT_EQ(ShownAt(c.x, c.row), c.shown) << "row " << c.row << " cell " << c.x;
        EXPECT_EQ(ScriptAttributeAt(c.x, c.row), c.colour) << "row " << c.row << " cell " << c.x;
    }
}

} // namespace

TEST_F(Utf8Display, RowsShowCharactersInTheirCells)
{
    Show({"caf\xC3\xA9s", "\xD0\x96\xD1\x83\xD0\xBA", "\xE4\xB8\xAD\xE6\x96\x87x", "e\xCC\x81x",
          "a\xC0"
          "b",
          "\xCE\xB2", "end"},
         7, 4);
    ExpectCells({
        {1, 3, 0x82, U"", Plain}, // é: code page 437 has it
        {1, 4, 's', U"", Plain},
        {2, 0, BeyondCp437Byte, U"\u0416", Plain}, // Ж: beyond code page 437
        {2, 2, BeyondCp437Byte, U"\u043A", Plain},
        {2, 3, ' ', U"", Plain},
        {3, 0, BeyondCp437Byte, U"\u4E2D", Plain}, // 中 takes two cells
        {3, 1, BeyondCp437Byte, std::u32string(1, Tail), Plain},
        {3, 2, BeyondCp437Byte, U"\u6587", Plain},
        {3, 4, 'x', U"", Plain},
        {4, 0, 'e', U"e\u0301", Plain}, // a combining mark with its base
        {4, 1, 'x', U"", Plain},
        {5, 1, 0xC0, U"", InvalidByteColour}, // an invalid byte: its glyph, marked
        {5, 2, 'b', U"", Plain},
        {6, 0, BeyondCp437Byte, U"\u03B2", Plain}, // β: not code page 437's ß, which it resembles
    });
}

TEST_F(Utf8Display, AWideCharacterCutByAnEdgeIsOnePlaceholder)
{
    Show({"abcdefghi\xE4\xB8\xAD",
          "\xE4\xB8\xAD"
          "abc",
          "xx"},
         3, 3, "TEST.TXT", 10);
    ExpectCells({{1, 8, 'i', U"", Plain}, {1, 9, PartialWideCell, U"", Plain}});
    window->scrollColumn = 1;
    Redraw(editor, FullScreen);
    ExpectCells({{2, 0, PartialWideCell, U"", Plain},
                 {2, 1, 'a', U"", Plain},
                 {1, 7, 'i', U"", Plain},
                 {1, 8, BeyondCp437Byte, U"\u4E2D", Plain},
                 {1, 9, BeyondCp437Byte, std::u32string(1, Tail), Plain}});
}

TEST_F(Utf8Display, SelectionAndCursorStandInCells)
{
    // "aéb中c": é is bytes 2-3, b byte 4, 中 bytes 5-7, c byte 8.
    Show({"a\xC3\xA9"
          "b\xE4\xB8\xAD"
          "c",
          "\xC3\xA9\xC3\xA9",
          "x\xE4\xB8\xAD"
          "y"},
         1, 8);
    Select(1, 2);
    EXPECT_EQ(Colours(1, 7), ".ssss..") << "from é up to c, the cursor's character";
    EXPECT_EQ(BiosReadCursor(0).column, 5);

    MoveTo(3, 5); // before y
    Select(1, 4); // before b
    EXPECT_EQ(Colours(1, 7), "..sssss") << "from b to the right edge";
    EXPECT_EQ(Colours(2, 3), "sss");
    EXPECT_EQ(Colours(3, 5), "sss..") << "x and both cells of 中";
    EXPECT_EQ(BiosReadCursor(0).column, 3);
    EXPECT_EQ(BiosReadCursor(0).row, 3);
}

TEST_F(Utf8Display, StatusBarShowsTheMarkAndTheColumnInCharacters)
{
    Show({"\xE4\xB8\xAD\xE6\x96\x87x"}, 1, 7);
    const std::string info = "UTF-8   3 1/1  I ";
    EXPECT_EQ(ScriptRowText(0), " TEST.TXT" + std::string(80 - 9 - info.size(), ' ') + info);
}

TEST_F(Utf8Display, ACodePage437WindowShowsBytes)
{
    Show({"\xE4\xB8\xAD\xE6\x96\x87x"}, 1, 7, "TEST.TXT", 80, TextMode::Cp437);
    const std::string info = "  7 1/1  I ";
    EXPECT_EQ(ScriptRowText(0), " TEST.TXT" + std::string(80 - 9 - info.size(), ' ') + info);
    ExpectCells({{1, 0, 0xE4, U"", Plain}, {1, 2, 0xAD, U"", Plain}, {1, 6, 'x', U"", Plain}});
    EXPECT_EQ(BiosReadCursor(0).column, 6);
}

TEST_F(Utf8Display, SyntaxColouringTakesNonAsciiCharactersAsWordCharacters)
{
    struct Case {
        const char* name;
        const char* file;
        std::string line, colours;
    };
    const Case cases[] = {
        {"a keyword before é", "T.C", "if \xC3\xA9;", "SS..S"},
        {"é before a keyword", "T.C", "\xC3\xA9if x", "....."},
        {"a wide character after a keyword", "T.C", "if\xE4\xB8\xAD x", "......"},
        {"a wide character before a keyword", "T.C", "\xE4\xB8\xAD if;", "...SSS"},
        {"a combining mark on a keyword's letter", "T.C",
         "i\xCC\x81"
         "f x",
         "...."},
        {"an invalid byte stays marked", "T.C", "if\x80 x", "..!.."},
        {"box drawing stays a delimiter in plain text", "T.TXT", "\xE2\x94\x82todo\xE2\x94\x82", "SSSSSS"},
        {"an accented word in plain text", "T.TXT", "\xC3\xA9todo ", "......"},
    };
    for (const Case& c : cases) {
        Show({"", c.line}, 1, 1, c.file);
        EXPECT_EQ(Colours(2, static_cast<int>(c.colours.size())), c.colours) << c.name;
    }
}

TEST_F(Utf8Display, AKeywordAtTheRowsEndIsColouredOnlyWhenABlankEndsIt)
{
    struct Case {
        const char* name;
        std::string line, lastColours; // the colours of the row's last six cells
    };
    const Case cases[] = {
        {"ending in the last cell", std::string(77, ' ') + "int", "......"},
        {"ending in the cell before it", std::string(76, ' ') + "int", "..SSS."},
        {"cut by the right edge", std::string(77, ' ') + "int;", "......"},
        {"a delimiter in the last cell", std::string(76, ' ') + "int;", "..SSSS"},
        {"a line of blanks after it", std::string(74, ' ') + "int" + std::string(9, ' '), "SSS..."},
    };
    for (TextMode mode : {TextMode::Utf8, TextMode::Cp437})
        for (const Case& c : cases) {
            Show({c.line, c.line}, 1, 1, "T.C", 80, mode); // row 1 the cursor row, row 2 another
            for (int row : {1, 2})
                EXPECT_EQ(Colours(row, 80).substr(74), c.lastColours)
                    << c.name << (mode == TextMode::Utf8 ? " UTF-8" : "") << " row " << row;
        }
}

TEST_F(Utf8Display, TheMatchingBracketIsFoundAcrossClusters)
{
    Show({"(e\xCC\x81)", "(\xCC\x81)"});
    EXPECT_EQ(ScriptCharAt(2, 1), BracketMark);
    MoveTo(2, 1);
    EXPECT_EQ(ScriptCharAt(1, 2), ')') << "a bracket with a mark on it is no bracket";
}

TEST_F(Utf8Display, FileNamesShowAsCharactersInAUtf8Console)
{
    const char* name = "caf\xC3\xA9.txt";
    Show({"x"}, 1, 1, name, 80, TextMode::Cp437);
    EXPECT_EQ(ScriptRowText(0).substr(0, 11), " caf\xC3\xA9.txt ") << "a code page 437 console shows bytes";

    DosSetActiveCodePage(CodePageUtf8);
    Redraw(editor, StatusBar);
    EXPECT_EQ(ScriptRowText(0).substr(0, 10), " caf\x82.txt ");
    EXPECT_EQ(ScriptAttributeAt(4, 0), Status);

    ScriptType(0x011B);
    const NamedWording wordings[] = {{"Loaded ", ""}};
    ShowNamedNotice(editor, "\xD0\x96\xE4\xB8\xAD\xFF", wordings);
    ExpectCells({{0, 7, BeyondCp437Byte, U"\u0416", Status},
                 {0, 8, BeyondCp437Byte, U"\u4E2D", Status},
                 {0, 10, 0xFF, U"", InvalidByteColour},
                 {0, 11, ' ', U"", Status}});

    ScriptType(0x011B);
    const std::string items =
        " \x03"
        "caf\xC3\xA9.txt\n  \xE4\xB8\xAD.c";
    std::int16_t selected = 0;
    ListWindow(1, 2, 32, 16, 0x70, 0x0F, reinterpret_cast<const std::uint8_t*>(items.c_str()), selected,
               ListRows::FileNames);
    EXPECT_EQ(ScriptRowText(3).substr(2, 11),
              " \x03"
              "caf\x82.txt ");
    ExpectCells({{3, 31, ' ', U"", 0x0F}, {4, 4, BeyondCp437Byte, U"\u4E2D", 0x70}, {4, 6, '.', U"", 0x70}});
}
