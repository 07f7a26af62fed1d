// A scan of many lines for a pair of bytes, as a search makes it. A loaded
// file lies in the heap in list order, each record right after the one before,
// so most lines of a text are stretches of memory that hold headers and texts
// by turns. Such a stretch is scanned in one go instead of line by line: the
// pair is rare in most texts, and a scan of thousands of bytes at a time costs
// little more than reading them. A hit that falls in a header, in the unused
// room after a text, or across two records is passed over.
#include "text/line_list.h"

#include "platform/heap.h"

namespace line_list {
namespace {

// Lines taken into one stretch at most: few enough that the stretch is still
// in the nearest cache when it is scanned, right after its headers were read.
constexpr int StretchLines = 32;
// How far ahead of the header being read memory is asked for: a few stretches.
constexpr std::size_t FetchAheadBytes = 8192;

char* TextRoom(LineRecord& record) { return reinterpret_cast<char*>(&record) + LineHeaderBytes; }
const char* TextEnd(LineRecord& record) { return TextRoom(record) + record.textLength; }
LineRecord& Following(LineRecord& record) { return *reinterpret_cast<LineRecord*>(TextRoom(record) + record.capacity); }

// Lines from first on, in list order and one right after the other on the heap.
struct Stretch {
    LineHandle firstLine = 0;
    LineRecord* first = nullptr;
    LineRecord* last = nullptr;
};

Stretch StretchFrom(HeapWalk& walk, LineHandle line)
{
    Stretch stretch{line, reinterpret_cast<LineRecord*>(HeapWalkAddress(walk, line))};
    stretch.last = stretch.first;
    for (int n = 1; n < StretchLines; ++n) {
        LineRecord& record = *stretch.last;
        // The scan of a stretch asks nothing of memory: asking here for the
        // stretches ahead keeps memory busy all along.
        HeapPrefetchAhead(&record, FetchAheadBytes);
        if (record.nextLine == 0 ||
            HeapWalkAddress(walk, record.nextLine) != reinterpret_cast<std::uint8_t*>(&Following(record)))
            break;
        stretch.last = &Following(record);
    }
    return stretch;
}

// The first line of the stretch whose text holds the pair and that take
// accepts; 0 when none does.
LineHandle ScanStretch(const Stretch& stretch, const BytePair& pair, LineTaker take, void* context)
{
    const auto [before, after] = ReachOf(pair);
    const char* const end = TextEnd(*stretch.last);
    // The line the hits are looked for in, and where in the stretch the next
    // hit may start: a line ahead of the hit is passed.
    LineRecord* line = stretch.first;
    LineHandle handle = stretch.firstLine;
    const char* from = TextRoom(*line);
    while (from + before + after < end) {
        const std::size_t places = static_cast<std::size_t>(end - from) - before - after;
        const std::size_t hit = FindBytePairInLongText(from + before, places, pair);
        if (hit == places) return 0;
        const char* first = from + before + hit;
        while (first >= TextEnd(*line)) {
            handle = line->nextLine;
            line = &Following(*line);
        }
        const char* second = first + pair.distance;
        const bool inText = first >= TextRoom(*line) && second >= TextRoom(*line) && second < TextEnd(*line);
        if (!inText) {
            from = first + 1 - before;
            continue;
        }
        if (take(context, {TextRoom(*line), line->textLength})) return handle;
        if (line == stretch.last) return 0;
        handle = line->nextLine;
        line = &Following(*line);
        from = TextRoom(*line);
    }
    return 0;
}

} // namespace

LineHandle LineScanForPair(LineHandle line, const BytePair& pair, LineTaker take, void* context)
{
    HeapWalk walk;
    while (line) {
        const Stretch stretch = StretchFrom(walk, line);
        if (const LineHandle found = ScanStretch(stretch, pair, take, context)) return found;
        line = stretch.last->nextLine;
    }
    return 0;
}

} // namespace line_list
