/*
 * Turns each step into one flat run of bytes, keeps it in heap blocks and links the records from
 * oldest to newest. Recording makes a step both newest and current; undo and redo read a step back
 * as a copy and move the position in a separate call, so changing the text is left to the caller.
 * A null current stands for the state before the oldest step. Kept steps carry consecutive
 * numbers, and the functions that drop steps also decide whether the saved state can still be
 * reached.
 */
#include "text/undo_history.h"

#include <algorithm>
#include <cstring>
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

// ---- the bytes of a step ----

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

// Walks the bytes front to back; the calls must ask for the same types in the same order as
// BytesOf wrote them, since the bytes carry no field types.
struct Reader {
    const std::string& bytes;
    std::size_t at = 0;
    template <typename T>
    T Get()
    {
        T value{};
        // Fields lie unpadded after a single leading byte, so a value may be misaligned and is
        // copied out.
        std::memcpy(&value, bytes.data() + at, sizeof value);
        at += sizeof value;
        return value;
    }
    std::string GetText()
    {
        const auto length = Get<std::uint32_t>();
        std::string text = bytes.substr(at, length);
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

std::string LoadBytes(UndoStepRecord* step)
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

} // namespace

bool UndoRecord(UndoHistory& history, const UndoStep& step)
{
    ForgetRedoSteps(history);
    const std::string bytes = BytesOf(step);
    UndoStepRecord* record;
    // Each failed try gives back one more old step. The redo steps are already gone, so current is
    // the newest step, and the loop ends at the latest when the history is empty.
    while (!(record = StoreStep(bytes, history.currentNumber + 1)))
        if (!UndoForgetOldest(history)) break;
    if (!record) {
        UndoForgetAll(history);
        return false;
    }
    // Read only now, since the loop may have released the former newest step.
    record->prev = history.newest;
    if (history.newest) history.newest->next = record;
    else history.oldest = record;
    history.newest = history.current = record;
    ++history.currentNumber;
    return true;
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

bool UndoReplaceCurrent(UndoHistory& history, const UndoStep& step)
{
    UndoStepRecord* record = history.current;
    if (!record || record != history.newest) return false;
    const std::string bytes = BytesOf(step);
    // Only a step held in one block is rewritten in place; its number, links and roomHere stay.
    if (!record->moreBytes && bytes.size() <= record->roomHere) {
        std::memcpy(BytesAfter(record), bytes.data(), bytes.size());
        record->byteCount = record->bytesHere = static_cast<std::uint32_t>(bytes.size());
        return true;
    }
    // Forgetting step 7 moves the position to 6, so the grown step is recorded as 7 again.
    UndoForgetCurrent(history);
    return UndoRecord(history, step);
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
