/*
 * Plays back a queue of scripted events in place of a real keyboard, screen and mouse. The Script
 * functions append events, and HostWaitForKey takes them out when the program waits on an empty
 * keyboard buffer, turning each into a stored key, paste, resize, mouse report or timer step. Keys
 * typed ahead bypass that queue and enter the buffer as soon as there is room. The state lives in
 * file-level variables shared by both sides, so a test calls ScriptStart first to shed what an
 * earlier one left.
 */
#include "platform/scripted/scripted.h"

#include "platform/bios.h"
#include "platform/dos_code_page.h"
#include "platform/heap.h"
#include "platform/paste.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>

namespace {

struct ScriptedKey {
    std::uint16_t keyWord;
    std::uint8_t modifiers;
    std::string pastedText; // for PasteKeyWord: the text of the paste
    std::uint64_t pasteBytesDropped = 0; // for PasteKeyWord: bytes the terminal sent beyond the store
    // HostWaitForKey keeps going while the event at the front has this set, so one wait delivers a
    // whole group.
    bool withPrevious = false; // enters the buffer in the same wait as the key before
    int newColumns = 0, newRows = 0; // for ScreenSizeKeyWord: the size the screen takes
    bool mouse = false;              // a report of the mouse instead of a key
    MouseReport report{};
    int ticks = 0; // the BIOS timer moves on instead
};

struct PlannedFailure {
    // Counts down on each call of its kind from the moment of planning: 1 hits the next call, 3
    // the third.
    int callsLeft = 0; // the failure hits when this reaches 0
    std::uint16_t code = 0;
    std::function<void()> watcher; // run instead of failing, when set
};

std::deque<ScriptedKey> typed;     // released one at a time into an empty buffer
std::deque<ScriptedKey> typedAhead; // waiting for room in the buffer
std::array<std::deque<PlannedFailure>, static_cast<int>(DosCall::Count)> failures;
int videoWrites = 0;
int keyWaits = 0;
bool mouseReporting = true;
std::vector<std::string> desktopClipboardTexts;

void ScriptMouse(MouseAction action, int column, int row, std::uint8_t button, std::uint8_t modifiers,
                 bool withPrevious = false)
{
    // The key word 0 never reaches the buffer, because HostWaitForKey handles mouse events before
    // it stores keys.
    ScriptedKey report{0, modifiers, {}, 0, withPrevious};
    report.mouse = true;
    report.report = {action, button, column, row};
    typed.push_back(std::move(report));
}

// The cells of video memory keep their place where they fit the new size.
void ResizeScreenKeepingCells(int columns, int rows)
{
    // The old size and cells are taken before BiosSetScreenSize replaces them. A row's offset
    // depends on the width: going from 80 to 40 columns, row 1 moves from byte 160 to byte 80, and
    // its right half is cut.
    int oldColumns = PeekBiosWord(BiosTextColumns), oldRows = PeekBiosByte(BiosTextRowsMinusOne) + 1;
    std::vector<std::uint8_t> old(VideoMemory(), VideoMemory() + VideoMemoryBytes());
    BiosSetScreenSize(columns, rows);
    for (int y = 0; y < std::min(rows, oldRows); ++y)
        std::copy_n(old.begin() + 2 * y * oldColumns, 2 * std::min(columns, oldColumns),
                    VideoMemory() + 2 * y * columns);
}

void MoveTypedAheadIntoBuffer()
{
    // A key leaves the queue only once the buffer has accepted it, so a full buffer loses nothing
    // and the order holds.
    while (!typedAhead.empty() && BiosStoreKey(typedAhead.front().keyWord, typedAhead.front().modifiers))
        typedAhead.pop_front();
}

} // namespace

void ScriptStart(int columns, int rows)
{
    // Clearing the BIOS data area comes first, as it would wipe the screen size and cursor shape
    // set below.
    for (int offset = 0; offset < 256; ++offset) PokeBiosByte(static_cast<std::uint16_t>(offset), 0);
    BiosSetScreenSize(columns, rows);
    BiosSetCursorShape(6, 7);
    BiosClearKeyBuffer();
    typed.clear();
    typedAhead.clear();
    for (auto& planned : failures) planned.clear();
    videoWrites = 0;
    keyWaits = 0;
    DosSetParameters({});
    DosSetActiveCodePage(CodePage437);
    HeapReset(0);
    // Pastes can only be taken one by one; an empty text tells that the store is drained.
    while (!TakePastedText().empty()) {}
    MouseDriverStart();
    mouseReporting = true;
    desktopClipboardTexts.clear();
}

void ScriptSetArguments(const std::vector<std::string>& words) { DosSetParameters(words); }

void ScriptType(std::uint16_t keyWord, std::uint8_t modifiers) { typed.push_back({keyWord, modifiers, {}, 0}); }

void ScriptPaste(const std::string& cp437Text, std::uint64_t bytesDropped)
{
    typed.push_back({PasteKeyWord, 0, cp437Text, bytesDropped});
}

void ScriptTypeTogether(const std::vector<std::uint16_t>& keyWords)
{
    // The first key opens a new wait and the others join it: three keys give false, true, true.
    for (std::size_t i = 0; i < keyWords.size(); ++i) typed.push_back({keyWords[i], 0, {}, 0, i > 0});
}

void ScriptResize(int columns, int rows) { typed.push_back({ScreenSizeKeyWord, 0, {}, 0, false, columns, rows}); }

void ScriptTypeAhead(std::uint16_t keyWord, std::uint8_t modifiers)
{
    typedAhead.push_back({keyWord, modifiers, {}, 0});
    MoveTypedAheadIntoBuffer();
}

void ScriptMousePress(int column, int row, std::uint8_t button, std::uint8_t modifiers)
{
    ScriptMouse(MouseAction::Press, column, row, button, modifiers);
}

void ScriptMouseDrag(int column, int row, std::uint8_t button, std::uint8_t modifiers)
{
    ScriptMouse(MouseAction::Drag, column, row, button, modifiers);
}

void ScriptMouseRelease(int column, int row, std::uint8_t button, std::uint8_t modifiers)
{
    ScriptMouse(MouseAction::Release, column, row, button, modifiers);
}

void ScriptMouseWheel(int column, int row, int steps, std::uint8_t modifiers)
{
    // The sign picks the direction and the size the number of reports: -3 gives three WheelUp
    // reports in one wait, 0 gives none.
    MouseAction action = steps < 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
    for (int i = 0; i < std::abs(steps); ++i) ScriptMouse(action, column, row, MouseLeftButton, modifiers, i > 0);
}

void ScriptAdvanceTicks(int ticks)
{
    // Joined to the event before it, so the clock has already moved when that wait returns and the
    // next event finds the new time.
    ScriptedKey advance{0, 0, {}, 0, true};
    advance.ticks = ticks;
    typed.push_back(std::move(advance));
}

bool ScriptMouseReporting() { return mouseReporting; }

std::size_t ScriptKeysLeft() { return typed.size() + typedAhead.size(); }

void ScriptSetFlags(std::uint8_t flags) { PokeBiosByte(BiosKeyboardFlags, flags); }

void ScriptFailDosCall(DosCall call, int nth, std::uint16_t code)
{
    // The empty watcher is what marks this entry as a failure for HostInjectedDosFailure.
    failures[static_cast<int>(call)].push_back({nth, code, {}});
}

void ScriptWatchDosCall(DosCall call, int nth, std::function<void()> watcher)
{
    failures[static_cast<int>(call)].push_back({nth, 0, std::move(watcher)});
}

std::uint8_t ScriptCharAt(int x, int y)
{
    // A cell is two bytes, character then attribute: with 80 columns, x 3 and y 1 give bytes 166
    // and 167. The code point plane has one entry per cell, here 83.
    return VideoMemory()[(y * PeekBiosWord(BiosTextColumns) + x) * 2];
}

std::uint32_t ScriptCodePointAt(int x, int y) { return VideoCodePoints()[y * PeekBiosWord(BiosTextColumns) + x]; }

std::uint8_t ScriptAttributeAt(int x, int y)
{
    return VideoMemory()[(y * PeekBiosWord(BiosTextColumns) + x) * 2 + 1];
}

std::string ScriptRowText(int y)
{
    std::string row;
    for (int x = 0; x < PeekBiosWord(BiosTextColumns); ++x) row += static_cast<char>(ScriptCharAt(x, y));
    return row;
}

int ScriptVideoWrites() { return videoWrites; }

int ScriptKeyWaits() { return keyWaits; }

void HostWaitForKey()
{
    ++keyWaits;
    MoveTypedAheadIntoBuffer();
    // Keys already in the buffer are served first, so scripted events wait until the program has
    // used them up.
    if (!BiosKeyBufferEmpty()) return;
    if (typed.empty()) throw ScriptEnded{};
    do {
        ScriptedKey& next = typed.front();
        if (next.ticks != 0) {
            // The sum is cut to 16 bits and wraps like the timer word itself: 65535 plus 2 gives
            // 1.
            PokeBiosWord(BiosTimerTicks, static_cast<std::uint16_t>(PeekBiosWord(BiosTimerTicks) + next.ticks));
            typed.pop_front();
            continue;
        }
        if (next.mouse) {
            // With reporting off the event is still used up, only not delivered, as a terminal
            // would send nothing then.
            if (mouseReporting) MouseDriverReport(next.report, next.modifiers);
            typed.pop_front();
            continue;
        }
        // StorePastedText puts the paste's key word in the buffer itself, hence the exclusion
        // below. A resize is done before its key word is stored, so whoever reads that key finds
        // the new size.
        if (next.keyWord == PasteKeyWord) StorePastedText(std::move(next.pastedText), next.pasteBytesDropped);
        else if (next.newColumns > 0) ResizeScreenKeepingCells(next.newColumns, next.newRows);
        if (next.keyWord != PasteKeyWord) BiosStoreKey(next.keyWord, next.modifiers);
        // Removed last, because next refers to the queue's front element and is invalid from here
        // on.
        typed.pop_front();
    } while (!typed.empty() && typed.front().withPrevious);
}

void HostPollKeys() { MoveTypedAheadIntoBuffer(); }

void HostShowVideo() { ++videoWrites; }

void HostSetMouseReporting(bool on) { mouseReporting = on; }

void HostSendToDesktopClipboard(std::string_view utf8) { desktopClipboardTexts.emplace_back(utf8); }

const std::vector<std::string>& ScriptDesktopClipboardTexts() { return desktopClipboardTexts; }

// A script is never ended from outside.
bool HostTerminationRequested() { return false; }

// Unwinds to the test with the same exception as a script that has run out.
void HostEndSessionNow() { throw ScriptEnded{}; }

std::uint16_t HostInjectedDosFailure(DosCall call)
{
    auto& planned = failures[static_cast<int>(call)];
    std::uint16_t code = 0;
    for (auto it = planned.begin(); it != planned.end();) {
        // Every planned entry counts this call, even after one has hit. If two failures fall on
        // the same call, the one planned later gives the code; 0 means the call goes ahead.
        if (--it->callsLeft == 0) {
            if (it->watcher) it->watcher();
            else code = it->code;
            it = planned.erase(it);
        } else {
            ++it;
        }
    }
    return code;
}
