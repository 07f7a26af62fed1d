// The undo history of an edit window: the steps that took its text from one
// state to the next, kept in memory the heap sets aside (platform/heap.h), so
// the heap's limit covers them. Whenever the heap is short a step is given back
// (the oldest first): the history may forget, the text never waits for it.
#pragma once

#include "platform/heap.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where the cursor, the view and the selection stood.
struct UndoCursor {
    std::int32_t line = 1;         // 1-based cursor line
    std::int16_t column = 1;       // 1-based cursor column
    std::int16_t row = 0;          // cursorRow: the cursor line's row in the text area
    std::int16_t scrollColumn = 0;
    bool selecting = false;
    std::int32_t anchorLine = 0;
    std::int16_t anchorColumn = 0;
};

// One replacement in the text: at (line, column) of the text before it, the
// characters of removed were replaced by those of inserted. Both may span
// lines: '\n' stands for a line break.
struct UndoChange {
    std::int32_t line = 1;
    std::int16_t column = 1;
    std::string removed;
    std::string inserted;
};

// Keystrokes that may merge into the step before them.
enum class UndoGroup : std::uint8_t { None, Typing, Deleting };

// One command's changes, applied in order (each change's position is in the
// text the changes before it left).
struct UndoStep {
    UndoGroup group = UndoGroup::None;
    UndoCursor before;
    UndoCursor after;
    std::vector<UndoChange> changes;
};

// Steps are numbered in the order they were made; a state of the text is named
// by the number of the last step applied to reach it.
struct UndoStepRecord;
struct UndoHistory {
    UndoStepRecord* oldest = nullptr;  // the first step kept
    UndoStepRecord* newest = nullptr;  // the last step kept
    UndoStepRecord* current = nullptr; // the last step applied; null: the state before the oldest
    std::uint32_t currentNumber = 0; // number of the state the text is in
    std::uint32_t savedNumber = 0;   // number of the state last saved (or loaded)
    bool savedReachable = true;      // undo and redo can still reach the saved state
    UndoGroup openGroup = UndoGroup::None; // keystrokes of this group may still join the current step
};

// Records step after the current one; the steps that could have been redone
// are forgotten. When the heap cannot hold it, older steps of this history are
// forgotten until it fits; when even that is not enough the whole history is
// forgotten. False then.
bool UndoRecord(UndoHistory& history, const UndoStep& step);
// The current step (the one undo takes back) / the next (the one redo applies);
// false when there is none.
bool UndoCurrentStep(const UndoHistory& history, UndoStep& step);
bool UndoNextStep(const UndoHistory& history, UndoStep& step);
// Moves the history's position one step back / forward.
void UndoStepBack(UndoHistory& history);
void UndoStepForward(UndoHistory& history);
// Forgets the current step, which must be the newest; the position moves back
// to the step before it.
void UndoForgetCurrent(UndoHistory& history);
// The change of a step that holds just one, seen where the history keeps it.
struct UndoChangeView {
    std::int32_t line = 1;
    std::int16_t column = 1;
    std::string_view removed;
    std::string_view inserted;
};
// The change of the current step when that is the newest and holds just one
// change in one block (a keystroke's step does: it spans one line), seen in
// place: valid until the history next changes. False otherwise.
bool UndoNewestChange(const UndoHistory& history, UndoChangeView& change);
// A keystroke that goes on where the newest step's change stopped: the change
// starts at column now, removedFront and removedBack join the text it removed
// before and after it, insertedBack the text it inserted after it, and the
// cursor after the step is after.
struct UndoGrowth {
    std::int16_t column = 1;
    std::string_view removedFront;
    std::string_view removedBack;
    std::string_view insertedBack;
    UndoCursor after;
};
// Grows the change UndoNewestChange shows by growth: in place when the step's
// block has room, else as UndoRecord does after forgetting the step. False as
// UndoRecord, or when UndoNewestChange would be.
bool UndoGrowNewest(UndoHistory& history, const UndoGrowth& growth);
// Forgets every step and gives their memory back.
void UndoForgetAll(UndoHistory& history);
// Forgets the oldest step and gives its memory back; false when there was none.
bool UndoForgetOldest(UndoHistory& history);
// The text was saved (or loaded) in its current state.
void UndoMarkSaved(UndoHistory& history);
bool UndoAtSavedState(const UndoHistory& history);
// Bytes the history holds, as the heap's limit counts them.
std::uint64_t UndoHistoryBytes(const UndoHistory& history);
