// Program entry on the host: hands the process arguments to the emulated DOS,
// sizes the emulated screen from the controlling terminal and runs the editor.
#include "platform/bios.h"
#include "platform/host.h"
#include "shell/startup.h"

#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace {

void SizeScreenFromTerminal()
{
    int columns = 80, rows = 25;
    int tty = open("/dev/tty", O_RDONLY | O_CLOEXEC);
    winsize size {};
    if (tty >= 0 && ioctl(tty, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        columns = size.ws_col;
        rows = size.ws_row;
    }
    if (tty >= 0) close(tty);
    BiosSetScreenSize(columns, rows);
    BiosSetCursorShape(6, 7);
}

} // namespace

int main(int argc, char** argv)
{
    DosSetParameters(std::vector<std::string>(argv + 1, argv + argc));
    SizeScreenFromTerminal();
    return MiroMain();
}
