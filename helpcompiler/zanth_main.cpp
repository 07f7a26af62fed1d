// ZANTH, the help compiler: zanth infile.hlp outfile.dat
#include "helpcompiler/help_compiler.h"

#include <cstdio>

// Takes exactly two file names, runs the compile and returns its error code as the exit code. The
// line-feed warning goes to standard error and leaves that code unchanged; a wrong argument count
// returns 1.
int main(int argc, char** argv)
{
    std::printf("ZANTH help compiler for the MIRO editor\n\n");
    if (argc != 3) {
        std::printf("Usage:\n\tZANTH infile.hlp outfile.dat\n");
        return 1;
    }
    zanth::CompileOutcome outcome = zanth::CompileHelp(argv[1], argv[2]);
    if (outcome.onlyLineFeeds) {
        std::fprintf(stderr, "ZANTH warning: %s has LF line ends but no CR, so it is read as one line\n", argv[1]);
    }
    if (outcome.error) {
        std::printf("Error %u (%s): %s\n", unsigned(outcome.error), zanth::CompileErrorMessage(outcome.error),
                    outcome.fileName);
    }
    return outcome.error;
}
