// A search for a text that does not occur, through about 100 MB of text in
// 2,000,000 lines: the whole list is read, folded and scanned once per run.
#include "shell/the_editor.h"
#include "tests/clipboard_fixture.h"

#include "editing/search.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int LineCount = 2'000'000;
constexpr int LineLength = 50;

// Built once: a window on LineCount lines of varied prose, and the bytes they hold.
std::int64_t TextBytes()
{
    static std::int64_t bytes = [] {
        editing_test::StartEditor();
        std::vector<std::string> lines;
        lines.reserve(LineCount);
        const std::string prose = "The quick brown fox jumps over the lazy dog; Sphinx of black quartz, judge my vow! ";
        std::int64_t total = 0;
        for (int n = 0; n < LineCount; ++n) {
            std::string line = std::to_string(n) + " " + prose.substr(static_cast<std::size_t>(n % 31));
            line.resize(LineLength, '.');
            total += static_cast<std::int64_t>(line.size()) + 2; // with its CR LF on disk
            lines.push_back(std::move(line));
        }
        editing_test::OpenWindow(lines);
        return total;
    }();
    return bytes;
}

void SearchMiss(benchmark::State& state, bool exact, std::string_view needle = "zebra crossing",
                TextMode mode = TextMode::Cp437)
{
    const std::int64_t bytes = TextBytes();
    editor.currentWindow->textMode = mode;
    editor.searchText = needle;
    editor.replaceText = {};
    editor.searchCaseSensitive = exact;
    KeyEvent event{0x250B, 1, 0, 0};
    for (auto _ : state) {
        editing_test::PlaceCursor(1, 1);
        ScriptType(editing_test::SpaceKey); // answers "not found"
        benchmark::DoNotOptimize(CmdFindAgain(editor, event));
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_SearchMissCaseInsensitive(benchmark::State& state) { SearchMiss(state, false); }
void BM_SearchMissCaseSensitive(benchmark::State& state) { SearchMiss(state, true); }
// A needle whose letters all occur in the text, but not its underscores.
void BM_SearchMissIdentifier(benchmark::State& state) { SearchMiss(state, false, "needle_in_haystack_42"); }
void BM_SearchMissIdentifierCaseSensitive(benchmark::State& state) { SearchMiss(state, true, "needle_in_haystack_42"); }
// A needle whose two rarest bytes stand together in every line ("ox" of fox).
void BM_SearchMissCommonPair(benchmark::State& state) { SearchMiss(state, true, "oxo"); }
void BM_SearchMissIdentifierUtf8(benchmark::State& state)
{
    SearchMiss(state, false, "needle_in_haystack_42", TextMode::Utf8);
}
void BM_SearchMissIdentifierUtf8CaseSensitive(benchmark::State& state)
{
    SearchMiss(state, true, "needle_in_haystack_42", TextMode::Utf8);
}

} // namespace

BENCHMARK(BM_SearchMissCaseInsensitive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMissCaseSensitive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMissIdentifier)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMissIdentifierCaseSensitive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMissIdentifierUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMissIdentifierUtf8CaseSensitive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMissCommonPair)->Unit(benchmark::kMillisecond);
