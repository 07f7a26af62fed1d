// Cost of syntax colouring on a full redraw: 50 rows of 80 cells of C code in the
// text colour, each coloured with HighlightRow, and the bracket match on one row.
// One iteration is one 80 x 50 screen; it starts by putting the uncoloured cells
// back, as the renderer redraws every row before colouring it (BM_RestoreOnly
// measures that copy alone).
#include "console/text_screen.h"
#include "display/syntax_colouring.h"
#include "display/syntax_languages.h"
#include "platform/scripted/scripted.h"
#include "shell/startup.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr int Columns = 80;
constexpr int Rows = 50;
constexpr std::uint8_t Text = 0x87;
constexpr std::uint8_t Syntax = 0x83;
constexpr std::uint8_t CLanguage = 0;

constexpr std::string_view code[] = {
    "#include <stdio.h>",
    "#include \"line_list.h\"",
    "",
    "/* Counts the lines of a list and returns the longest one. */",
    "static const struct line *longest_line(const struct line *first, long *count)",
    "{",
    "    const struct line *best = NULL;",
    "    unsigned int best_length = 0;",
    "    for (*count = 0; first != NULL; first = first->next, ++*count) {",
    "        if (first->length > best_length) {",
    "            best = first;",
    "            best_length = first->length;",
    "        }",
    "    }",
    "    return best;",
    "}",
    "",
    "int main(int argc, char **argv)",
    "{",
    "    long count = 0;",
    "    struct line *list = read_lines(argc > 1 ? argv[1] : \"NONAME.TXT\", &count);",
    "    if (list == NULL) { fprintf(stderr, \"cannot read %s\\n\", argv[1]); return 1; }",
    "    const struct line *l = longest_line(list, &count);",
    "    switch (l ? l->kind : KIND_EMPTY) {",
    "    case KIND_TEXT: printf(\"%ld lines, longest %u\\n\", count, l->length); break;",
    "    default: break;",
    "    }",
    "    while (list != NULL) { struct line *next = list->next; free(list); list = next; }",
    "    return 0;",
    "}",
};

// Sets up the machine and the table, draws the screen and returns its cells.
std::vector<std::uint8_t> DrawCodeScreen()
{
    ScriptStart(Columns, Rows);
    ClearGlobalState();
    InitScreen();
    RegisterBuiltInLanguages();
    for (int y = 0; y < Rows; ++y) {
        ClearToRowEnd(0, y, Text);
        WriteText(0, y, Text, code[y % std::size(code)]);
    }
    return {ShadowScreen(), ShadowScreen() + ScreenBytes()};
}

void BM_ColourScreenOfC(benchmark::State& state)
{
    std::vector<std::uint8_t> pristine = DrawCodeScreen();
    constexpr int cursorRow = 8; // "for (*count = 0; ...) {" with the cursor on its first '('
    for (auto _ : state) {
        std::memcpy(ShadowScreen(), pristine.data(), pristine.size());
        for (int y = 0; y < Rows; ++y) HighlightRow(CLanguage, Columns, Syntax, Text, ShadowScreen() + y * RowBytes());
        MarkMatchingBracket(Columns, 8, BracketMark, ShadowScreen() + cursorRow * RowBytes());
        benchmark::ClobberMemory();
    }
    state.SetLabel("one iteration = one 80x50 screen");
}
BENCHMARK(BM_ColourScreenOfC)->Unit(benchmark::kMicrosecond);

void BM_RestoreOnly(benchmark::State& state)
{
    std::vector<std::uint8_t> pristine = DrawCodeScreen();
    for (auto _ : state) {
        std::memcpy(ShadowScreen(), pristine.data(), pristine.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RestoreOnly)->Unit(benchmark::kMicrosecond);

} // namespace
