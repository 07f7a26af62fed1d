// The terminal face seen through a real terminal emulator: what the probe draws
// through the text screen, the keys it reads, and what is left of the terminal
// after it ends.
#include "platform/cp437.h"
#include "tests/e2e/pty_terminal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

namespace {

constexpr int Columns = 80, Rows = 25;

// Turns a PC colour number into the terminal's: in the PC's, bit 0 is blue and bit 2 red, and in
// the ANSI order they change places, while green (2) and brightness (8) stay. PC 6 gives 3, and PC
// 14 gives 8 + 2 + 1 = 11.
int AnsiIndex(int pc) { return (pc & 8) | (pc & 1) << 2 | (pc & 2) | (pc & 4) >> 2; }

// The probe behind a shell line, so the terminal's normal screen holds text
// that must come back: "SHELL TEXT" on row 0, the cursor at row 1, column 0.
struct ProbeRun {
    PtyTerminal terminal{Columns, Rows};

    explicit ProbeRun(std::vector<std::string> environment = {}, std::string options = "")
    {
        // The echo puts the probe's exit status on the screen. The sleep keeps the shell alive, so
        // that the terminal can still be examined once the probe has ended.
        EXPECT_TRUE(terminal.Start({"/bin/sh", "-c",
                                    "printf 'SHELL TEXT\\r\\n'; " TERMINAL_PROBE " " + options +
                                        "; echo \"EXIT $?\"; exec sleep 20"},
                                   environment));
        EXPECT_TRUE(terminal.WaitForText("READY")) << terminal.ScreenText();
    }

    // Reads the number that the probe draws on row 0, so it works only while the probe's screen is
    // showing. With --job it is the child's number, since the fork comes before the drawing.
    pid_t ProbePid()
    {
        std::string row = terminal.RowText(0);
        return static_cast<pid_t>(std::stol(row.substr(row.find("PID ") + 4)));
    }

    // count is the number of keys the probe has read since it started, not the length of bytes.
    // The blank after it keeps "N 1 " from matching "N 10 ". The probe acts on the key before it
    // flushes the row.
    void Type(std::string_view bytes, int count)
    {
        terminal.Send(bytes);
        ASSERT_TRUE(terminal.WaitForText("N " + std::to_string(count) + " ")) << terminal.ScreenText();
    }

    // "KEY 7300 FLAGS 04" is 17 characters long; the cut drops the running count behind it.
    std::string KeyRow() { return terminal.RowText(10).substr(0, 17); }
};

// Looks at the state once, without waiting, so call it only after the "EXIT" text has appeared.
void ExpectTerminalGivenBack(PtyTerminal& terminal)
{
    EXPECT_FALSE(terminal.AlternateScreen());
    EXPECT_EQ(terminal.RowText(0).substr(0, 10), "SHELL TEXT");
    termios modes = terminal.Modes();
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
    EXPECT_TRUE(modes.c_lflag & ISIG);
    EXPECT_TRUE(modes.c_iflag & ICRNL);
    EXPECT_TRUE(terminal.Cursor().visible);
    EXPECT_FALSE(terminal.BracketedPaste());
    EXPECT_FALSE(terminal.ApplicationCursorKeys());
    EXPECT_FALSE(terminal.ApplicationKeypad());
}

} // namespace

TEST(TerminalFace, ShowsAll256CharactersAsTheirGlyphs)
{
    ProbeRun probe;
    EXPECT_TRUE(probe.terminal.AlternateScreen());
    // The probe's table has 64 codes to a row from row 1 on: code 65 stands at row 2, column 1.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(probe.terminal.GlyphAt(1 + code / 64, code % 64), Cp437ToUnicode(static_cast<std::uint8_t>(code)))
            << "code " << code;
}

TEST(TerminalFace, ShowsAll256AttributesInThePcPalette)
{
    ProbeRun probe;
    for (int attribute = 0; attribute < 256; ++attribute) {
        // The attribute table starts at row 5: attribute 0x6E (110) is at row 6, column 46, with
        // foreground 14 shown as 11 and background 6 shown as 3.
        int row = 5 + attribute / 64, column = attribute % 64;
        EXPECT_EQ(probe.terminal.ForegroundAt(row, column),
                  (PtyColour{PtyColour::Indexed, AnsiIndex(attribute & 15), 0}))
            << "attribute " << attribute;
        // The whole high half counts as background, so bit 7 must give a bright background and not
        // blinking text.
        EXPECT_EQ(probe.terminal.BackgroundAt(row, column),
                  (PtyColour{PtyColour::Indexed, AnsiIndex(attribute >> 4), 0}))
            << "attribute " << attribute;
    }
}

TEST(TerminalFace, TrueColourGivesTheVgaPalette)
{
    ProbeRun probe({"COLORTERM=truecolor"});
    auto rgb = [](std::uint32_t value) { return PtyColour{PtyColour::Rgb, 0, value}; };
    // 0x6E is colour 14 on colour 6, and 0x91 has background 9. Colour 6 is the VGA brown AA5500,
    // not a dark yellow with equal red and green.
    EXPECT_EQ(probe.terminal.ForegroundAt(5 + 0x6E / 64, 0x6E % 64), rgb(0xFFFF55));
    EXPECT_EQ(probe.terminal.BackgroundAt(5 + 0x6E / 64, 0x6E % 64), rgb(0xAA5500));
    EXPECT_EQ(probe.terminal.BackgroundAt(5 + 0x91 / 64, 0x91 % 64), rgb(0x5555FF));
}

TEST(TerminalFace, CursorPositionAndShape)
{
    ProbeRun probe;
    // READY on the screen doesn't prove that the cursor has been placed yet, so its row is polled.
    // The probe passes column 3 before row 12.
    EXPECT_TRUE(probe.terminal.WaitUntil([&] { return probe.terminal.Cursor().row == 12; }));
    PtyCursor cursor = probe.terminal.Cursor();
    EXPECT_EQ(cursor.row, 12);
    EXPECT_EQ(cursor.column, 3);
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.shape, PtyCursorShape::Block);
    probe.Type("n", 1);
    EXPECT_TRUE(probe.terminal.WaitUntil([&] { return probe.terminal.Cursor().shape == PtyCursorShape::Underline; }));
    probe.Type("h", 2);
    EXPECT_TRUE(probe.terminal.WaitUntil([&] { return !probe.terminal.Cursor().visible; }));
    probe.Type("m", 3);
    // The move was made while the cursor was hidden; the shape set by b must show it again, and at
    // the new place.
    probe.Type("b", 4);
    EXPECT_TRUE(probe.terminal.WaitUntil([&] { return probe.terminal.Cursor().visible && probe.terminal.Cursor().row == 15; }));
    cursor = probe.terminal.Cursor();
    EXPECT_EQ(cursor.row, 15);
    EXPECT_EQ(cursor.column, 10);
    EXPECT_EQ(cursor.shape, PtyCursorShape::Block);
}

TEST(TerminalFace, KeysArriveAsBiosWords)
{
    ProbeRun probe;
    struct Case { std::string bytes; const char* shown; };
    // A key word has the scan code in its high byte and the character in its low byte; the flags
    // are 02 for Shift, 04 for Ctrl and 08 for Alt. In "\x1b[1;5D" the modifier 5 is 1 + 4, Ctrl.
    // Ctrl+C, Ctrl+Z and Ctrl+S must arrive as keys, not act as signals or flow control.
    const std::vector<Case> cases = {
        {"\x1b[1;5D", "KEY 7300 FLAGS 04"}, {"\x13", "KEY 1F13 FLAGS 04"},   {"\x03", "KEY 2E03 FLAGS 04"},
        {"\x1a", "KEY 2C1A FLAGS 04"},     {"\x1b[1;2H", "KEY 4737 FLAGS 02"}, {"\xc3\xa9", "KEY 0082 FLAGS 00"},
        {"\x1b[27;6;83~", "KEY 1F13 FLAGS 06"}, {"\x1b[15;3~", "KEY 6C00 FLAGS 08"}, {"\x1b", "KEY 011B FLAGS 00"},
        {"\x1bOB", "KEY 5000 FLAGS 00"},
    };
    int count = 0;
    for (const Case& c : cases) {
        // Waiting for each key before sending the next keeps the lone Esc from running together
        // with the sequence after it.
        probe.Type(c.bytes, ++count);
        EXPECT_EQ(probe.KeyRow(), c.shown) << "bytes " << c.bytes.substr(1);
    }
    // The whole bracketed paste counts as one key. Its CR and LF both survive and are drawn as
    // their glyphs, ♪ and ◙.
    probe.Type("\x1b[200~ab\r\ncd\x1b[201~", ++count);
    EXPECT_EQ(probe.KeyRow(), "KEY FF00 FLAGS 00");
    // 18 counts UTF-8 bytes, not cells: the two glyphs take three bytes each and the other twelve
    // characters one each.
    EXPECT_EQ(probe.terminal.RowText(11).substr(0, 18), "PASTE [ab♪◙cd]");
}

TEST(TerminalFace, NormalExitGivesTheTerminalBack)
{
    ProbeRun probe;
    probe.terminal.Send("q");
    ASSERT_TRUE(probe.terminal.WaitForText("EXIT 0")) << probe.terminal.ScreenText();
    ExpectTerminalGivenBack(probe.terminal);
    // The shell's cursor came back where it stood, and the next line followed.
    EXPECT_EQ(probe.terminal.RowText(1).substr(0, 6), "EXIT 0");
}

TEST(TerminalFace, UserScreenShowsTheShellScreen)
{
    ProbeRun probe;
    // Send and not Type: the probe leaves its own screen before it flushes the row with the count,
    // so there would be nothing to wait for.
    probe.terminal.Send("r");
    ASSERT_TRUE(probe.terminal.WaitUntil([&] { return !probe.terminal.AlternateScreen(); }));
    EXPECT_EQ(probe.terminal.RowText(0).substr(0, 10), "SHELL TEXT");
    PtyCursor cursor = probe.terminal.Cursor();
    EXPECT_EQ(cursor.row, 1);
    EXPECT_EQ(cursor.column, 0);
    // This key only ends the user screen; the probe reads it in the inner ReadKey and doesn't
    // count it.
    probe.terminal.Send("x");
    EXPECT_TRUE(probe.terminal.WaitUntil([&] { return probe.terminal.AlternateScreen(); }));
    EXPECT_TRUE(probe.terminal.WaitUntil([&] { return probe.terminal.GlyphAt(1, 1) == U'☺'; }));
}

TEST(TerminalFace, TerminationSignalGivesTheTerminalBack)
{
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        ProbeRun probe;
        // The answered key proves that the probe is in its key loop before the signal is sent.
        probe.Type("n", 1);
        kill(probe.ProbePid(), signal);
        // The shell reports 128 plus the signal number, so SIGTERM (15) shows as "EXIT 143".
        ASSERT_TRUE(probe.terminal.WaitForText("EXIT " + std::to_string(128 + signal))) << probe.terminal.ScreenText();
        ExpectTerminalGivenBack(probe.terminal);
    }
}

TEST(TerminalFace, StopAndContinueRedrawsEverything)
{
    // SIGTSTP doesn't stop a process in an orphaned process group. With --job the parent waits in
    // another group, so the probe's own group isn't orphaned.
    ProbeRun probe({}, "--job");
    pid_t pid = probe.ProbePid();
    EXPECT_TRUE(probe.terminal.ApplicationCursorKeys());
    EXPECT_TRUE(probe.terminal.ApplicationKeypad());
    kill(pid, SIGTSTP);
    ASSERT_TRUE(probe.terminal.WaitUntil([&] { return ProcessStopped(pid) && !probe.terminal.AlternateScreen(); }));
    EXPECT_TRUE(probe.terminal.Modes().c_lflag & ICANON);
    EXPECT_FALSE(probe.terminal.ApplicationCursorKeys());
    EXPECT_FALSE(probe.terminal.ApplicationKeypad());
    kill(pid, SIGCONT);
    ASSERT_TRUE(probe.terminal.WaitUntil([&] { return probe.terminal.AlternateScreen(); }));
    // The alternate screen alone doesn't show that the probe has finished coming back; an answered
    // key does, and so the modes are checked after it.
    probe.Type("a", 1);
    EXPECT_FALSE(probe.terminal.Modes().c_lflag & ICANON);
    EXPECT_TRUE(probe.terminal.ApplicationCursorKeys());
    EXPECT_TRUE(probe.terminal.ApplicationKeypad());
    EXPECT_EQ(probe.terminal.GlyphAt(1, 1), U'☺');
    EXPECT_EQ(probe.KeyRow(), "KEY 1E61 FLAGS 00");
}

TEST(TerminalFace, ResizeReachesTheBiosAtTheNextWait)
{
    ProbeRun probe;
    probe.terminal.Resize(100, 30);
    // The waiting program is woken by a key word that no key gives.
    ASSERT_TRUE(probe.terminal.WaitForText("KEY FE00 FLAGS 00 N 1")) << probe.terminal.ScreenText();
    EXPECT_TRUE(probe.terminal.WaitForText("SIZE 100x30")) << probe.terminal.ScreenText();
    // A count of 2 here shows that the resize was reported as one key word only.
    probe.Type("a", 2);
}
