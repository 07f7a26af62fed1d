// Drawing and typing in a UTF-8 window against the same in a window of ASCII
// text: C code whose strings and comments hold Latin, Cyrillic and CJK text
// (argument 1), or the same lines with every non-ASCII character an ASCII
// letter (argument 0), on an 80 x 50 screen.
//   BM_DrawScreen: one full redraw (text, colouring, status bar, flush to the
//   emulated video memory and its code point plane).
//   BM_TypeCharacter: one typed letter in the middle of a line as the main loop
//   runs it (command, view, redraw) and the terminal bytes of the frame it
//   makes (counter "terminal bytes"): "x" (argument 0 and 1), or "é" into the
//   UTF-8 line (argument 2).
//   miro_bench --benchmark_filter=Utf8Screen
#include "display/renderer.h"
#include "display/syntax_languages.h"
#include "platform/bios.h"
#include "platform/terminal_output.h"
#include "shell/main_loop.h"
#include "tests/clipboard_fixture.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int Columns = 80, Rows = 50;

const char* const utf8Code[] = {
    "/* \xD0\xA1\xD1\x87\xD1\x91\xD1\x82\xD1\x87\xD0\xB8\xD0\xBA \xE8\xA1\x8C\xE6\x95\xB0: na\xC3\xAFve caf\xC3\xA9 */",
    "static int count_lines(const char *text) /* \xE8\xA1\x8C\xE3\x82\x92\xE6\x95\xB0\xE3\x81\x88\xE3\x82\x8B */",
    "{",
    "    int n = 0; /* \xD1\x81\xD1\x87\xD1\x91\xD1\x82 \xE2\x80\x94 \xC3\xA9l\xC3\xA8ve */",
    "    for (; *text; ++text) if (*text == '\\n') ++n;",
    ("    printf(\"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80: %d "
     "\xE4\xB8\xAD\xE6\x96\x87\\n\", n);"),
    "    return n; // \xC3\x9F\xC3\xBC\xC3\x9F \xE2\x82\xAC 12,50",
    "}",
};

// The line with every character beyond ASCII an ASCII letter per cell.
std::string AsciiOf(std::string_view line)
{
    std::string ascii;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const unsigned char byte = static_cast<unsigned char>(line[at]);
        if (byte < 0x80) ascii += line[at];
        else if (byte >= 0xE0) ascii += "ab"; // the CJK and dash characters here: two cells and one
        else if (byte >= 0xC0) ascii += 'a';
    }
    return ascii;
}

void OpenScreen(bool utf8)
{
    editing_test::StartEditor(Columns, Rows);
    RegisterBuiltInLanguages();
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i) {
        const char* line = utf8Code[i % std::size(utf8Code)];
        lines.push_back(utf8 ? std::string(line) : AsciiOf(line));
    }
    EditWindow& w = editing_test::OpenWindow(lines);
    w.language = LanguageForExtension("C");
    w.textMode = utf8 ? TextMode::Utf8 : TextMode::Cp437;
    Redraw(editor, FullScreen);
}

const std::uint32_t* ShownPlane() { return VideoCodePointsInUse() ? VideoCodePoints() : nullptr; }

void BM_Utf8ScreenDraw(benchmark::State& state)
{
    OpenScreen(state.range(0) != 0);
    for (auto _ : state) {
        Redraw(editor, FullScreen);
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) ? "UTF-8 window" : "ASCII text");
}
BENCHMARK(BM_Utf8ScreenDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Utf8ScreenTypeCharacter(benchmark::State& state)
{
    const bool utf8 = state.range(0) != 0, accented = state.range(0) == 2;
    OpenScreen(utf8);
    constexpr std::int32_t Line = 6; // the printf line: text beyond code page 437 on both sides
    TerminalPicture picture;
    std::string out;
    std::size_t bytes = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (frames % 50 == 0) { // the line back as it was, the cursor in its middle
            editing_test::PlaceCursor(Line, 1, Line - 1);
            const std::string_view original = utf8Code[(Line - 1) % std::size(utf8Code)];
            EditWindow& w = *editor.currentWindow;
            const std::string text = utf8 ? std::string(original) : AsciiOf(original);
            w.lineBuffer = std::string_view(text);
            w.bufferDirty = true;
            w.cursorColumn = 20; // inside the quoted text, before its characters beyond ASCII
            Redraw(editor, FullScreen);
            AppendCellUpdate(picture, VideoMemory(), Columns, Rows, {}, out, Line, ShownPlane());
        }
        out.clear();
        state.ResumeTiming();
        KeyEvent key{accented ? std::uint16_t{0x0082} : std::uint16_t{0x2D78}, 0, 0, 0}; // é (82h in code page 437), x
        Redraw(editor, DispatchKey(editor, key));
        AppendCellUpdate(picture, VideoMemory(), Columns, Rows, {}, out, Line, ShownPlane());
        bytes += out.size();
        ++frames;
    }
    state.counters["terminal bytes"] = static_cast<double>(bytes) / static_cast<double>(frames);
    state.SetLabel(accented ? "UTF-8 line, typing \xC3\xA9" : utf8 ? "UTF-8 line" : "ASCII line");
}
BENCHMARK(BM_Utf8ScreenTypeCharacter)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
