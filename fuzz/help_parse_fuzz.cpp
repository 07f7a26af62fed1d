// Feeds the help parser any block: it must stay within the bytes it is given
// and give every topic a NUL-terminated text no longer than the block.
#include "help/help_topics.h"
#include "platform/heap.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    HeapReset(0);
    std::vector<std::uint8_t> block(data, data + size); // exactly size bytes, so a read past them is caught
    for (const HelpTopic* topic = ParseHelp(block.data(), block.size()); topic; topic = topic->next) {
        if (!topic->text) continue;
        if (topic->textLength < 1 || static_cast<std::size_t>(topic->textLength) > size + 1 ||
            topic->text[topic->textLength - 1] != 0) {
            std::abort();
        }
        (void)TrimmedName(*topic);
    }
    return 0;
}
