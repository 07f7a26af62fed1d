/*
 * Turns a compiled help block into a linked list of heap records and renders their names as one
 * outline text for the viewer. Parsing first reads the index entries, then cuts each topic's text
 * out of the block, since a text's end depends on the entry after it. PrepareHelpTopics stores the
 * list in HelpTopics before the outline is built from it. Outline rows and list positions run in
 * the same order, so a row number from the viewer can go to HelpTopicAt.
 */
#include "help/help_topics.h"

#include "help/help_block.h"
#include "platform/heap.h"
#include "text/string_utils.h"

#include <algorithm>
#include <cstring>

HelpTopic* HelpTopics;
std::uint8_t* HelpTopicList;
std::int16_t topicNameWidth;

namespace {

constexpr std::size_t EntryBytes = 16;
constexpr std::size_t RecordBytes = 128;
constexpr std::uint8_t EndOfText = 0x1A;
constexpr std::size_t LongestText = 32766; // textLength, with the NUL, stays a signed 16-bit count

// The text of the topic list when there is none to show.
std::uint8_t noTopics[1] = {0};

void CopyEntry(const std::uint8_t* entry, HelpTopic& topic)
{
    std::memcpy(topic.name.data(), entry, topic.name.size());
    topic.record = static_cast<std::uint16_t>(entry[12] | entry[13] << 8);
    topic.offset = entry[14];
    topic.level = entry[15];
}

// Position 0 lies inside the index itself, so no topic's text can start there.
bool IsEndMark(const HelpTopic& topic) { return topic.record == 0 && topic.offset == 0; }

std::size_t PositionOf(const HelpTopic& topic) { return std::size_t{topic.record} * RecordBytes + topic.offset; }

// A heap copy of block[start, end) with a NUL after it.
void CopyText(const std::uint8_t* block, std::size_t start, std::size_t end, HelpTopic& topic)
{
    // The cap makes the largest length 32767, which still fits textLength.
    std::size_t length = std::min(end - start, LongestText) + 1;
    HeapHandle buffer = HeapAllocate(static_cast<std::uint32_t>(length));
    if (!buffer) return;
    topic.text = HeapAddress(buffer);
    std::memcpy(topic.text, block + start, length - 1);
    topic.text[length - 1] = 0;
    topic.textLength = static_cast<std::int16_t>(length);
}

// A 5-character name at level 2 takes 9 columns. The cap matches the longest String255.
int RowWidth(const HelpTopic& topic) { return std::min(255, TrimmedName(topic).Length() + 2 * topic.level); }

void BuildTopicList()
{
    std::size_t bytes = 0;
    int widest = 0;
    for (const HelpTopic* topic = HelpTopics; topic; topic = topic->next) {
        widest = std::max(widest, RowWidth(*topic));
        // The extra byte holds the LF between rows, or the final NUL.
        bytes += static_cast<std::size_t>(RowWidth(*topic)) + 1;
    }
    topicNameWidth = static_cast<std::int16_t>(widest);
    HeapHandle buffer = bytes ? HeapAllocate(static_cast<std::uint32_t>(bytes)) : 0;
    HelpTopicList = buffer ? HeapAddress(buffer) : noTopics;
    if (!buffer) return;
    std::uint8_t* out = HelpTopicList;
    for (const HelpTopic* topic = HelpTopics; topic; topic = topic->next) {
        String255 name = TrimmedName(*topic);
        if (name == "$") break;
        // Writing LF before each later row leaves none at the end; the viewer counts LFs to find
        // the last row.
        if (topic != HelpTopics) *out++ = '\n';
        String255 row = PadLeftTo(name, RowWidth(*topic));
        out = std::copy_n(row.chars.data(), row.length, out);
    }
    *out = 0;
}

} // namespace

HelpTopic* ParseHelp(const std::uint8_t* block, std::size_t size)
{
    HelpTopic* first = nullptr;
    HelpTopic** link = &first;
    std::size_t at = 0;
    bool ended = false;
    while (!ended && at + EntryBytes <= size) {
        HelpTopic* topic = HeapNew<HelpTopic>();
        if (!topic) break;
        CopyEntry(block + at, *topic);
        at += EntryBytes;
        *link = topic;
        link = &topic->next;
        ended = IsEndMark(*topic);
    }
    // The search starts after the entries read, so a 0x1A byte within them cannot end the text.
    const std::uint8_t* padding = std::find(block + at, block + size, EndOfText);
    std::size_t textEnd = static_cast<std::size_t>(padding - block);

    for (HelpTopic* topic = first; topic && !IsEndMark(*topic); topic = topic->next) {
        bool lastTopic = !topic->next || IsEndMark(*topic->next);
        std::size_t start = std::min(PositionOf(*topic), size);
        std::size_t end = std::min(lastTopic ? textEnd : PositionOf(*topic->next), size);
        // With positions 400 and then 300, end is raised to 400: the text is empty instead of end
        // - start wrapping around.
        CopyText(block, start, std::max(start, end), *topic);
    }
    return first;
}

void PrepareHelpTopics()
{
    HelpTopics = ParseHelp(BuiltInHelp, BuiltInHelpSize);
    BuildTopicList();
}

void ClearHelpTopics()
{
    HelpTopics = nullptr;
    HelpTopicList = nullptr;
    topicNameWidth = 0;
}

const HelpTopic* HelpTopicAt(int index)
{
    // The end mark counts too: after 5 topics, index 5 returns it and 6 returns null.
    const HelpTopic* topic = index < 0 ? nullptr : HelpTopics;
    for (; topic && index > 0; --index) topic = topic->next;
    return topic;
}

String255 TrimmedName(const HelpTopic& topic) { return StripBlanks({topic.name.data(), topic.name.size()}); }
