// Text storage at file scale: a generated text of about 100 MB in 2,000,000 lines
// is loaded, renumbered and saved. Counters report MB/s (of the file), lines/s
// and the heap the loaded list takes against the file's size.
//   miro_bench --benchmark_filter=TextStorage
#include "platform/heap.h"
#include "platform/scripted/scripted.h"
#include "tests/temp_dir.h"
#include "text/line_store.h"
#include "text/text_file.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <sys/resource.h>

namespace {

constexpr int GeneratedLines = 2'000'000;

// Lines of 0 to 96 characters (48 on average) with CR LF ends: ~100 MB, written
// in pieces so the generator does not swell the peak resident set.
const std::string& GeneratedFile(TempDir& dir, std::uint64_t& bytes)
{
    static const std::string name = dir.Path("generated.txt");
    static std::uint64_t size = 0;
    if (!size) {
        std::mt19937 random(1);
        std::ofstream out(name, std::ios::binary);
        std::string piece;
        for (int i = 0; i < GeneratedLines; ++i) {
            std::size_t length = random() % 97;
            for (std::size_t c = 0; c < length; ++c) piece += static_cast<char>('a' + (i + c) % 26);
            if (i + 1 < GeneratedLines) piece += "\r\n";
            if (piece.size() > (1 << 20) || i + 1 == GeneratedLines) {
                out << piece;
                size += piece.size();
                piece.clear();
            }
        }
    }
    bytes = size;
    return name;
}

TempDir& BenchDir()
{
    static TempDir dir;
    return dir;
}

void ReportPeakResidentSet(benchmark::State& state)
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakRssMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// state.range(0): 0 loads into a fresh heap (first touch of the memory, as at
// start-up), 1 into a heap whose blocks a previous load released.
void TextStorageLoad(benchmark::State& state)
{
    const bool warm = state.range(0) == 1;
    std::uint64_t bytes = 0;
    const std::string& name = GeneratedFile(BenchDir(), bytes);
    std::int32_t lines = 0;
    std::uint64_t heapBytes = 0;
    if (warm) {
        ScriptStart(80, 25);
        std::uint16_t error = 0;
        LineHandle first = LoadTextFile(name, 8, error);
        LineDeleteRange(first, 1, LineRenumber(first));
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!warm) ScriptStart(80, 25);
        state.ResumeTiming();
        std::uint16_t error = 0;
        LineHandle first = LoadTextFile(name, 8, error);
        benchmark::DoNotOptimize(first);
        state.PauseTiming();
        if (error) state.SkipWithError("load failed");
        heapBytes = HeapBytesInUse();
        lines = LineRenumber(first);
        if (warm) LineDeleteRange(first, 1, lines);
        state.ResumeTiming();
    }
    state.counters["MB"] = benchmark::Counter(double(bytes) * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
    state.counters["lines/s"] = benchmark::Counter(double(lines) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["heapPerFileByte"] = double(heapBytes) / double(bytes);
    state.counters["heapBytesPerLine"] = double(heapBytes) / double(lines);
    ReportPeakResidentSet(state);
}

// The list loaded once for the renumbering and saving runs.
LineHandle LoadedList(std::uint64_t& bytes)
{
    static LineHandle first = 0;
    static std::uint64_t size = 0;
    const std::string& name = GeneratedFile(BenchDir(), size);
    bytes = size;
    if (!first) {
        ScriptStart(80, 25);
        std::uint16_t error = 0;
        first = LoadTextFile(name, 8, error);
    }
    return first;
}

void TextStorageRenumber(benchmark::State& state)
{
    std::uint64_t bytes = 0;
    LineHandle first = LoadedList(bytes);
    std::int32_t lines = 0;
    for (auto _ : state) benchmark::DoNotOptimize(lines = LineRenumber(first));
    state.counters["lines/s"] = benchmark::Counter(double(lines) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

void TextStorageSave(benchmark::State& state)
{
    std::uint64_t bytes = 0;
    LineHandle first = LoadedList(bytes);
    const std::string out = BenchDir().Path("saved.txt");
    for (auto _ : state) {
        std::uint16_t error = 0;
        SaveTextFile(out, first, error);
        if (error) state.SkipWithError("save failed");
    }
    state.counters["MB"] = benchmark::Counter(double(bytes) * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
    state.counters["lines/s"] = benchmark::Counter(double(GeneratedLines) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    ReportPeakResidentSet(state);
}

} // namespace

BENCHMARK(TextStorageLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(TextStorageRenumber)->Unit(benchmark::kMillisecond);
BENCHMARK(TextStorageSave)->Unit(benchmark::kMillisecond)->Iterations(5);
