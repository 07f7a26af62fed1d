// The cost of the UTF-8 check in a file load: a file of about 100 MB of mixed
// Latin, Cyrillic and CJK text against a file of ASCII with the same bytes per
// line and the same line count. The ratio of their times is what the check
// costs text that is not ASCII.
//   miro_bench --benchmark_filter=Utf8Load
#include "platform/scripted/scripted.h"
#include "tests/temp_dir.h"
#include "text/line_store.h"
#include "text/text_file.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>

namespace {

constexpr int FileLines = 1'000'000;
constexpr std::size_t LineBytes = 98; // and CR LF: 100 MB

// A line of exactly LineBytes bytes: words of the given scripts and blanks,
// ASCII padding at the end.
std::string MixedLine(std::mt19937& random, bool utf8)
{
    static const char* const words[] = {"caf\xC3\xA9",
                                        "na\xC3\xAFve",
                                        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
                                        "\xD0\xBC\xD0\xB8\xD1\x80",
                                        "\xE4\xB8\xAD\xE6\x96\x87",
                                        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                                        "text",
                                        "line"};
    std::string line;
    for (;;) {
        const std::string word = words[random() % std::size(words)];
        if (line.size() + word.size() + 1 > LineBytes) break;
        line += word;
        line += ' ';
    }
    line.resize(LineBytes, 'x');
    if (!utf8)
        for (char& c : line)
            if (static_cast<unsigned char>(c) >= 0x80) c = 'a';
    return line;
}

const std::string& File(bool utf8)
{
    static TempDir dir;
    static std::string names[2];
    std::string& name = names[utf8];
    if (name.empty()) {
        name = dir.Path(utf8 ? "utf8.txt" : "ascii.txt");
        std::mt19937 random(1);
        std::ofstream out(name, std::ios::binary);
        std::string piece;
        for (int i = 0; i < FileLines; ++i) {
            piece += MixedLine(random, utf8) + "\r\n";
            if (piece.size() > (1 << 20)) {
                out << piece;
                piece.clear();
            }
        }
        out << piece;
    }
    return name;
}

// state.range(0): 0 the ASCII file, 1 the UTF-8 one.
void Utf8Load(benchmark::State& state)
{
    const bool utf8 = state.range(0) == 1;
    const std::string& name = File(utf8);
    for (auto _ : state) {
        state.PauseTiming();
        ScriptStart(80, 25);
        state.ResumeTiming();
        std::uint16_t error = 0;
        LineHandle first = LoadTextFile(name, 8, error);
        benchmark::DoNotOptimize(first);
        state.PauseTiming();
        const TextLoadNotes notes = LastTextLoadNotes();
        if (error || notes.utf8MultiByte != utf8 || notes.invalidHighBytes) state.SkipWithError("unexpected load");
        state.ResumeTiming();
    }
    state.counters["MB"] = benchmark::Counter(
        double(FileLines) * double(LineBytes + 2) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(Utf8Load)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
