// The terminal input decoder over a burst of mouse drag reports, as a fast
// drag across a large terminal sends them in one read.
#include "platform/terminal_input_decoder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string DragBurst(int reports)
{
    std::string bytes;
    for (int i = 0; i < reports; ++i)
        bytes += "\x1b[<32;" + std::to_string(1 + i % 300) + ";" + std::to_string(1 + i / 300) + "M";
    return bytes;
}

void DecodeThousandDragReports(benchmark::State& state)
{
    const std::string burst = DragBurst(1000);
    std::vector<TerminalEvent> events;
    events.reserve(1000);
    for (auto _ : state) {
        TerminalInputDecoder decoder;
        events.clear();
        DecodeTerminalInput(decoder, burst, events);
        benchmark::DoNotOptimize(events.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * burst.size()));
}
BENCHMARK(DecodeThousandDragReports)->Unit(benchmark::kMicrosecond);

} // namespace
