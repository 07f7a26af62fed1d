// A small program on the terminal face for the end-to-end tests: it draws all
// 256 characters and all 256 attributes through the text screen, shows each key
// it reads (word, flag bits, pasted text) and changes the cursor on request.
// Keys: q quits, b block cursor, n underline cursor, h hides it, u gives the
// start-up shape back, m moves it, r shows the user screen until the next key.
// With --job it runs as a shell runs a job: in its own process group, in the
// foreground of the terminal, so that it can be stopped.
#include "console/keyboard.h"
#include "console/text_screen.h"
#include "platform/bios.h"
#include "platform/host.h"
#include "platform/paste.h"
#include "platform/terminal/terminal_face.h"

#include <cstdio>
#include <string>
#include <csignal>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::string Hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

void DrawTables()
{
    WriteText(0, 0, 0x07, "PROBE PID " + std::to_string(getpid()));
    for (int code = 0; code < 256; ++code) {
        FillCells(code % 64, 1 + code / 64, 0x07, static_cast<std::uint8_t>(code), 1);
        FillCells(code % 64, 5 + code / 64, static_cast<std::uint8_t>(code), 'X', 1);
    }
}

void ShowKey(std::uint16_t key, int count)
{
    std::uint8_t flags = PeekBiosByte(BiosKeyboardFlags) & 0x0F;
    ClearToRowEnd(0, 10, 0x07);
    WriteText(0, 10, 0x07, "KEY " + Hex(key, 4) + " FLAGS " + Hex(flags, 2) + " N " + std::to_string(count));
    ClearToRowEnd(0, 13, 0x07);
    WriteText(0, 13, 0x07, "SIZE " + std::to_string(ScreenColumns()) + "x" + std::to_string(ScreenRows()));
    if (key == PasteKeyWord) {
        ClearToRowEnd(0, 11, 0x07);
        WriteText(0, 11, 0x07, "PASTE [" + TakePastedText() + "]");
    }
}

// Runs the rest of the program in a child process group in the terminal's
// foreground; the parent waits for it and ends with its exit status.
void RunAsJob()
{
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        while (tcgetpgrp(STDIN_FILENO) != getpgrp()) usleep(1000);
        return;
    }
    setpgid(child, child);
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDIN_FILENO, child);
    int status = 0;
    waitpid(child, &status, 0);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--job") RunAsJob();
    SizeBiosScreenFromTerminal();
    InitScreen();
    SaveUserScreen();
    DrawTables();
    WriteText(0, 10, 0x07, "READY");
    SetCursorPos(3, 12);
    SetCursorShape(0, 7);
    FlushScreen();
    for (int count = 1;; ++count) {
        std::uint16_t key = ReadKey();
        ShowKey(key, count);
        switch (CharacterOf(key)) {
        case 'b': SetCursorShape(0, 7); break;
        case 'n': SetCursorShape(12, 13); break;
        case 'h': HideCursor(); break;
        case 'u': SetCursorShape(startupCursorStart, startupCursorEnd); break;
        case 'm': SetCursorPos(10, 15); break;
        case 'r':
            RestoreUserScreen();
            ReadKey();
            SaveUserScreen();
            break;
        default: break;
        }
        if (CharacterOf(key) == 'q') break;
        FlushScreen();
    }
    RestoreUserScreen();
    SetCursorShape(startupCursorStart, startupCursorEnd);
    return 0;
}
