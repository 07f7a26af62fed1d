#include "helpcompiler/help_compiler.h"

#include "helpcompiler/compiled_help.h"
#include "helpcompiler/source_lines.h"
#include "helpcompiler/zanth_files.h"

#include <string>
#include <string_view>
#include <vector>

namespace zanth {
namespace {

static_assert(IndexEntryCount(0) == 8 && IndexEntryCount(7) == 8 && IndexEntryCount(8) == 16 &&
              IndexEntryCount(16) == 24);

// A header line found by the first pass.
struct TopicNode {
    std::string name;       // the header's characters after the level digit
    std::uint64_t position; // offset of the CR ending the header line, from the start of the file
    std::uint8_t level;     // the digit's value
};

// "///", a digit, and at least one character of name.
bool IsHeaderLine(std::string_view line)
{
    return line.size() > 4 && line.substr(0, 3) == "///" && line[3] >= '0' && line[3] <= '9';
}

// The output, collected in blocks so that entries and lines are not written one
// system call each.
struct OutputFile {
    HelpFile file;
    std::array<std::uint8_t, 8192> buffer;
    std::size_t used = 0;
    std::uint32_t length = 0; // bytes put so far
};

std::uint16_t Flush(OutputFile& out)
{
    std::uint16_t error = WriteBytes(out.file, out.buffer.data(), out.used);
    out.used = 0;
    return error;
}

std::uint16_t Put(OutputFile& out, std::string_view bytes)
{
    for (char c : bytes) {
        if (out.used == out.buffer.size()) {
            if (std::uint16_t error = Flush(out)) return error;
        }
        out.buffer[out.used++] = static_cast<std::uint8_t>(c);
    }
    out.length += static_cast<std::uint32_t>(bytes.size());
    return 0;
}

std::uint16_t PutEntry(OutputFile& out, const HelpIndexEntry& entry)
{
    return Put(out, std::string_view(reinterpret_cast<const char*>(&entry), sizeof entry));
}

// Positions count from the start of the text here; the index size is added when
// the entries are written.
std::uint16_t FindTopics(SourceReader& reader, std::vector<TopicNode>& topics)
{
    std::uint64_t running = 0; // wide enough that no source wraps it to a small position
    SourceLine line;
    std::uint16_t error = 0;
    while (ReadSourceLine(reader, line, error)) {
        std::string_view text = line.View();
        if (IsHeaderLine(text)) {
            topics.push_back({std::string(text.substr(4)), running + text.size(),
                              static_cast<std::uint8_t>(text[3] - '0')});
        }
        running += text.size() + 2;
    }
    return error;
}

// The offset of the index's end, where the text begins.
std::uint32_t TextStart(const std::vector<TopicNode>& topics)
{
    std::uint32_t entries = IndexEntryCount(static_cast<std::uint32_t>(topics.size()));
    return entries * static_cast<std::uint32_t>(sizeof(HelpIndexEntry));
}

// An entry's 16-bit record number reaches positions below 65536 records.
bool AllTopicsReachable(const std::vector<TopicNode>& topics)
{
    constexpr std::uint64_t ReachableBytes = std::uint64_t{RecordBytes} << 16;
    std::uint32_t textStart = TextStart(topics);
    for (const TopicNode& topic : topics) {
        if (topic.position + textStart >= ReachableBytes) return false;
    }
    return true;
}

HelpIndexEntry TopicEntry(const TopicNode& topic, std::uint64_t position)
{
    HelpIndexEntry entry{};
    entry.name.fill(' ');
    for (std::size_t i = 0; i < EntryNameBytes && i < topic.name.size(); ++i) {
        char c = topic.name[i];
        entry.name[i] = static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    std::uint64_t record = position / RecordBytes;
    entry.record = {static_cast<std::uint8_t>(record), static_cast<std::uint8_t>(record >> 8)};
    entry.offset = static_cast<std::uint8_t>(position % RecordBytes);
    entry.level = topic.level;
    return entry;
}

HelpIndexEntry FillerEntry()
{
    HelpIndexEntry entry{};
    entry.name.fill(' ');
    entry.name[0] = '$';
    return entry;
}

std::uint16_t WriteIndex(OutputFile& out, const std::vector<TopicNode>& topics)
{
    std::uint32_t entries = IndexEntryCount(static_cast<std::uint32_t>(topics.size()));
    std::uint32_t textStart = TextStart(topics);
    for (const TopicNode& topic : topics) {
        if (std::uint16_t error = PutEntry(out, TopicEntry(topic, topic.position + textStart))) return error;
    }
    for (std::size_t i = topics.size(); i < entries; ++i) {
        if (std::uint16_t error = PutEntry(out, FillerEntry())) return error;
    }
    return 0;
}

// The second pass: every line, cut as the first pass cut it, and CR LF.
CompileOutcome WriteText(const char* sourceName, OutputFile& out, const char* outputName)
{
    SourceReader reader;
    if (std::uint16_t error = OpenSource(sourceName, reader)) return {error, sourceName};
    SourceLine line;
    std::uint16_t error = 0;
    while (ReadSourceLine(reader, line, error)) {
        if ((error = Put(out, line.View())) || (error = Put(out, "\r\n"))) return {error, outputName};
    }
    return {error, error ? sourceName : nullptr};
}

// 1 to 128 bytes of 0x1A: a text ending on a record boundary gets a whole record.
std::uint16_t WritePadding(OutputFile& out)
{
    std::uint32_t count = RecordBytes - out.length % RecordBytes;
    return Put(out, std::string(count, static_cast<char>(EndOfText)));
}

CompileOutcome WriteCompiled(const char* sourceName, OutputFile& out, const char* outputName,
                             const std::vector<TopicNode>& topics)
{
    if (std::uint16_t error = CreateForWriting(outputName, out.file)) return {error, outputName};
    if (std::uint16_t error = WriteIndex(out, topics)) return {error, outputName};
    if (CompileOutcome outcome = WriteText(sourceName, out, outputName); outcome.error) return outcome;
    std::uint16_t error = WritePadding(out);
    if (!error) error = Flush(out);
    if (!error) error = CloseFile(out.file);
    if (error) return {error, outputName};
    return {};
}

} // namespace

const char* CompileErrorMessage(std::uint16_t code)
{
    if (code == TopicOutOfReach) return "A topic starts beyond the 8 MiB of text that an index entry reaches";
    return ErrorMessage(code);
}

CompileOutcome CompileHelp(const char* sourceName, const char* outputName)
{
    std::vector<TopicNode> topics;
    bool onlyLineFeeds = false;
    {
        SourceReader reader;
        if (OpenSource(sourceName, reader) != 0) return {};
        std::uint16_t error = FindTopics(reader, topics);
        onlyLineFeeds = HasOnlyLineFeeds(reader);
        if (error) return {error, sourceName, onlyLineFeeds};
    }
    if (SameFile(sourceName, outputName)) return {AccessDenied, outputName, onlyLineFeeds};
    if (!AllTopicsReachable(topics)) return {TopicOutOfReach, sourceName, onlyLineFeeds};

    OutputFile out;
    CompileOutcome outcome = WriteCompiled(sourceName, out, outputName, topics);
    outcome.onlyLineFeeds = onlyLineFeeds;
    return outcome;
}

} // namespace zanth
