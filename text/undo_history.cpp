#include "text/undo_history.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace {

// A step is one aside block (the record, linked into its history, and the
// first of its bytes) and as many chunks as the rest of its bytes need; no
// block is larger than MaxBlockBytes.
struct UndoChunk {
    UndoChunk* next;
    std::uint32_t bytesHere;
};

} // namespace

struct UndoStepRecord {
    UndoStepRecord* prev;
    UndoStepRecord* next;
    UndoChunk* moreBytes;    // the chunk with the bytes after these; null when none
    std::uint32_t number;    // the number of the state the step leads to
    std::uint32_t byteCount; // bytes of the step in all its blocks
    std::uint32_t bytesHere; // of them in this block, after the record
    // Unlike bytesHere this stays fixed after allocation, as release and the memory count derive
    // the block's size from it.
    std::uint32_t roomHere;  // bytes this block has room for after the record
};

namespace {

constexpr std::uint32_t MaxBlockBytes = 1u << 16;

template <typename Header>
char* BytesAfter(Header* header)
{
    return reinterpret_cast<char*>(header + 1);
}
template <typename Header>
const char* BytesAfter(const Header* header)
{
    return reinterpret_cast<const char*>(header + 1);
}

// ---- the bytes of a step ----

// A step's bytes: its group (one byte), the cursor before and after it, the
// number of its changes (four bytes), then each change: its line (four bytes),
// column (two), and the removed and the inserted text, each after its length
// (four bytes). A keystroke grows the first change of a step in place.
constexpr std::size_t AfterAt = 1 + sizeof(UndoCursor);
constexpr std::size_t ChangeCountAt = AfterAt + sizeof(UndoCursor);
constexpr std::size_t FirstChangeAt = ChangeCountAt + 4;
constexpr std::size_t FirstColumnAt = FirstChangeAt + 4;
constexpr std::size_t FirstRemovedAt = FirstColumnAt + 2; // the length of the first change's removed text

template <typename T>
void Put(std::string& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}
void PutText(std::string& bytes, const std::string& text)
{
    Put(bytes, static_cast<std::uint32_t>(text.size()));
    bytes += text;
}
static_assert(std::is_trivially_copyable_v<UndoCursor>);

struct Reader {
    std::string_view bytes;
    std::size_t at = 0;
    template <typename T>
    T Get()
    {
        T value{};
        std::memcpy(&value, bytes.data() + at, sizeof value);
        at += sizeof value;
        return value;
    }
    std::string_view GetText()
    {
        const auto length = Get<std::uint32_t>();
        const std::string_view text = bytes.substr(at, length);
        at += length;
        return text;
    }
};

std::string BytesOf(const UndoStep& step)
{
    std::size_t size = 1 + 2 * sizeof(UndoCursor) + 4;
    for (const UndoChange& change : step.changes) size += 14 + change.removed.size() + change.inserted.size();
    std::string bytes;
    bytes.reserve(size);
    Put(bytes, static_cast<std::uint8_t>(step.group));
    Put(bytes, step.before);
    Put(bytes, step.after);
    Put(bytes, static_cast<std::uint32_t>(step.changes.size()));
    for (const UndoChange& change : step.changes) {
        Put(bytes, change.line);
        Put(bytes, change.column);
        PutText(bytes, change.removed);
        PutText(bytes, change.inserted);
    }
    return bytes;
}

UndoStep StepOf(const std::string& bytes)
{
    Reader r{bytes};
    UndoStep step;
    step.group = static_cast<UndoGroup>(r.Get<std::uint8_t>());
    step.before = r.Get<UndoCursor>();
    step.after = r.Get<UndoCursor>();
    step.changes.resize(r.Get<std::uint32_t>());
    for (UndoChange& change : step.changes) {
        change.line = r.Get<std::int32_t>();
        change.column = r.Get<std::int16_t>();
        change.removed = r.GetText();
        change.inserted = r.GetText();
    }
    return step;
}

template <typename T>
void PutAt(char* bytes, std::size_t at, T value)
{
    std::memcpy(bytes + at, &value, sizeof value);
}
void PutTextAt(char* bytes, std::size_t at, std::string_view text)
{
    if (!text.empty()) std::memcpy(bytes + at, text.data(), text.size()); // an empty view may have no data
}

// Grows the first change of the step whose bytes are at bytes (with room for
// the grown step) by growth; change is the change they hold (its texts may be
// seen elsewhere: only their lengths are read).
void GrowFirstChange(char* bytes, const UndoChangeView& change, const UndoGrowth& growth)
{
    const std::size_t front = growth.removedFront.size(), back = growth.removedBack.size();
    const std::size_t removedSize = change.removed.size(), insertedSize = change.inserted.size();
    char* removed = bytes + FirstRemovedAt + 4;
    char* inserted = removed + removedSize; // its length first
    // The inserted text (with its length) moves on first, then the removed
    // text, making room for what joins them. Typing in insert mode only adds
    // inserted text at the end.
    if (front + back != 0) {
        std::memmove(inserted + front + back, inserted, 4 + insertedSize);
        std::memmove(removed + front, removed, removedSize);
        PutTextAt(removed, 0, growth.removedFront);
        PutTextAt(removed, front + removedSize, growth.removedBack);
        inserted += front + back;
    }
    PutTextAt(inserted, 4 + insertedSize, growth.insertedBack);
    PutAt(bytes, AfterAt, growth.after);
    PutAt(bytes, FirstColumnAt, growth.column);
    PutAt(bytes, FirstRemovedAt, static_cast<std::uint32_t>(front + removedSize + back));
    PutAt(inserted, 0, static_cast<std::uint32_t>(insertedSize + growth.insertedBack.size()));
}

// ---- steps in aside memory ----

void ReleaseStep(UndoStepRecord* step)
{
    // Taken first, because the record holding the link is gone after the release.
    UndoChunk* chunk = step->moreBytes;
    HeapReleaseAside(step, sizeof(UndoStepRecord) + step->roomHere);
    while (chunk) {
        UndoChunk* next = chunk->next;
        HeapReleaseAside(chunk, sizeof(UndoChunk) + chunk->bytesHere);
        chunk = next;
    }
}

// A step's blocks, filled with its bytes; null when the heap has no room (then
// nothing is taken).
UndoStepRecord* StoreStep(const std::string& bytes, std::uint32_t number)
{
    const auto total = static_cast<std::uint32_t>(bytes.size());
    // With a 40-byte record and 16-byte chunk headers, a step of 100000 bytes puts 65496 here and
    // the other 34504 in one chunk.
    const std::uint32_t here = std::min<std::uint32_t>(total, MaxBlockBytes - sizeof(UndoStepRecord));
    // The room the block has anyway lets a step that grows by a few bytes (a
    // word being typed) be written again in place.
    const std::uint32_t room = HeapBlockSize(sizeof(UndoStepRecord) + here) - sizeof(UndoStepRecord);
    auto* step = static_cast<UndoStepRecord*>(HeapAllocateAside(sizeof(UndoStepRecord) + room));
    if (!step) return nullptr;
    *step = {nullptr, nullptr, nullptr, number, total, here, room};
    std::memcpy(BytesAfter(step), bytes.data(), here);
    UndoChunk** link = &step->moreBytes;
    for (std::uint32_t at = here; at < total;) {
        const std::uint32_t size = std::min<std::uint32_t>(total - at, MaxBlockBytes - sizeof(UndoChunk));
        auto* chunk = static_cast<UndoChunk*>(HeapAllocateAside(sizeof(UndoChunk) + size));
        if (!chunk) {
            // Each block is stored with null links before it joins the chain, so ReleaseStep can
            // walk a half-built step.
            ReleaseStep(step);
            return nullptr;
        }
        *chunk = {nullptr, size};
        std::memcpy(BytesAfter(chunk), bytes.data() + at, size);
        *link = chunk;
        link = &chunk->next;
        at += size;
    }
    return step;
}

std::string LoadBytes(const UndoStepRecord* step)
{
    std::string bytes(BytesAfter(step), step->bytesHere);
    for (UndoChunk* chunk = step->moreBytes; chunk; chunk = chunk->next) bytes.append(BytesAfter(chunk), chunk->bytesHere);
    return bytes;
}

UndoStepRecord* NextOf(const UndoHistory& history)
{
    return history.current ? history.current->next : history.oldest;
}

// Forgets the steps after the current one: they can no longer be redone.
void ForgetRedoSteps(UndoHistory& history)
{
    for (UndoStepRecord* step = NextOf(history); step;) {
        UndoStepRecord* next = step->next;
        ReleaseStep(step);
        step = next;
    }
    if (history.current) history.current->next = nullptr;
    else history.oldest = nullptr;
    history.newest = history.current;
    // New steps reuse the numbers given up here: saved at 5 and undone to 3, two new steps lead to
    // a different state 5, which must not pass for the saved one.
    if (history.savedNumber > history.currentNumber) history.savedReachable = false;
}

// Records the step of bytes after the newest one, as UndoRecord does.
bool RecordBytes(UndoHistory& history, const std::string& bytes)
{
    UndoStepRecord* record;
    while (!(record = StoreStep(bytes, history.currentNumber + 1)))
        if (!UndoForgetOldest(history)) break;
    if (!record) {
        UndoForgetAll(history);
        return false;
    }
    record->prev = history.newest;
    if (history.newest) history.newest->next = record;
    else history.oldest = record;
    history.newest = history.current = record;
    ++history.currentNumber;
    return true;
}

} // namespace

bool UndoRecord(UndoHistory& history, const UndoStep& step)
{
    ForgetRedoSteps(history);
    return RecordBytes(history, BytesOf(step));
}

bool UndoCurrentStep(const UndoHistory& history, UndoStep& step)
{
    if (!history.current) return false;
    step = StepOf(LoadBytes(history.current));
    return true;
}

bool UndoNextStep(const UndoHistory& history, UndoStep& step)
{
    UndoStepRecord* next = NextOf(history);
    if (!next) return false;
    step = StepOf(LoadBytes(next));
    return true;
}

void UndoStepBack(UndoHistory& history)
{
    if (!history.current) return;
    history.current = history.current->prev;
    // Numbers are consecutive, so the state before step n is n - 1, even when no step with that
    // number is kept.
    --history.currentNumber;
}

void UndoStepForward(UndoHistory& history)
{
    UndoStepRecord* next = NextOf(history);
    if (!next) return;
    history.current = next;
    history.currentNumber = next->number;
}

bool UndoNewestChange(const UndoHistory& history, UndoChangeView& change)
{
    const UndoStepRecord* record = history.current;
    if (!record || record != history.newest || record->moreBytes) return false;
    Reader r{{BytesAfter(record), record->bytesHere}, ChangeCountAt};
    if (r.Get<std::uint32_t>() != 1) return false;
    change.line = r.Get<std::int32_t>();
    change.column = r.Get<std::int16_t>();
    change.removed = r.GetText();
    change.inserted = r.GetText();
    return true;
}

bool UndoGrowNewest(UndoHistory& history, const UndoGrowth& growth)
{
    UndoChangeView change;
    if (!UndoNewestChange(history, change)) return false;
    UndoStepRecord* record = history.current;
    const std::size_t grown = record->bytesHere + growth.removedFront.size() + growth.removedBack.size() +
                              growth.insertedBack.size();
    if (grown <= record->roomHere) {
        GrowFirstChange(BytesAfter(record), change, growth);
        record->byteCount = record->bytesHere = static_cast<std::uint32_t>(grown);
        return true;
    }
    static std::string bytes; // kept for its room: a word being typed outgrows its block every few keys
    bytes.assign(BytesAfter(record), record->bytesHere);
    bytes.resize(grown);
    GrowFirstChange(bytes.data(), change, growth);
    UndoForgetCurrent(history);
    return RecordBytes(history, bytes);
}

void UndoForgetCurrent(UndoHistory& history)
{
    UndoStepRecord* step = history.current;
    if (!step || step != history.newest) return;
    UndoStepRecord* prev = step->prev;
    ReleaseStep(step);
    if (prev) prev->next = nullptr;
    else history.oldest = nullptr;
    history.newest = history.current = prev;
    --history.currentNumber;
    if (history.savedNumber > history.currentNumber) history.savedReachable = false;
}

void UndoForgetAll(UndoHistory& history)
{
    for (UndoStepRecord* step = history.oldest; step;) {
        UndoStepRecord* next = step->next;
        ReleaseStep(step);
        step = next;
    }
    // With no steps left only the present state can be reached. currentNumber is kept, so later
    // steps go on counting from it.
    history.savedReachable = history.savedReachable && history.savedNumber == history.currentNumber;
    history.oldest = history.newest = history.current = nullptr;
    history.openGroup = UndoGroup::None;
}

bool UndoForgetOldest(UndoHistory& history)
{
    UndoStepRecord* step = history.oldest;
    if (!step) return false;
    // At the state before the oldest step, every step kept is one to redo, and
    // none can be once the first of them is gone.
    if (!history.current) {
        UndoForgetAll(history);
        return true;
    }
    // The oldest step n leads to state n, which remains as the new starting state: with n = 4, a
    // save at 4 survives and one at 3 is lost.
    if (history.savedNumber < step->number) history.savedReachable = false;
    history.oldest = step->next;
    if (history.current == step) {
        // The text and currentNumber stay as they are; only the way back is gone, and no keystroke
        // may join the released step.
        history.current = nullptr;
        history.openGroup = UndoGroup::None;
    }
    if (history.newest == step) history.newest = nullptr;
    if (history.oldest) history.oldest->prev = nullptr;
    ReleaseStep(step);
    return true;
}

void UndoMarkSaved(UndoHistory& history)
{
    history.savedNumber = history.currentNumber;
    history.savedReachable = true;
}

bool UndoAtSavedState(const UndoHistory& history)
{
    // Equal numbers alone do not suffice, since a number can be given to a second state.
    return history.savedReachable && history.savedNumber == history.currentNumber;
}

std::uint64_t UndoHistoryBytes(const UndoHistory& history)
{
    std::uint64_t bytes = 0;
    for (const UndoStepRecord* step = history.oldest; step; step = step->next) {
        // Counts roomHere, not bytesHere, to match the size the block was allocated with.
        bytes += HeapAsideCost(sizeof(UndoStepRecord) + step->roomHere);
        for (const UndoChunk* chunk = step->moreBytes; chunk; chunk = chunk->next)
            bytes += HeapAsideCost(sizeof(UndoChunk) + chunk->bytesHere);
    }
    return bytes;
}
