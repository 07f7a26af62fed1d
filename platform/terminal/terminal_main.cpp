// Program entry on the host: hands the process arguments to the emulated DOS,
// sizes the emulated screen from the controlling terminal and runs the editor.
// The terminal itself is taken over when the editor first shows video memory or
// waits for a key, so the option echo comes first even without a terminal.
#include "platform/host.h"
#include "platform/terminal/terminal_face.h"
#include "shell/startup.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    DosSetParameters(std::vector<std::string>(argv + 1, argv + argc));
    SizeBiosScreenFromTerminal();
    return MiroMain();
}
