// Movements and common edits on a 2,000,000-line window, each key run as the
// main loop runs it (DispatchKey: the command, its undo recording, the view
// normalisation). Each timed key is one iteration; the setting up of the
// cursor before it is not timed.
//   miro_bench --benchmark_filter=LargeFile
#include "tests/clipboard_fixture.h"

#include "editing/undo.h"
#include "shell/main_loop.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr std::int32_t Lines = 2'000'000;
constexpr std::int32_t Middle = Lines / 2;

constexpr KeyEvent CtrlEnd{0x7500, 1, 0, 0}, CtrlHome{0x7700, 1, 0, 0}, CtrlL{0x260C, 1, 0, 0},
    PageDown{0x5100, 0, 0, 0}, Up{0x4800, 0, 0, 0}, Down{0x5000, 0, 0, 0}, Enter{0x1C0D, 0, 0, 0},
    Backspace{0x0E08, 0, 0, 0}, CtrlY{0x1519, 1, 0, 0}, CtrlV{0x2F16, 1, 0, 0};

// The window is made once; every case leaves it with its line count.
void OpenOnce()
{
    static bool open = false;
    if (open) return;
    open = true;
    editing_test::StartEditor();
    InstallUndoReclaimer(editor);
    editing_test::OpenWindow(editing_test::NumberedLines(Lines, 40));
}

double Seconds(KeyEvent key) // a copy: a command may change its event
{
    const auto start = std::chrono::steady_clock::now();
    DispatchKey(editor, key);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times key after place has put the cursor where the case needs it.
template <typename Place>
void TimeKey(benchmark::State& state, KeyEvent key, Place place)
{
    OpenOnce();
    for (auto _ : state) {
        place();
        state.SetIterationTime(Seconds(key));
    }
    state.counters["lines"] = editor.currentWindow->lineCount;
}

void At(std::int32_t line, int column = 1, int row = 10) { editing_test::PlaceCursor(line, column, row); }
void AtLast(int row) { At(editor.currentWindow->lineCount, 1, row); }

void LargeFileCtrlEnd(benchmark::State& s)
{
    TimeKey(s, CtrlEnd, [] { At(Middle); });
}
void LargeFileCtrlHome(benchmark::State& s)
{
    TimeKey(s, CtrlHome, [] { AtLast(23); });
}
void LargeFileGotoLine(benchmark::State& s)
{
    TimeKey(s, CtrlL, [] {
        At(Middle);
        editing_test::TypeText("1999999");
        ScriptType(editing_test::EnterKey);
    });
}
void LargeFilePageDownAtTheEnd(benchmark::State& s)
{
    TimeKey(s, PageDown, [] { AtLast(23); });
}
void LargeFileUpAtTheEnd(benchmark::State& s)
{
    TimeKey(s, Up, [] { AtLast(23); });
}
void LargeFileDownAtTheEnd(benchmark::State& s)
{
    TimeKey(s, Down, [] { At(editor.currentWindow->lineCount - 1, 1, 22); });
}
void LargeFileUpAtTheStart(benchmark::State& s)
{
    TimeKey(s, Up, [] { At(2, 1, 1); });
}
void LargeFileDownAtTheStart(benchmark::State& s)
{
    TimeKey(s, Down, [] { At(1, 1, 0); });
}

// Edits in the middle: Enter and the one-line paste add a line, the join and
// Ctrl+Y take one away, so the file stays near its size.
void LargeFileEnter(benchmark::State& s)
{
    TimeKey(s, Enter, [] { At(Middle, 20); });
}
void LargeFileBackspaceJoin(benchmark::State& s)
{
    TimeKey(s, Backspace, [] { At(Middle, 1); });
}
void LargeFileCutLine(benchmark::State& s)
{
    TimeKey(s, CtrlY, [] { At(Middle, 5); });
}
// As after loading the file and a search to the middle: every line numbered
// and no line looked up by number yet.
void LargeFileCutLineAfterLoading(benchmark::State& s)
{
    TimeKey(s, CtrlY, [] {
        At(Middle, 5);
        LineRenumber(editor.currentWindow->firstLine);
    });
}
void LargeFilePasteOneLine(benchmark::State& s)
{
    TimeKey(s, CtrlV, [] {
        editing_test::SetClipboard("pasted line\r\n");
        At(Middle, 1);
    });
}

} // namespace

#define LARGE_FILE_CASE(name) BENCHMARK(name)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200)
LARGE_FILE_CASE(LargeFileCtrlEnd);
LARGE_FILE_CASE(LargeFileCtrlHome);
LARGE_FILE_CASE(LargeFileGotoLine);
LARGE_FILE_CASE(LargeFilePageDownAtTheEnd);
LARGE_FILE_CASE(LargeFileUpAtTheEnd);
LARGE_FILE_CASE(LargeFileDownAtTheEnd);
LARGE_FILE_CASE(LargeFileUpAtTheStart);
LARGE_FILE_CASE(LargeFileDownAtTheStart);
LARGE_FILE_CASE(LargeFileEnter);
LARGE_FILE_CASE(LargeFileBackspaceJoin);
LARGE_FILE_CASE(LargeFileCutLine);
LARGE_FILE_CASE(LargeFileCutLineAfterLoading);
LARGE_FILE_CASE(LargeFilePasteOneLine);
