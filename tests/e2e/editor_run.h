// The real editor in a pseudo terminal, as a user runs it from a shell: the
// shell prints a marker line first (so the normal screen holds text that must
// come back), changes to a temporary directory holding the test's files, runs
// the editor on them and then reports its exit status as "EXIT n".
#pragma once

#include "tests/e2e/pty_terminal.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// Long enough for the sanitizer build on a busy machine; waits end as soon as
// the screen shows what they wait for.
constexpr int Patience = 15000;

constexpr std::string_view ShellMarker = "SHELL MARKER";

// What an xterm sends for the keys the tests press.
namespace keys {
constexpr std::string_view Up = "\x1b[A", Down = "\x1b[B", Right = "\x1b[C", Left = "\x1b[D";
constexpr std::string_view PageDown = "\x1b[6~", CtrlHome = "\x1b[1;5H", CtrlEnd = "\x1b[1;5F";
constexpr std::string_view ShiftDown = "\x1b[1;2B";
constexpr std::string_view F1 = "\x1bOP", F2 = "\x1bOQ", F6 = "\x1b[17~", AltF5 = "\x1b[15;3~";
constexpr std::string_view Esc = "\x1b", Enter = "\r", CtrlX = "\x18", CtrlV = "\x16", CtrlS = "\x13";
constexpr std::string_view PasteStart = "\x1b[200~", PasteEnd = "\x1b[201~";
} // namespace keys

// PC attribute colours as the terminal face sends them: indexed ANSI colours.
inline int AnsiIndex(int pc) { return (pc & 8) | (pc & 1) << 2 | (pc & 2) | (pc & 4) >> 2; }
inline PtyColour Indexed(int pc) { return {PtyColour::Indexed, AnsiIndex(pc), 0}; }

} // namespace e2e

// Failure messages name colours, not their bytes.
inline void PrintTo(const PtyColour& colour, std::ostream* out)
{
    if (colour.kind == PtyColour::Default) *out << "default";
    else if (colour.kind == PtyColour::Indexed) *out << "index " << colour.index;
    else *out << "rgb " << std::hex << colour.rgb << std::dec;
}

namespace e2e {

struct EditorRun {
    TempDir dir;
    PtyTerminal terminal;

    explicit EditorRun(int columns = 80, int rows = 25) : terminal(columns, rows) {}

    // Starts the editor on the named files of dir and waits for its first
    // screen: the status bar showing the title of the file loaded last, whose
    // window is the current one. With whenStopped, the shell runs the editor
    // as a job in the terminal's foreground; when the job stops, the shell runs
    // those commands and brings the editor back with fg.
    void Start(const std::vector<std::string>& files, const std::vector<std::string>& environment = {},
               std::string_view whenStopped = {})
    {
        std::string command = "printf '" + std::string(ShellMarker) + "\\r\\n'; cd '" + dir.Path("") + "' && " +
                              MIRO_PROGRAM;
        for (const std::string& file : files) command += " '" + file + "'";
        if (!whenStopped.empty()) command = "set -m; " + command + "; " + std::string(whenStopped) + "; fg";
        command += "; echo \"EXIT $?\"; exec sleep 60";
        ASSERT_TRUE(terminal.Start({"/bin/sh", "-c", command}, environment));
        ASSERT_TRUE(WaitForRow(0, " " + (files.empty() ? std::string() : files.back()))) << Screen();
    }

    std::string Screen() const { return "screen:\n" + terminal.ScreenText(); }
    std::string Row(int row) const { return terminal.RowText(row); }

    // Waits until the screen shows what the condition looks for and the editor
    // has written all it had to write: the status bar goes out first, so the
    // rows under it may still be on their way when it shows.
    bool WaitUntil(const std::function<bool()>& condition)
    {
        return terminal.WaitUntil(condition, Patience) && terminal.WaitUntilIdle(Patience);
    }
    // Waits until the row starts with the text.
    bool WaitForRow(int row, std::string_view text)
    {
        return WaitUntil([&] { return Row(row).starts_with(text); });
    }
    bool WaitForText(std::string_view text)
    {
        return WaitUntil([&] { return terminal.ScreenText().find(text) != std::string::npos; });
    }
    bool WaitForStatusEnd(std::string_view info)
    {
        return WaitUntil([&] { return Row(0).ends_with(info); });
    }

    // Sends the bytes once the editor waits for them, as a user reacting to the
    // screen would: the editor drops keys typed ahead of a question.
    void Send(std::string_view bytes)
    {
        EXPECT_TRUE(terminal.WaitUntilIdle(Patience)) << Screen();
        terminal.Send(bytes);
    }

    // Sends the keys and waits for the status bar to end with the info block.
    void Expect(std::string_view keys, std::string_view statusInfo)
    {
        Send(keys);
        EXPECT_TRUE(WaitForStatusEnd(statusInfo)) << "after keys " << Printable(keys) << "\n" << Screen();
    }

    // Ends the editor with Esc when no window is modified; the shell line after it.
    void QuitUnmodified()
    {
        Send(keys::Esc);
        EXPECT_TRUE(WaitForText("EXIT 0")) << Screen();
    }

    static std::string Printable(std::string_view bytes)
    {
        std::string shown;
        for (char c : bytes) shown += c == '\x1b' ? std::string("ESC") : std::string(1, c);
        return shown;
    }
};

} // namespace e2e
