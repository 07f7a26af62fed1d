// The terminal reports the mouse only while the program's own screen shows:
// the exact mode strings at start, and the modes given back on every way out
// and around the shell screen and a stop.
#include "tests/e2e/pty_terminal.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Reporting searches for these strings byte for byte, so the modes must go out in this order, and
// be reset in the reverse one, to be found.
constexpr std::string_view On = "\x1b[?1002h\x1b[?1006h", Off = "\x1b[?1006l\x1b[?1002l";

struct Probe {
    PtyTerminal terminal{80, 25};

    explicit Probe(std::string options = "")
    {
        // The sleep keeps the terminal open once the program has ended, so that its last output
        // and the EXIT line can still be read.
        EXPECT_TRUE(terminal.Start(
            {"/bin/sh", "-c",
             "printf 'SHELL\\r\\n'; " TERMINAL_PROBE " " + options + "; echo \"EXIT $?\"; exec sleep 20"}));
        EXPECT_TRUE(terminal.WaitForText("READY")) << terminal.ScreenText();
    }

    // Reads the number after "PID " in the top row, so it needs the program's own screen to be
    // showing.
    pid_t Pid()
    {
        std::string row = terminal.RowText(0);
        return static_cast<pid_t>(std::stol(row.substr(row.find("PID ") + 4)));
    }

    // Mouse tracking as the terminal has it, and the last mode string sent.
    bool Reporting()
    {
        const std::string& out = terminal.Output();
        // The later of the two strings counts: On, Off, On means reporting, and with neither sent
        // it is off. Comparing with the terminal's own state catches a mode switched by some other
        // sequence.
        std::size_t on = out.rfind(On), off = out.rfind(Off);
        bool lastOn = on != std::string::npos && (off == std::string::npos || on > off);
        EXPECT_EQ(lastOn, terminal.MouseTracking());
        return lastOn;
    }
};

} // namespace

TEST(MouseModes, OnWithTheProgramsScreenOffOnEveryWayOut)
{
    struct Way {
        const char* what;
        int signal; // 0: the program quits
        const char* exit;
    };
    // The shell reports death by a signal as 128 plus its number: SIGTERM is 15, hence 143.
    const Way ways[] = {
        {"normal exit", 0, "EXIT 0"},   {"SIGTERM", SIGTERM, "EXIT 143"}, {"SIGINT", SIGINT, "EXIT 130"},
        {"crash", SIGSEGV, "EXIT 139"}, {"abort", SIGABRT, "EXIT 134"},
    };
    for (const Way& way : ways) {
        Probe probe;
        EXPECT_TRUE(probe.terminal.AlternateScreen()) << way.what;
        EXPECT_NE(probe.terminal.Output().find(On), std::string::npos) << way.what;
        EXPECT_TRUE(probe.Reporting()) << way.what;
        if (way.signal) kill(probe.Pid(), way.signal);
        else probe.terminal.Send("q");
        // The shell prints this line after the program has ended, so whatever the program sent on
        // its way out comes before it.
        ASSERT_TRUE(probe.terminal.WaitForText(way.exit)) << way.what << "\n" << probe.terminal.ScreenText();
        EXPECT_FALSE(probe.Reporting()) << way.what;
        EXPECT_FALSE(probe.terminal.MouseTracking()) << way.what;
    }
}

TEST(MouseModes, OffWhileTheShellScreenShows)
{
    Probe probe;
    probe.terminal.Send("r");
    ASSERT_TRUE(probe.terminal.WaitUntil([&] { return !probe.terminal.AlternateScreen(); }));
    EXPECT_FALSE(probe.Reporting());
    probe.terminal.Send("x");
    ASSERT_TRUE(probe.terminal.WaitUntil([&] { return probe.terminal.AlternateScreen(); }));
    EXPECT_TRUE(probe.Reporting());
}

TEST(MouseModes, OffWhileStopped)
{
    Probe probe("--job");
    // Read before the stop, which takes the row with the number off the screen.
    pid_t pid = probe.Pid();
    kill(pid, SIGTSTP);
    // The process can be stopped before its last output has been read here, so both conditions are
    // awaited.
    ASSERT_TRUE(probe.terminal.WaitUntil([&] { return ProcessStopped(pid) && !probe.terminal.AlternateScreen(); }));
    EXPECT_FALSE(probe.Reporting());
    kill(pid, SIGCONT);
    ASSERT_TRUE(probe.terminal.WaitUntil([&] { return probe.terminal.AlternateScreen(); }));
    // A wait of its own, since the mouse modes may arrive after the screen switch.
    ASSERT_TRUE(probe.terminal.WaitUntil([&] { return probe.terminal.MouseTracking(); }));
    EXPECT_TRUE(probe.Reporting());
}

TEST(MouseModes, ReportsAndFocusEventsTypeNothing)
{
    Probe probe;
    // The last report is cut after its second number; the next Send completes it and adds the one
    // real key.
    probe.terminal.Send("\x1b[<0;5;5M\x1b[<32;6;5M\x1b[<0;6;5m\x1b[<64;1;1M\x1b[I\x1b[O\x1b[<0;5");
    probe.terminal.Send(";5Ma");
    ASSERT_TRUE(probe.terminal.WaitForText("N 1 ")) << probe.terminal.ScreenText();
    // 61h is the ASCII code of "a", so the key recorded is the typed one and no byte of a report.
    EXPECT_EQ(probe.terminal.RowText(10).substr(0, 17), "KEY 1E61 FLAGS 00");
}
