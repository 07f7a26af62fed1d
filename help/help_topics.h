// The built-in help as a list of topics, parsed once at start-up from the
// compiled help block, and the text of the topic list that the viewer shows.
#pragma once

#include "text/short_string.h"

#include <array>
#include <cstddef>
#include <cstdint>

// One index entry of the compiled help and the text it leads to. The first four
// fields are a copy of the entry's sixteen bytes.
struct HelpTopic {
    std::array<char, 12> name; // upper-case, space-padded
    std::uint16_t record;      // position div 128
    std::uint8_t offset;       // position mod 128
    std::uint8_t level;        // outline level: indent of two spaces each
    std::uint8_t* text;        // NUL-terminated heap copy; null for the end mark
    std::int16_t textLength;   // bytes of text with its NUL; 0 for the end mark
    HelpTopic* next;           // null after the end mark
};

// Parses the size bytes of a compiled help block into heap records, ending with
// the index's first filler (record and offset 0) as the end mark. Each topic's
// text runs from the CR ending its header line to the next topic's position, or
// to the first 0x1A after the index for the last one. The built-in block is
// well-formed; any other block is read without passing its size: an index
// without an end mark ends at the block's end, a position beyond the block is
// cut to it, and a text is at most 32766 bytes. Stops early, keeping what it
// has, when the heap is exhausted.
HelpTopic* ParseHelp(const std::uint8_t* block, std::size_t size);

// The topics of the built-in help, in index order, with the end mark last.
extern HelpTopic* HelpTopics;
// One row per topic, separated by LF, NUL-terminated: the trimmed name indented
// by two spaces per level. The end mark and anything after it have no row.
extern std::uint8_t* HelpTopicList;
// The widest row of HelpTopicList.
extern std::int16_t topicNameWidth;

// Parses the built-in block and builds HelpTopicList and topicNameWidth (start-up).
void PrepareHelpTopics();
// Forgets the topics (global state cleared at start-up).
void ClearHelpTopics();

// Topic number index, counted from 0 in list order; null past the end.
const HelpTopic* HelpTopicAt(int index);
// The topic's name without the padding.
String255 TrimmedName(const HelpTopic& topic);
