/*
 * Runs a program on the slave side of a pseudo terminal while libvterm, fed from the master side,
 * plays the terminal. All program output comes in through ReadMaster, which keeps the raw bytes
 * and hands them to the emulator; its callbacks then update the mode fields and pass answers back
 * through Send. Nothing reads in the background, so the screen follows the program only while Pump
 * or one of the waits built on WaitUntil runs. WaitUntil is also where the program's exit is
 * noticed. Start has to succeed before the master descriptor or the pid mean anything.
 */
#include "tests/e2e/pty_terminal.h"

#include "platform/cp437.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

namespace {

PtyColour ColourOf(const VTermColor& colour, bool foreground)
{
    // libvterm marks a default colour with a flag on top of an indexed or RGB value, so this test
    // comes first; otherwise a default would look like an explicitly chosen colour.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return {};
    if (VTERM_COLOR_IS_INDEXED(&colour)) return {PtyColour::Indexed, colour.indexed.idx, 0};
    // Red 0x12, green 0x34 and blue 0x56 become 0x123456.
    return {PtyColour::Rgb, 0,
            static_cast<std::uint32_t>(colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue)};
}

} // namespace

PtyTerminal::PtyTerminal(int screenColumns, int screenRows) : columns(screenColumns), rows(screenRows)
{
    vt = vterm_new(rows, columns);
    vterm_set_utf8(vt, 1);
    vterm_output_set_callback(vt, &PtyTerminal::OnOutput, this);
    screen = vterm_obtain_screen(vt);
    // libvterm keeps the pointer, not a copy, so the table must outlive the constructor. All
    // terminals can share it because the instance travels separately as the user pointer.
    static VTermScreenCallbacks callbacks{};
    callbacks.settermprop = [](VTermProp property, VTermValue* value, void* self) {
        return OnTermProp(property, value, self);
    };
    vterm_screen_set_callbacks(screen, &callbacks, this);
    // Without an alternate buffer the screen layer refuses the program's switch to it.
    vterm_screen_enable_altscreen(screen, 1);
    // Comes after the callbacks are set, so that OnTermProp hears the initial property values too.
    vterm_screen_reset(screen, 1);
}

PtyTerminal::~PtyTerminal()
{
    if (pid > 0) {
        kill(-pid, SIGKILL); // the program and whatever it started: forkpty made it a session leader
        // Once WaitUntil has reaped the program there is no child left to wait for.
        if (!exited) waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
    vterm_free(vt);
}

bool PtyTerminal::Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // The size is handed over here so that the program finds it right from its first query.
    pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return false;
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        unsetenv("COLORTERM");
        unsetenv("TMUX");
        // The editor runs in the C locale unless a test asks for another one.
        unsetenv("LC_ALL");
        unsetenv("LC_CTYPE");
        setenv("LANG", "C", 1);
        // Comes after the defaults above so that a test's entries win. putenv stores the pointer
        // itself, which is fine here: the strings stay alive in the child until execv.
        for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> args;
        for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers that the
        // child inherited from the test process.
        _exit(127);
    }
    // ReadMaster depends on this: it reads until nothing is left, and a blocking read would hang
    // there.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return true;
}

void PtyTerminal::OnOutput(const char* bytes, std::size_t length, void* self)
{
    auto* terminal = static_cast<PtyTerminal*>(self);
    // Capturing is checked before holding, so Typed gets its bytes even while answers are held
    // back.
    if (terminal->capturing) {
        terminal->captured.append(bytes, length);
        return;
    }
    if (terminal->holdingAnswers) {
        terminal->heldAnswers.append(bytes, length);
        return;
    }
    terminal->Send(std::string_view(bytes, length));
}

int PtyTerminal::OnTermProp(int property, void* value, void* self)
{
    auto* terminal = static_cast<PtyTerminal*>(self);
    auto* v = static_cast<VTermValue*>(value);
    switch (property) {
    case VTERM_PROP_ALTSCREEN: terminal->alternateScreen = v->boolean; break;
    case VTERM_PROP_CURSORVISIBLE: terminal->cursorVisible = v->boolean; break;
    case VTERM_PROP_CURSORSHAPE: terminal->cursorShape = v->number; break;
    case VTERM_PROP_MOUSE: terminal->mouseTracking = v->number != VTERM_PROP_MOUSE_NONE; break;
    default: break;
    }
    return 1;
}

void PtyTerminal::ReleaseAnswers()
{
    holdingAnswers = false;
    // Send does not read from the program, so no new answer can be added between sending and
    // clearing.
    Send(heldAnswers);
    heldAnswers.clear();
}

void PtyTerminal::Send(std::string_view bytes)
{
    while (!bytes.empty() && master >= 0) {
        ssize_t n = write(master, bytes.data(), bytes.size());
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd out{master, POLLOUT, 0};
            poll(&out, 1, 100);
            continue;
        }
        if (n <= 0) return;
        // A write may take only part: if 4 of 10 bytes go out, the next round sends the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Waits up to the given time for the first bytes, then takes all that is there without waiting
// again.
void PtyTerminal::ReadMaster(int milliseconds)
{
    pollfd in{master, POLLIN, 0};
    if (poll(&in, 1, milliseconds) <= 0) return;
    char buffer[8192];
    for (;;) {
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
        // May call OnOutput, and through it Send, before it returns: queries are answered while
        // the output is still being read.
        vterm_input_write(vt, buffer, static_cast<std::size_t>(n));
    }
    vterm_screen_flush_damage(screen);
}

void PtyTerminal::Pump(int milliseconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // Slices of 1 to 20 ms. The lower bound matters at the end: with less than a millisecond
        // left the count is 0, and a negative one would make poll wait without limit.
        ReadMaster(static_cast<int>(std::max<long>(1, std::min<long>(left.count(), 20))));
    }
}

bool PtyTerminal::WaitUntil(const std::function<bool()>& condition, int timeoutMilliseconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    for (;;) {
        // Tested before the deadline, so a timeout of 0 still checks once and the last read is
        // still judged.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        ReadMaster(20);
        if (!exited && pid > 0) {
            int status;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                exitStatus = status;
                // Picks up what the program wrote just before it ended, so the next check sees
                // both the exit and the final output.
                ReadMaster(50);
            }
        }
    }
}

bool PtyTerminal::WaitForText(std::string_view utf8, int timeoutMilliseconds)
{
    // Rows are joined with '\n', so text that wraps onto the next row is not found.
    return WaitUntil([&] { return ScreenText().find(utf8) != std::string::npos; }, timeoutMilliseconds);
}

namespace {

// Whether the process sleeps in a write: its output may still be on its way to
// the master side. /proc/PID/syscall names the system call it is blocked in.
bool BlockedInWrite(const std::filesystem::path& process)
{
#if defined(__x86_64__)
    constexpr long Write = 1, Writev = 20;
#elif defined(__aarch64__)
    constexpr long Write = 64, Writev = 66;
#else
    constexpr long Write = -1, Writev = -1;
#endif
    std::ifstream file(process / "syscall");
    long call = -1;
    // For a running process the file holds a word instead of a number; the extraction fails and
    // the result is false, as it is when the file cannot be read.
    return (file >> call) && (call == Write || call == Writev);
}

} // namespace

bool PtyTerminal::SessionWaitsForInput() const
{
    // forkpty made the program a session leader: its session id is its pid.
    bool any = false;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream file(entry.path() / "stat");
        std::string stat;
        if (!std::getline(file, stat)) continue;
        std::size_t end = stat.rfind(')'); // the command name may hold blanks
        if (end == std::string::npos) continue;
        // For "12 (my (x) y) S 1 12 12" the last ')' is the one after y, and skipping it and the
        // blank leaves "S 1 12 12".
        std::istringstream fields(stat.substr(end + 2));
        char state = 0;
        long parent = 0, group = 0, session = 0;
        fields >> state >> parent >> group >> session;
        if (session != pid) continue;
        // One busy process is enough to say no; stopped and zombie processes count as busy as
        // well.
        if (state != 'S' || BlockedInWrite(entry.path())) return false;
        any = true;
    }
    // False when no process of the session was found, so a program that is gone does not pass for
    // an idle one.
    return any;
}

bool PtyTerminal::WaitUntilIdle(int timeoutMilliseconds)
{
    // Twice in a row, one read of the master apart: what the program wrote just
    // before it went to sleep may take a moment to reach the master side.
    int quietChecks = 0;
    return WaitUntil(
        [&] {
            pollfd in{master, POLLIN, 0};
            bool quiet = poll(&in, 1, 0) == 0 && SessionWaitsForInput();
            // Quiet, busy, quiet, quiet succeeds only at the fourth check.
            quietChecks = quiet ? quietChecks + 1 : 0;
            return quietChecks >= 2;
        },
        timeoutMilliseconds);
}

char32_t PtyTerminal::GlyphAt(int row, int column) const
{
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, {row, column}, &cell);
    // A cell never written to holds 0 and reads as a blank. Only the first code point is returned,
    // without combining characters.
    return cell.chars[0] ? cell.chars[0] : U' ';
}

std::string PtyTerminal::RowText(int row) const { return RowText(row, 0, columns); }

std::string PtyTerminal::RowText(int row, int column, int count) const
{
    std::string text;
    // Clipped at the right edge: with 80 columns, column 75 and count 10 give cells 75 to 79.
    for (int x = column; x < std::min(columns, column + count); ++x) AppendUtf8(text, GlyphAt(row, x));
    return text;
}

std::string PtyTerminal::ScreenText() const
{
    std::string text;
    for (int row = 0; row < rows; ++row) text += RowText(row) + '\n';
    return text;
}

PtyColour PtyTerminal::ForegroundAt(int row, int column) const
{
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, {row, column}, &cell);
    return ColourOf(cell.fg, true);
}

PtyColour PtyTerminal::BackgroundAt(int row, int column) const
{
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, {row, column}, &cell);
    return ColourOf(cell.bg, false);
}

PtyCursor PtyTerminal::Cursor() const
{
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &position);
    PtyCursorShape shape = cursorShape == VTERM_PROP_CURSORSHAPE_UNDERLINE ? PtyCursorShape::Underline
                           : cursorShape == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? PtyCursorShape::Bar
                                                                            : PtyCursorShape::Block;
    return {position.row, position.col, cursorVisible, shape};
}

// libvterm encodes keys synchronously through OnOutput, so the bytes are complete when the action
// returns.
std::string PtyTerminal::Typed(const std::function<void()>& action)
{
    capturing = true;
    captured.clear();
    action();
    capturing = false;
    return captured;
}

bool PtyTerminal::BracketedPaste()
{
    // libvterm emits the paste markers only while the mode is on, so any output at all means yes.
    return !Typed([&] {
                vterm_keyboard_start_paste(vt);
                vterm_keyboard_end_paste(vt);
            }).empty();
}

bool PtyTerminal::ApplicationCursorKeys()
{
    return Typed([&] { vterm_keyboard_key(vt, VTERM_KEY_UP, VTERM_MOD_NONE); }) == "\x1bOA";
}

bool PtyTerminal::ApplicationKeypad()
{
    return Typed([&] { vterm_keyboard_key(vt, VTERM_KEY_KP_0, VTERM_MOD_NONE); }) == "\x1bOp";
}

// On Linux, asking the master gives the foreground group of the slave side.
pid_t PtyTerminal::ForegroundProcessGroup() const { return tcgetpgrp(master); }

void PtyTerminal::HangUp()
{
    close(master);
    // Send stops at a negative descriptor and poll ignores it, so WaitForExit can still be used
    // after a hang-up.
    master = -1;
}

void PtyTerminal::Resize(int newColumns, int newRows)
{
    columns = newColumns;
    rows = newRows;
    // The emulator and the kernel each hold a size of their own; if only one changed, the program
    // would draw for a different grid than the one read back.
    vterm_set_size(vt, rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master, TIOCSWINSZ, &size); // the kernel sends SIGWINCH to the program
}

termios PtyTerminal::Modes() const
{
    termios modes{};
    tcgetattr(master, &modes);
    return modes;
}

int PtyTerminal::WaitForExit(int timeoutMilliseconds)
{
    if (!WaitUntil([&] { return exited; }, timeoutMilliseconds)) return -1;
    // The raw status from waitpid, to be taken apart with WIFEXITED and the like: exit code 1
    // arrives as 256.
    return exitStatus;
}

bool ProcessStopped(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state letter follows the command name, as in "12 (sh) T 1". If the process is gone the
    // line stays empty and the answer is false.
    return line.find(") T ") != std::string::npos;
}
