// Undo and redo of large steps, as the main loop runs them (the command, its
// recording, then Ctrl+Z and Ctrl+R), and what the history costs in memory.
// Each undo and each redo is timed on its own.
#include "shell/the_editor.h"
#include "tests/clipboard_fixture.h"

#include "editing/undo.h"
#include "platform/heap.h"
#include "console/text_screen.h"
#include "shell/main_loop.h"
#include "shell/startup.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace {

constexpr KeyEvent CtrlZ{0x2C1A, 1, 0, 0}, CtrlR{0x1312, 1, 0, 0}, CtrlY{0x1519, 1, 0, 0}, CtrlV{0x2F16, 1, 0, 0},
    Tab{0x0F09, 0, 0, 0}, Enter{0x1C0D, 0, 0, 0}, Backspace{0x0E08, 0, 0, 0};

void Press(KeyEvent key) { DispatchKey(editor, key); }

double Seconds(KeyEvent key)
{
    const auto start = std::chrono::steady_clock::now();
    Press(key);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A window on count numbered lines; the editor is started afresh on a heap
// with that limit (0: none).
void OpenLines(int count, std::uint64_t heapLimit = 0)
{
    editing_test::StartEditor();
    if (heapLimit) { // the start again, on a heap with the limit
        HeapReset(heapLimit);
        ClearGlobalState();
        InitScreen();
        RegisterKeyBindings();
        InitEditor(editor);
    }
    InstallUndoReclaimer(editor);
    editing_test::OpenWindow(editing_test::NumberedLines(count, 40));
}

// Runs the step, then times its undo (undoing) or the redo after an undo.
template <typename Step>
void TimeUndoOrRedo(benchmark::State& state, Step step)
{
    const bool undoing = state.range(0) == 0;
    for (auto _ : state) {
        step();
        if (undoing) {
            state.SetIterationTime(Seconds(CtrlZ));
        } else {
            Press(CtrlZ);
            state.SetIterationTime(Seconds(CtrlR));
            Press(CtrlZ);
        }
    }
    state.SetLabel(undoing ? "undo" : "redo");
}

void BM_Paste10000Lines(benchmark::State& state)
{
    OpenLines(2'000'000);
    std::string clip;
    for (int i = 0; i < 10'000; ++i) clip += "x\r\n";
    editing_test::SetClipboard(clip);
    TimeUndoOrRedo(state, [] {
        editing_test::PlaceCursor(1'000'000, 1, 10);
        Press(CtrlV);
    });
}

void BM_BlockIndent100000Lines(benchmark::State& state)
{
    OpenLines(2'000'000);
    TimeUndoOrRedo(state, [] {
        editing_test::Select(1'000'000, 1, 1'100'000, 1);
        Press(Tab);
    });
}

void BM_CutLineInTheMiddleOf2000000(benchmark::State& state)
{
    OpenLines(2'000'000);
    TimeUndoOrRedo(state, [] {
        editing_test::PlaceCursor(1'000'000, 1, 10);
        Press(CtrlY);
    });
}

// History bytes per character typed: words of prose, a step each.
void BM_HistoryBytesPerTypedCharacter(benchmark::State& state)
{
    constexpr int Characters = 100'000;
    const std::string prose = "the quick brown fox jumps over the lazy dog ";
    for (auto _ : state) {
        OpenLines(1);
        for (int i = 0; i < Characters; ++i) {
            if (i % 200 == 199) Press(Enter);
            else Press({static_cast<std::uint16_t>(0x1E00 | prose[static_cast<std::size_t>(i) % prose.size()]), 0, 0, 0});
        }
        state.counters["history_bytes_per_char"] =
            static_cast<double>(UndoHistoryBytes(editor.currentWindow->history)) / Characters;
    }
}

// A million random edits of a 100,000-line file on a heap with a limit: the
// history forgets its oldest steps and never passes the limit.
void BM_MillionEditsWithinTheHeapLimit(benchmark::State& state)
{
    for (auto _ : state) {
        OpenLines(100'000);
        const std::uint64_t limit = HeapBytesInUse() + (4u << 20);
        OpenLines(100'000, limit);
        std::mt19937 random(1);
        std::uint64_t mostHeld = 0;
        for (int i = 0; i < 1'000'000; ++i) {
            const int pick = static_cast<int>(random() % 100);
            if (pick < 2) editing_test::PlaceCursor(1 + static_cast<std::int32_t>(random() % 90'000), 1, 5);
            else if (pick < 5) Press(Enter);
            else if (pick < 8) Press(Backspace);
            else if (pick < 9) Press(CtrlY);
            else Press({static_cast<std::uint16_t>(0x1E00 | ('a' + random() % 26)), 0, 0, 0});
            mostHeld = std::max(mostHeld, HeapAsideBytes());
        }
        state.counters["heap_limit_MiB"] = static_cast<double>(limit) / (1 << 20);
        state.counters["history_MiB_at_most"] = static_cast<double>(mostHeld) / (1 << 20);
        state.counters["within_limit"] = HeapBytesInUse() + HeapAsideBytes() <= limit ? 1 : 0;
        state.counters["history_MiB_at_end"] =
            static_cast<double>(UndoHistoryBytes(editor.currentWindow->history)) / (1 << 20);
        HeapReset(0);
    }
}

} // namespace

BENCHMARK(BM_Paste10000Lines)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BlockIndent100000Lines)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CutLineInTheMiddleOf2000000)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_HistoryBytesPerTypedCharacter)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MillionEditsWithinTheHeapLimit)->Unit(benchmark::kMillisecond)->Iterations(1);
