// A real terminal emulator for end-to-end tests: runs a program in a pseudo
// terminal of a given size (TERM=xterm-256color), feeds everything it writes to
// libvterm and lets a test type bytes and read the screen back as a user sees
// it: glyphs, colours, cursor, alternate screen, terminal modes. The terminal's
// answers to queries go back to the program, as a real terminal's would.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <vector>

struct VTerm;
struct VTermScreen;

// A colour as the terminal holds it: one of the 256 indexed colours, a 24-bit
// colour, or the terminal's default.
struct PtyColour {
    enum Kind { Default, Indexed, Rgb } kind = Default;
    int index = 0;          // Indexed
    std::uint32_t rgb = 0;  // Rgb: 0xRRGGBB
    bool operator==(const PtyColour&) const = default;
};

enum class PtyCursorShape { Block, Underline, Bar };

struct PtyCursor {
    int row = 0, column = 0; // 0-based
    bool visible = true;
    PtyCursorShape shape = PtyCursorShape::Block;
};

class PtyTerminal {
public:
    PtyTerminal(int columns, int rows);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // Starts argv[0] (a path) with the arguments; environment entries NAME=value
    // are added to the test's own environment (COLORTERM is removed unless given;
    // the locale is C: LANG=C, LC_ALL and LC_CTYPE removed, unless given).
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
    pid_t Pid() const { return pid; }

    void Send(std::string_view bytes);
    // A terminal slow to answer: while held, its answers to the program's
    // queries are kept back; releasing sends what was kept, in order.
    void HoldAnswers() { holdingAnswers = true; }
    void ReleaseAnswers();
    // Reads what the program writes for this long.
    void Pump(int milliseconds);
    // Pumps until the condition holds or the time is up; returns the condition.
    bool WaitUntil(const std::function<bool()>& condition, int timeoutMilliseconds = 5000);
    bool WaitForText(std::string_view utf8, int timeoutMilliseconds = 5000);
    // Waits until the program waits for input: all it wrote has been read and
    // every process of its session sleeps, none of them in a write. Keys sent after this are not taken
    // for keys typed ahead of what is on the screen.
    bool WaitUntilIdle(int timeoutMilliseconds = 5000);

    std::string ScreenText() const;     // all rows, UTF-8, each ended by '\n'
    std::string RowText(int row) const; // UTF-8, trailing blanks kept
    // The cells from the column on, at most count of them, as UTF-8.
    std::string RowText(int row, int column, int count) const;
    char32_t GlyphAt(int row, int column) const;
    PtyColour ForegroundAt(int row, int column) const;
    PtyColour BackgroundAt(int row, int column) const;
    PtyCursor Cursor() const;
    bool AlternateScreen() const { return alternateScreen; }
    // Whether the program left mouse tracking on (any of the tracking modes).
    bool MouseTracking() const { return mouseTracking; }
    // Closes the terminal, as when its window is closed: the program gets a
    // hang-up and whatever it writes is lost.
    void HangUp();
    // A new window size, as when the user resizes the terminal window.
    void Resize(int columns, int rows);
    // Bracketed paste mode as the program left it.
    bool BracketedPaste();
    // Keypad transmit mode as the program left it: the cursor keys and the
    // keypad send their application sequences (SS3 A, SS3 p) instead of the
    // normal ones (CSI A, the digit).
    bool ApplicationCursorKeys();
    bool ApplicationKeypad();
    // The process group the terminal sends its job control signals to.
    pid_t ForegroundProcessGroup() const;
    // The line discipline settings of the terminal (raw or cooked).
    termios Modes() const;
    // Everything the program wrote so far.
    const std::string& Output() const { return output; }

    // Waits for the program to end; its wait status, or -1 on timeout.
    int WaitForExit(int timeoutMilliseconds = 5000);

private:
    static void OnOutput(const char* bytes, std::size_t length, void* self);
    static int OnTermProp(int property, void* value, void* self);
    void ReadMaster(int milliseconds);
    // What the terminal would send for what the action types, kept from the program.
    std::string Typed(const std::function<void()>& action);
    bool SessionWaitsForInput() const;

    int columns, rows;
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    int master = -1;
    pid_t pid = -1;
    bool exited = false;
    int exitStatus = 0;
    bool alternateScreen = false, cursorVisible = true;
    int cursorShape = 1; // VTERM_PROP_CURSORSHAPE_*
    bool mouseTracking = false;
    bool capturing = false;
    std::string captured; // terminal output kept from the program while capturing
    bool holdingAnswers = false;
    std::string heldAnswers;
    std::string output;
};

// Whether the process is stopped (by SIGTSTP, SIGSTOP ...).
bool ProcessStopped(pid_t pid);
