// ZANTH, the help compiler: zanth infile.hlp outfile.dat
// The same program on the host and on DOS: everything it prints goes through
// the console services of zanth_files.h.
#include "helpcompiler/help_compiler.h"
#include "helpcompiler/zanth_files.h"

#include <array>
#include <string_view>

namespace {

std::string_view DecimalText(unsigned number, std::array<char, 10>& digits)
{
    std::size_t at = digits.size();
    do digits[--at] = static_cast<char>('0' + number % 10);
    while ((number /= 10) != 0);
    return {digits.data() + at, digits.size() - at};
}

// "Error 3 (Path not found): NAME", one line.
void ReportError(const zanth::CompileOutcome& outcome)
{
    std::array<char, 10> digits;
    zanth::WriteStandardOutput("Error ");
    zanth::WriteStandardOutput(DecimalText(outcome.error, digits));
    zanth::WriteStandardOutput(" (");
    zanth::WriteStandardOutput(zanth::CompileErrorMessage(outcome.error));
    zanth::WriteStandardOutput("): ");
    zanth::WriteStandardOutput(outcome.fileName);
    zanth::WriteStandardOutput("\n");
}

} // namespace

int main(int argc, char** argv)
{
    zanth::WriteStandardOutput("ZANTH help compiler for the MIRO editor\n\n");
    if (argc != 3) {
        zanth::WriteStandardOutput("Usage:\n\tZANTH infile.hlp outfile.dat\n");
        return 1;
    }
    zanth::CompileOutcome outcome = zanth::CompileHelp(argv[1], argv[2]);
    if (outcome.onlyLineFeeds) {
        zanth::WriteStandardError("ZANTH warning: ");
        zanth::WriteStandardError(argv[1]);
        zanth::WriteStandardError(" has LF line ends but no CR, so it is read as one line\n");
    }
    if (outcome.error) ReportError(outcome);
    return outcome.error;
}
