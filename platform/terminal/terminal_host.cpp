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
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// A terminal sends each key's sequence in one write, so an ESC that ends a read
// is the Esc key unless more bytes follow at once; a sequence already under
// way may have been cut by a slow link and gets longer.
constexpr auto LoneEscapeWait = std::chrono::milliseconds(2);
constexpr auto SequenceWait = std::chrono::milliseconds(300);

struct Face {
    bool started = false;
    std::uint32_t dosScreenBytes = 0;  // video memory bytes at start: the blank DOS screen
    // Keys and pastes not yet in the BIOS buffer, the oldest at decodedNext,
    // and what the last read decoded: both keep their storage from key to key,
    // so that a key allocates nothing on its way in.
    std::vector<TerminalEvent> decoded;
    std::size_t decodedNext = 0;
    std::vector<TerminalEvent> events;
    TerminalPicture picture;
    bool repaintAtWait = false;
    // Video memory was written, or the picture forgotten, since the cells were
    // last shown; otherwise only the cursor can have changed.
    bool cellsChanged = true;
    Clock::time_point pendingSince;    // when the decoder's unfinished bytes came
    Clock::time_point lastRead;        // when the terminal's bytes were last read
    bool typeAheadAsked = true;        // whether type-ahead was asked for since then
    int terminalColumns = 0, terminalRows = 0; // the terminal's size; 0: the BIOS screen's
    std::string frame; // the bytes of the frame being sent; kept so that no frame allocates them
    // What a read brings. Here rather than on the stack, where its 4 KiB
    // would spread a key's calls over two pages.
    std::array<char, 4096> readBuffer;
};

Face face;

void Start()
{
    if (face.started) return;
    face.started = true;
    face.dosScreenBytes = VideoMemoryBytes();
    StartTerminalSession();
    face.picture.abilities = session.abilities;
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

// The rows that hold the plane cells written since the last frame.
TerminalRows RowsOf(VideoPlaneCells cells, int columns)
{
    if (columns <= 0) return {};
    const std::size_t width = static_cast<std::size_t>(columns);
    return {static_cast<int>(cells.first / width), static_cast<int>((cells.end + width - 1) / width)};
}

// What turns the picture into video memory, laid on the terminal's size.
void AppendCells(std::string& out)
{
    int cursorRow = BiosReadCursor(PeekBiosByte(BiosActivePage)).row;
    int columns = PeekBiosWord(BiosTextColumns), rows = PeekBiosByte(BiosTextRowsMinusOne) + 1;
    const TerminalRows planeRows = RowsOf(TakeCodePointsWritten(), columns);
    if (face.terminalColumns == 0 || (face.terminalColumns == columns && face.terminalRows == rows)) {
        AppendCellUpdate(face.picture, VideoMemory(), columns, rows, Colours(), out, cursorRow,
                         VideoCodePointsInUse() ? VideoCodePoints() : nullptr, planeRows);
    } else { // the code point plane is not laid on a terminal of another size: its cells show their bytes
        std::vector<std::uint8_t> cells = CellsOnTerminal(VideoMemory(), columns, rows, face.terminalColumns,
                                                          face.terminalRows);
        AppendCellUpdate(face.picture, cells.data(), face.terminalColumns, face.terminalRows, Colours(), out,
                         cursorRow);
    }
}

void ForgetShownPicture()
{
    ForgetPicture(face.picture);
    face.cellsChanged = true;
}

// Video memory and the cursor as they stand, in one write. Cells unchanged
// since the last time are not compared again.
void Show()
{
    bool cellsChanged = face.cellsChanged;
    face.cellsChanged = false;
    if (cellsChanged && DosScreenInVideoMemory()) {
        ShowNormalScreen();
        return;
    }
    if (!session.alternateShown) {
        if (!cellsChanged) return; // the DOS screen, as shown
        ShowAlternateScreen();
        ForgetPicture(face.picture); // the alternate screen starts empty
    }
    std::string& out = face.frame;
    out.clear();
    if (cellsChanged) AppendCells(out);
    // The cursor goes with every frame, so a frame is whole in one write; after
    // typing it already stands where the drawing ended.
    AppendCursor(out);
    if (out.empty()) return;
    // A large frame is sent as one synchronized update where the terminal has
    // them, so it never shows half drawn; small ones are not worth the bytes.
    constexpr std::size_t LargeFrame = 1024;
    if (out.size() > LargeFrame) {
        out.insert(0, "\x1b[?2026h");
        out += "\x1b[?2026l";
    }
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
    face.cellsChanged = true;
    return true;
}

// Out of line: a key's way in asks for signals every time, and mostly none came.
[[gnu::noinline]] void FollowSignals(const SessionSignals& signals)
{
    if (signals.terminating) EndSessionBySignal(signals.terminating);
    // The DOS screen (Alt+F5) stays until a real key.
    if ((signals.resized || signals.resumed) && FollowTerminalSize() && !DosScreenInVideoMemory())
        face.decoded.push_back({TerminalEventKind::Key, ScreenSizeKeyWord, 0, 0, {}});
    if (signals.resumed) {
        face.repaintAtWait = true;
        if (session.alternateShown) ForgetShownPicture();
    }
}

void HandleSignals()
{
    const SessionSignals signals = TakeSessionSignals();
    if (signals.terminating || signals.resized || signals.resumed) FollowSignals(signals);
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
    for (; face.decodedNext < face.decoded.size(); ++face.decodedNext) {
        TerminalEvent& event = face.decoded[face.decodedNext];
        if (event.kind == TerminalEventKind::Paste) {
            if (!StoreTerminalPaste(std::move(event.text), std::move(event.utf8), event.bytesDropped)) return;
        } else if (event.kind == TerminalEventKind::Key) {
            if (!BiosStoreKey(event.keyWord, event.modifiers, event.codePoint)) return;
        } else if (event.kind == TerminalEventKind::Mouse && MouseReportsWanted()) {
            AdvanceBiosTimer();
            if (!MouseDriverReport(event.mouse, event.modifiers)) return;
        }
    }
    face.decoded.clear();
    face.decodedNext = 0;
}

// Keys and pastes queue for the BIOS; the terminal's answers take effect at
// once, in the order they came, so the keys after them decode accordingly.
void Decoded(std::vector<TerminalEvent>& events)
{
    for (TerminalEvent& event : events) {
        if (!TakeTerminalReply(event)) face.decoded.push_back(std::move(event));
        else if (event.kind == TerminalEventKind::CursorShapeReply &&
                 face.picture.cursorLook == CursorLook::TerminalOwn)
            face.picture.lookKnown = false; // shown as unknown so far: sent again with the next frame
    }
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
    std::vector<TerminalEvent>& events = face.events;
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
    if (int replies = StartupReplyWaitMilliseconds(); replies >= 0 && (timeout < 0 || replies < timeout))
        timeout = replies;
    char* buffer = face.readBuffer.data();
    // Waiting without end is one read; a wait with a time limit polls first.
    std::ptrdiff_t n = timeout < 0 ? WaitAndReadTerminal(buffer, face.readBuffer.size()) : ReadByPollOnly;
    if (n == ReadInterrupted) return; // a signal came first
    if (n == ReadByPollOnly) {
        pollfd in[2] = {{session.fd, POLLIN, 0}, {SessionSignalDescriptor(), POLLIN, 0}};
        if (poll(in, in[1].fd >= 0 ? 2 : 1, timeout) <= 0) return; // timed out or interrupted by a signal
        if (!(in[0].revents & (POLLIN | POLLHUP | POLLERR))) return;
        n = read(session.fd, buffer, face.readBuffer.size());
    }
    if (n <= 0) {
        EndSessionBySignal(SIGHUP); // the terminal is gone
    }
    bool wasPending = !session.decoder.pending.empty();
    DecodeTerminalInput(session.decoder, std::string_view(buffer, static_cast<std::size_t>(n)), events);
    face.lastRead = Clock::now();
    face.typeAheadAsked = false;
    if (!wasPending || session.decoder.pending.empty()) face.pendingSince = face.lastRead;
    Decoded(events);
}

// A terminal sends each keystroke in one write, and the next keystroke comes
// milliseconds later: right after a read, nothing more has come. So the first
// question for type-ahead after a read, when it comes that soon, is answered
// without asking the terminal (a system call per key); the next wait takes
// whatever came meanwhile. Later questions, and those while a sequence is
// unfinished, ask.
constexpr auto TypeAheadGrace = std::chrono::milliseconds(1);

bool NothingCameSinceTheRead()
{
    if (face.typeAheadAsked || !session.decoder.pending.empty()) return false;
    face.typeAheadAsked = true;
    return Clock::now() - face.lastRead < TypeAheadGrace;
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
            ForgetShownPicture();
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
    if (!NothingCameSinceTheRead()) ReadTerminal(Clock::duration::zero());
    MoveDecodedIntoBios();
    if (session.alternateShown) Show();
}

bool HostTerminationRequested() { return RequestedTermination() != 0; }

void HostEndSessionNow() { EndSessionBySignal(RequestedTermination()); }

void HostShowVideo()
{
    Start();
    if (SessionEnding()) return;
    face.cellsChanged = true;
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
