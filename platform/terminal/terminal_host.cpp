// The terminal face of the emulated PC: keys from the controlling terminal go
// into the BIOS keyboard buffer, video memory is shown in the terminal.
//
// The DOS screen: video memory starts blank (all zero bytes), and that blank
// stands for what the shell showed. Whenever video memory is written so that it
// begins with as many zero bytes as it held at start (RestoreUserScreen giving
// back the screen the editor saved first), the face shows the terminal's normal
// screen, with the shell's text and cursor; any other write shows the alternate
// screen and draws video memory there.
#include "platform/bios.h"
#include "platform/desktop_clipboard.h"
#include "platform/host.h"
#include "platform/paste.h"
#include "platform/terminal/terminal_face.h"
#include "platform/terminal_output.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto LoneEscapeWait = std::chrono::milliseconds(50);
constexpr auto SequenceWait = std::chrono::milliseconds(300);

struct Face {
    bool started = false;
    std::uint32_t dosScreenBytes = 0;  // video memory bytes at start: the blank DOS screen
    std::deque<TerminalEvent> decoded; // keys and pastes not yet in the BIOS buffer
    TerminalPicture picture;
    bool repaintAtWait = false;
    Clock::time_point pendingSince;    // when the decoder's unfinished bytes came
    int terminalColumns = 0, terminalRows = 0; // the terminal's size; 0: the BIOS screen's
};

Face face;

void Start()
{
    if (face.started) return;
    face.started = true;
    face.dosScreenBytes = VideoMemoryBytes();
    std::vector<TerminalEvent> keys;
    StartTerminalSession(keys);
    face.picture.abilities = session.abilities;
    face.decoded.assign(keys.begin(), keys.end());
}

bool DosScreenInVideoMemory()
{
    std::uint32_t bytes = std::min(face.dosScreenBytes, VideoMemoryBytes());
    const std::uint8_t* cells = VideoMemory();
    return std::all_of(cells, cells + bytes, [](std::uint8_t b) { return b == 0; });
}

TerminalColours Colours()
{
    constexpr std::uint16_t VideoModeControl = 0x65; // bit 5: blinking enabled
    return {.trueColour = session.trueColour, .blinking = (PeekBiosByte(VideoModeControl) & 0x20) != 0};
}

void AppendCursor(std::string& out)
{
    BiosCursor cursor = BiosReadCursor(PeekBiosByte(BiosActivePage));
    AppendCursorUpdate(face.picture, CursorLookFor(cursor.start, cursor.end), cursor.row, cursor.column,
                       session.ownCursorShape, out);
}

// Video memory and the cursor as they stand, in one write.
void Show()
{
    if (DosScreenInVideoMemory()) {
        ShowNormalScreen();
        return;
    }
    if (!session.alternateShown) {
        ShowAlternateScreen();
        ForgetPicture(face.picture); // the alternate screen starts empty
    }
    BiosCursor cursor = BiosReadCursor(PeekBiosByte(BiosActivePage));
    int columns = PeekBiosWord(BiosTextColumns), rows = PeekBiosByte(BiosTextRowsMinusOne) + 1;
    std::string out;
    if (face.terminalColumns == 0 || (face.terminalColumns == columns && face.terminalRows == rows)) {
        AppendCellUpdate(face.picture, VideoMemory(), columns, rows, Colours(), out, cursor.row);
    } else {
        std::vector<std::uint8_t> cells =
            CellsOnTerminal(VideoMemory(), columns, rows, face.terminalColumns, face.terminalRows);
        AppendCellUpdate(face.picture, cells.data(), face.terminalColumns, face.terminalRows, Colours(), out,
                         cursor.row);
    }
    // The cursor goes with every frame, so a frame is whole in one write; after
    // typing it already stands where the drawing ended.
    AppendCursor(out);
    if (out.empty()) return;
    // A large frame is sent as one synchronized update where the terminal has
    // them, so it never shows half drawn; small ones are not worth the bytes.
    constexpr std::size_t LargeFrame = 1024;
    if (out.size() > LargeFrame) out = "\x1b[?2026h" + out + "\x1b[?2026l";
    WriteTerminal(out);
}

// The most rows the BIOS data area describes: their count less one is a byte.
constexpr int BiosMostRows = 256;

// The BIOS screen follows the terminal; cells keep their place where they fit.
// True when the size changed.
bool FollowTerminalSize()
{
    winsize size{};
    if (ioctl(session.fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
    face.terminalColumns = size.ws_col;
    face.terminalRows = size.ws_row;
    int oldColumns = PeekBiosWord(BiosTextColumns), oldRows = PeekBiosByte(BiosTextRowsMinusOne) + 1;
    int columns = size.ws_col, rows = std::min<int>(size.ws_row, BiosMostRows);
    if (columns == oldColumns && rows == oldRows) return false;
    std::vector<std::uint8_t> old(VideoMemory(), VideoMemory() + VideoMemoryBytes());
    BiosSetScreenSize(columns, rows);
    for (int y = 0; y < std::min(rows, oldRows); ++y)
        std::copy_n(old.begin() + 2 * y * oldColumns, 2 * std::min(columns, oldColumns),
                    VideoMemory() + 2 * y * columns);
    face.repaintAtWait = true;
    return true;
}

void HandleSignals()
{
    SessionSignals signals = TakeSessionSignals();
    if (signals.terminating) EndSessionBySignal(signals.terminating);
    // The DOS screen (Alt+F5) stays until a real key.
    if ((signals.resized || signals.resumed) && FollowTerminalSize() && !DosScreenInVideoMemory())
        face.decoded.push_back({TerminalEventKind::Key, ScreenSizeKeyWord, 0, 0, {}});
    if (signals.resumed) {
        face.repaintAtWait = true;
        if (session.alternateShown) ForgetPicture(face.picture);
    }
}

// Reports that come while the terminal should send none (late ones after the
// program disabled the driver, or while the DOS screen shows) are dropped.
bool MouseReportsWanted() { return session.alternateShown && session.mouseReporting; }

// The BIOS timer's low word as it would stand now, counted from the start of
// the face: the mouse driver's users time double clicks with it.
void AdvanceBiosTimer()
{
    static const Clock::time_point start = Clock::now();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    PokeBiosWord(BiosTimerTicks, static_cast<std::uint16_t>(elapsed * BiosTicksPerSecondTimes10 / 10000));
}

void MoveDecodedIntoBios()
{
    while (!face.decoded.empty()) {
        TerminalEvent& event = face.decoded.front();
        if (event.kind == TerminalEventKind::Paste) {
            if (!StorePastedText(std::move(event.text), event.bytesDropped)) return;
        } else if (event.kind == TerminalEventKind::Key) {
            if (!BiosStoreKey(event.keyWord, event.modifiers)) return;
        } else if (event.kind == TerminalEventKind::Mouse && MouseReportsWanted()) {
            AdvanceBiosTimer();
            if (!MouseDriverReport(event.mouse, event.modifiers)) return;
        }
        face.decoded.pop_front();
    }
}

void Decoded(std::vector<TerminalEvent>& events)
{
    for (TerminalEvent& event : events) face.decoded.push_back(std::move(event));
    events.clear();
}

Clock::duration PendingWaitTime()
{
    switch (DecoderPendingWait(session.decoder)) {
    case PendingWait::LoneEscape: return LoneEscapeWait;
    case PendingWait::Sequence: return SequenceWait;
    default: return Clock::duration::max();
    }
}

// Reads what the terminal sent; waits up to `wait` for it (0: only what is there).
void ReadTerminal(Clock::duration wait)
{
    std::vector<TerminalEvent> events;
    Clock::duration pendingWait = PendingWaitTime();
    if (pendingWait != Clock::duration::max()) {
        Clock::duration left = face.pendingSince + pendingWait - Clock::now();
        if (left <= Clock::duration::zero()) {
            DecodeTerminalTimeout(session.decoder, events);
            Decoded(events);
            return;
        }
        wait = std::min(wait, left);
    }
    int timeout = wait == Clock::duration::max()
                      ? -1
                      : static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
    pollfd in[2] = {{session.fd, POLLIN, 0}, {SessionSignalDescriptor(), POLLIN, 0}};
    if (poll(in, in[1].fd >= 0 ? 2 : 1, timeout) <= 0) return; // timed out or interrupted by a signal
    if (!(in[0].revents & (POLLIN | POLLHUP | POLLERR))) return;
    char buffer[4096];
    ssize_t n = read(session.fd, buffer, sizeof buffer);
    if (n <= 0) {
        EndSessionBySignal(SIGHUP); // the terminal is gone
    }
    bool wasPending = !session.decoder.pending.empty();
    DecodeTerminalInput(session.decoder, std::string_view(buffer, static_cast<std::size_t>(n)), events);
    if (!wasPending || session.decoder.pending.empty()) face.pendingSince = Clock::now();
    Decoded(events);
}

} // namespace

void SizeBiosScreenFromTerminal()
{
    int columns = 80, rows = 25;
    int tty = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    winsize size{};
    if (tty >= 0 && ioctl(tty, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        columns = face.terminalColumns = size.ws_col;
        face.terminalRows = size.ws_row;
        rows = std::min<int>(size.ws_row, BiosMostRows);
    }
    if (tty >= 0) close(tty);
    BiosSetScreenSize(columns, rows);
    BiosSetCursorShape(TerminalOwnCursorStart, TerminalOwnCursorEnd);
}

void HostWaitForKey()
{
    Start();
    if (SessionEnding()) EndSessionBySignal(SIGTERM); // a key wait inside the termination hook
    for (;;) {
        HandleSignals(); // first: the BIOS screen size is right before a key is read
        MoveDecodedIntoBios();
        if (!BiosKeyBufferEmpty()) return;
        if (face.repaintAtWait) {
            face.repaintAtWait = false;
            ForgetPicture(face.picture);
        }
        if (session.alternateShown || !DosScreenInVideoMemory()) Show();
        ReadTerminal(Clock::duration::max());
    }
}

void HostPollKeys()
{
    Start();
    if (SessionEnding()) return;
    HandleSignals();
    ReadTerminal(Clock::duration::zero());
    MoveDecodedIntoBios();
    if (session.alternateShown) Show();
}

bool HostTerminationRequested() { return RequestedTermination() != 0; }

void HostEndSessionNow() { EndSessionBySignal(RequestedTermination()); }

void HostShowVideo()
{
    Start();
    if (SessionEnding()) return;
    Show();
}

void HostSetMouseReporting(bool on) { SetTerminalMouseReporting(on); }

void HostSendToDesktopClipboard(std::string_view utf8)
{
    Start();
    if (SessionEnding()) return;
    WriteTerminal(ClipboardSequence(utf8, std::getenv("TMUX") != nullptr));
}

std::uint16_t HostInjectedDosFailure(DosCall) { return 0; }
