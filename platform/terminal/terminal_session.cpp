// The session with the controlling terminal. Every mode the face changes is
// undone on every way out: a normal exit (atexit), termination signals (through
// the loop, see termination.h), crashes (from the signal handler, with a restore
// string built beforehand and tcsetattr, both async-signal-safe) and stops
// (SIGTSTP restores and stops; SIGCONT goes raw again and asks for a repaint).
#include "platform/terminal/terminal_face.h"

#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal_output.h"
#include "platform/termination.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

TerminalSession session;

namespace {

constexpr std::string_view KittyPush = "\x1b[>1u", KittyPop = "\x1b[<u";
// Button-event mouse tracking (presses, releases, motion only while a button
// is held) in the SGR form, whose coordinates have no upper bound.
constexpr std::string_view MouseReportsOn = "\x1b[?1002h\x1b[?1006h", MouseReportsOff = "\x1b[?1006l\x1b[?1002l";
constexpr int ReplyWaitMilliseconds = 1000; // the longest the answers to the start-up queries are waited for
// At exit, answers still due are waited for this long at most: a terminal that
// never answers must not hold up the way back to the shell.
constexpr auto ExitReplyWait = std::chrono::milliseconds(100);

struct SavedState {
    bool started = false;
    termios original{}, raw{};
    int signalPipe[2] = {-1, -1};
    // Built before the handlers can run; read by them.
    std::string enterModes, leaveModes;
    std::string keypadTransmitOn, keypadTransmitOff; // smkx / rmkx: empty when terminfo has none
    volatile std::sig_atomic_t alternate = 0, stopped = 0, ending = 0, gone = 0;
    volatile std::sig_atomic_t mouseWanted = 1;
    volatile std::sig_atomic_t resized = 0, resumed = 0, terminating = 0;
    // The key wait is one blocking read of readFd, a second descriptor of the
    // terminal. A signal that comes while the read is armed puts the read end
    // of an empty, closed pipe under that number, so the read (restarted after
    // the handler, or not yet begun) ends at once with 0 bytes.
    int readFd = -1, endOfFileFd = -1;
    volatile std::sig_atomic_t readArmed = 0, readInterrupted = 0;
};

SavedState saved;

void WriteRaw(const char* bytes, std::size_t length)
{
    while (length > 0 && !saved.gone) {
        ssize_t n = write(session.fd, bytes, length);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            saved.gone = 1;
            return;
        }
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

void WriteRaw(std::string_view bytes) { WriteRaw(bytes.data(), bytes.size()); }

// The modes back as they were: async-signal-safe.
void RestoreTerminalNow()
{
    if (!saved.started) return;
    WriteRaw(saved.leaveModes);
    if (saved.alternate) WriteRaw(session.leaveAlternate);
    tcsetattr(session.fd, TCSADRAIN, &saved.original);
}

void EnterTerminalNow()
{
    tcsetattr(session.fd, TCSADRAIN, &saved.raw);
    WriteRaw(saved.enterModes);
    if (saved.alternate) {
        if (session.kittyKeyboard) WriteRaw(KittyPop);
        WriteRaw(session.enterAlternate);
        if (session.kittyKeyboard) WriteRaw(KittyPush);
        if (saved.mouseWanted) WriteRaw(MouseReportsOn);
    }
}

void Notify()
{
    char byte = 0;
    [[maybe_unused]] ssize_t n = write(saved.signalPipe[1], &byte, 1);
    if (saved.readArmed && !saved.readInterrupted) {
        saved.readInterrupted = 1;
        dup2(saved.endOfFileFd, saved.readFd);
    }
}

void OpenReadDescriptors()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    close(ends[1]);
    saved.endOfFileFd = ends[0];
    saved.readFd = fcntl(session.fd, F_DUPFD_CLOEXEC, 0);
}

void OnRequest(int signal)
{
    int keep = errno;
    if (signal == SIGWINCH) saved.resized = 1;
    else if (!saved.terminating) saved.terminating = signal;
    Notify();
    errno = keep;
}

void OnCrash(int signal)
{
    RestoreTerminalNow();
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void OnContinue(int);

void OnStop(int)
{
    int keep = errno;
    saved.stopped = 1;
    RestoreTerminalNow();
    std::signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);
    // Continued, and OnContinue has run; or the stop was discarded (an orphaned
    // process group cannot be stopped from the terminal): carry on as continued.
    if (saved.stopped) OnContinue(SIGCONT);
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigaction(SIGTSTP, &action, nullptr);
    errno = keep;
}

void OnContinue(int)
{
    int keep = errno;
    if (saved.stopped) EnterTerminalNow();
    else tcsetattr(session.fd, TCSADRAIN, &saved.raw); // stopped by SIGSTOP: the shell may have reset it
    saved.stopped = 0;
    saved.resumed = 1;
    Notify();
    errno = keep;
}

void Handle(int signal, void (*handler)(int), int flags = 0)
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void InstallSignalHandlers()
{
    if (pipe2(saved.signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) saved.signalPipe[0] = saved.signalPipe[1] = -1;
    OpenReadDescriptors();
    for (int s : {SIGWINCH, SIGTERM, SIGHUP, SIGINT, SIGQUIT}) Handle(s, OnRequest, SA_RESTART);
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) Handle(s, OnCrash, SA_RESETHAND | SA_NODEFER);
    Handle(SIGTSTP, OnStop, SA_RESTART);
    Handle(SIGCONT, OnContinue, SA_RESTART);
    Handle(SIGPIPE, SIG_IGN);
    // A write past the file-size limit (ulimit -f) then fails with EFBIG, which a
    // save reports, instead of ending the program with the work unsaved.
    Handle(SIGXFSZ, SIG_IGN);
}

termios RawModeOf(termios mode)
{
    // No echo, no line editing, and the keys the tty driver would take for itself
    // (Ctrl+C, Ctrl+Z, Ctrl+\, Ctrl+S, Ctrl+Q, Ctrl+V, Ctrl+O) arrive as keys;
    // CR and LF stay apart.
    mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    mode.c_cflag = (mode.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

[[noreturn]] void NoTerminal(const char* why)
{
    std::fprintf(stderr, "miro: needs a terminal to run in (%s)\n", why);
    std::exit(1);
}

// A terminal that prints line by line cannot show the editor's screen: refused
// before anything is sent to it.
[[noreturn]] void UnfitTerminal(const char* why)
{
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "miro: needs a terminal with a screen (TERM=%s %s)\n", term ? term : "", why);
    std::exit(1);
}

bool TermStartsWith(std::string_view prefix)
{
    const char* term = std::getenv("TERM");
    return term && std::string_view(term).starts_with(prefix);
}

// The locale that names the terminal's character set.
std::string_view CharacterLocale()
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

bool XtermCompatible()
{
    const char* term = std::getenv("TERM");
    std::string_view name = term ? term : "";
    return name.starts_with("xterm") || name.starts_with("tmux") || std::getenv("TMUX") != nullptr;
}

void BuildModeStrings()
{
    // metaSendsEscape is saved and set, so Alt+key comes as ESC + key.
    // Keypad transmit mode makes the keys send the sequences terminfo lists
    // for them (st sends another Del without it).
    saved.enterModes = "\x1b[?1036s\x1b[?1036h\x1b[?2004h" + saved.keypadTransmitOn;
    saved.leaveModes = saved.keypadTransmitOff;
    if (session.kittyKeyboard) {
        saved.enterModes += KittyPush;
        saved.leaveModes += KittyPop;
    } else if (session.modifyOtherKeys) {
        saved.enterModes += "\x1b[>4;2m";
        saved.leaveModes += "\x1b[>4;0m";
    }
    saved.leaveModes += MouseReportsOff;
    saved.leaveModes += "\x1b[?2004l\x1b[?1036r" + OwnCursorShapeSequence(session.ownCursorShape) + "\x1b[?25h\x1b[0m";
}

struct StartupReplies {
    bool due = false; // DA1, asked last, has not come
    std::chrono::steady_clock::time_point deadline;
};

StartupReplies replies;

// The keyboard mode is chosen once the terminal has answered (or has been
// given up on): kitty's protocol when it said it speaks it, else xterm's
// modifyOtherKeys where the terminal is xterm-compatible. Nothing is switched
// on while the session is ending.
void EndStartupReplies(bool ending)
{
    replies.due = false;
    session.decoder.expectingReplies = false;
    session.modifyOtherKeys = !session.kittyKeyboard && XtermCompatible() && !ending;
    if (session.modifyOtherKeys) WriteRaw("\x1b[>4;2m");
    BuildModeStrings();
}

// Acts on one answer to the start-up queries; false for anything else.
bool TakeReply(const TerminalEvent& event, bool ending)
{
    switch (event.kind) {
    case TerminalEventKind::KittyKeyboardReply:
        if (ending || session.kittyKeyboard) return true;
        session.kittyKeyboard = true;
        if (session.modifyOtherKeys) WriteRaw("\x1b[>4;0m"); // an answer after the wait was given up
        session.modifyOtherKeys = false;
        WriteRaw(KittyPush); // on the screen shown now; the screen switches carry it over
        BuildModeStrings();
        return true;
    case TerminalEventKind::CursorShapeReply:
        session.ownCursorShape = event.value;
        BuildModeStrings();
        return true;
    case TerminalEventKind::PrimaryAttributesReply:
        if (replies.due) EndStartupReplies(ending);
        return true;
    case TerminalEventKind::CursorPositionReply: return true;
    default: return false;
    }
}

// Before the terminal is given back: the answers still on their way are read,
// so that they do not reach the shell as typed text and the cursor shape
// restored is the user's. Keys typed meanwhile are dropped.
void AwaitStartupReplies()
{
    auto deadline = std::min(replies.deadline, std::chrono::steady_clock::now() + ExitReplyWait);
    while (replies.due && !saved.gone) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd in{session.fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&in, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[1024];
        ssize_t n = read(session.fd, buffer, sizeof buffer);
        if (n <= 0) break;
        std::vector<TerminalEvent> events;
        DecodeTerminalInput(session.decoder, std::string_view(buffer, static_cast<std::size_t>(n)), events);
        for (const TerminalEvent& event : events) TakeReply(event, true);
    }
    if (replies.due) EndStartupReplies(true);
}

void RestoreAtExit()
{
    if (!saved.started) return;
    AwaitStartupReplies();
    RestoreTerminalNow();
}

// A SIGHUP may come with the terminal gone (its other side closed) or from kill
// with the terminal still there, to be given back like after SIGTERM.
bool TerminalHungUp()
{
    pollfd terminal{session.fd, POLLOUT, 0};
    return poll(&terminal, 1, 0) > 0 && (terminal.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

} // namespace

void StartTerminalSession()
{
    if (saved.started) return;
    session.fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (session.fd < 0) NoTerminal(std::strerror(errno));
    if (tcgetattr(session.fd, &saved.original) != 0) NoTerminal("/dev/tty is not a terminal");
    saved.raw = RawModeOf(saved.original);
    session.decoder.shiftFunctionKeysAsF11 = TermStartsWith("rxvt") || TermStartsWith("linux");
    session.decoder.latin1Text = LocaleIsLatin1(CharacterLocale());
    TerminalCapabilities capabilities = ReadTerminalCapabilities(session.fd);
    if (capabilities.unfit) UnfitTerminal(capabilities.unfit);
    session.enterAlternate = capabilities.enterAlternate;
    session.leaveAlternate = capabilities.leaveAlternate;
    session.abilities = capabilities.abilities;
    saved.keypadTransmitOn = capabilities.enterKeypadTransmit;
    saved.keypadTransmitOff = capabilities.leaveKeypadTransmit;
    const char* colorterm = std::getenv("COLORTERM");
    session.trueColour = colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);

    BuildModeStrings(); // before any reply: what a crash or a stop needs from the start
    InstallSignalHandlers();
    tcsetattr(session.fd, TCSADRAIN, &saved.raw);
    saved.started = true;
    std::atexit(RestoreAtExit);
    // Cursor shape (DECRQSS), kitty keyboard flags, then DA1 as the end marker.
    // Nothing waits for the answers: they are taken as they come, between keys.
    WriteRaw(saved.enterModes);
    WriteRaw("\x1bP$q q\x1b\\\x1b[?u\x1b[c");
    session.decoder.expectingReplies = true;
    replies.due = true;
    replies.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ReplyWaitMilliseconds);
}

bool TakeTerminalReply(const TerminalEvent& event) { return TakeReply(event, false); }

int StartupReplyWaitMilliseconds()
{
    if (!replies.due) return -1;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(replies.deadline - std::chrono::steady_clock::now());
    if (left.count() > 0) return static_cast<int>(left.count());
    EndStartupReplies(false); // a terminal that never answers
    return -1;
}

bool TerminalSessionStarted() { return saved.started; }

void WriteTerminal(std::string_view bytes) { WriteRaw(bytes); }

void ShowAlternateScreen()
{
    if (session.alternateShown) return;
    std::string out;
    if (session.enterAlternate.empty()) {
        out = "\x1b[0m\x1b[H\x1b[2J";
    } else {
        if (session.kittyKeyboard) out += KittyPop;
        out += session.enterAlternate;
        if (session.kittyKeyboard) out += KittyPush;
    }
    if (session.mouseReporting) out += MouseReportsOn;
    session.alternateShown = true;
    saved.alternate = 1;
    WriteRaw(out);
}

void ShowNormalScreen()
{
    if (!session.alternateShown) return;
    // The shell's cursor, as it was: leaving the alternate screen puts it back
    // where it stood when the alternate screen was last entered, so after a
    // stop the shell goes on under what it wrote meanwhile. Frames never save
    // the cursor (DECSC): many terminals keep this one in the same place.
    std::string out = OwnCursorShapeSequence(session.ownCursorShape) + "\x1b[?25h\x1b[0m";
    if (session.mouseReporting) out += MouseReportsOff;
    if (session.leaveAlternate.empty()) {
        out += "\x1b[H\x1b[2J";
    } else {
        if (session.kittyKeyboard) out += KittyPop;
        out += session.leaveAlternate;
        if (session.kittyKeyboard) out += KittyPush;
    }
    session.alternateShown = false;
    saved.alternate = 0;
    WriteRaw(out);
}

void SetTerminalMouseReporting(bool on)
{
    if (session.mouseReporting == on) return;
    session.mouseReporting = on;
    saved.mouseWanted = on;
    if (session.alternateShown) WriteRaw(on ? MouseReportsOn : MouseReportsOff);
}

SessionSignals TakeSessionSignals()
{
    // The handlers set their flag before they write to the pipe, so with no flag
    // set there is nothing to drain (and no system call per key).
    if (!saved.resized && !saved.resumed && !saved.terminating && !saved.gone) return {};
    char drain[64];
    while (saved.signalPipe[0] >= 0 && read(saved.signalPipe[0], drain, sizeof drain) > 0) {
    }
    SessionSignals signals{saved.resized != 0, saved.resumed != 0, static_cast<int>(saved.terminating)};
    saved.resized = 0;
    saved.resumed = 0;
    if (saved.gone && !signals.terminating) signals.terminating = SIGHUP;
    return signals;
}

int SessionSignalDescriptor() { return saved.signalPipe[0]; }

bool SignalsWaiting() { return saved.resized || saved.resumed || saved.terminating || saved.gone; }

std::ptrdiff_t WaitAndReadTerminal(char* buffer, std::size_t size)
{
    if (saved.readFd < 0) return ReadByPollOnly;
    saved.readArmed = 1;
    ssize_t n = SignalsWaiting() ? ReadInterrupted : read(saved.readFd, buffer, size);
    int error = errno;
    saved.readArmed = 0;
    if (saved.readInterrupted) {
        dup2(session.fd, saved.readFd);
        saved.readInterrupted = 0;
        if (n == 0) return ReadInterrupted;
    }
    if (n < 0) return error == EINTR || error == EAGAIN || SignalsWaiting() ? ReadInterrupted : 0;
    return n;
}

bool SessionEnding() { return saved.ending != 0; }

int RequestedTermination()
{
    if (saved.ending) return 0;
    if (saved.terminating) return saved.terminating;
    return saved.gone ? SIGHUP : 0;
}

void EndSessionBySignal(int signal)
{
    if (saved.ending) {
        signal = saved.ending; // ended again from inside the hook
    } else {
        saved.ending = signal;
        if (TerminalHungUp()) saved.gone = 1; // write nothing more
        if (TerminationHook hook = RegisteredTerminationHook()) hook();
        AwaitStartupReplies();
    }
    RestoreTerminalNow();
    saved.started = false;
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    std::_Exit(128 + signal);
}
