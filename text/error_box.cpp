/*
 * Turns an error code into a line of text and shows it as a notice in the status row colours.
 * ShowErrorBox assembles the line and gets the wording from ErrorMessageOf, which looks the code
 * up in a constant table. Codes outside the table still produce a message, so a caller need not
 * check the code first.
 */
#include "text/error_box.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "dialogs/status_message.h"
#include "platform/dos_error_codes.h"
#include "text/short_string.h"
#include "text/string_utils.h"

#include <algorithm>
#include <iterator>

namespace {

// One row of the table; the text is a view of a string literal, so it can be returned without
// copying.
struct ErrorMessage {
    std::int16_t code;
    std::string_view message;
};

// DOS error codes, then the run-time error codes of the program; sorted by code.
constexpr ErrorMessage ErrorMessages[] = {
    {InvalidFunctionError, "Invalid function number"},
    {FileNotFoundError, "File not found"},
    {PathNotFoundError, "Path not found"},
    {TooManyOpenFilesError, "Too many open files"},
    {AccessDeniedError, "File access denied"},
    {InvalidHandleError, "Invalid file handle"},
    {InvalidAccessCodeError, "Invalid file access code"},
    {InvalidDriveError, "Invalid drive number"},
    {RemoveCurrentDirectoryError, "Cannot remove current directory"},
    {RenameAcrossDrivesError, "Cannot rename across drives"},
    {NoMoreFilesError, "No more files"},
    {DiskReadError, "Disk read error"},
    {DiskWriteError, "Disk write error"},
    {FileNotAssignedError, "File not assigned"},
    {FileNotOpenError, "File not open"},
    {FileNotOpenForInputError, "File not open for input"},
    {FileNotOpenForOutputError, "File not open for output"},
    {InvalidNumericFormatError, "Invalid numeric format"},
    {NameTooLongError, "File name too long"},
    {WriteProtectedError, "Disk is write-protected"},
    {BadRequestLengthError, "Bad drive request struct length"},
    {DriveNotReadyError, "Drive not ready"},
    {CrcError, "CRC error in data"},
    {SeekError, "Disk seek error"},
    {UnknownMediaError, "Unknown media type"},
    {SectorNotFoundError, "Sector Not Found"},
    {OutOfPaperError, "Printer out of paper"},
    {DeviceWriteFaultError, "Device write fault"},
    {DeviceReadFaultError, "Device read fault"},
    {HardwareFailureError, "Hardware failure"},
    {200, "Division by zero"},
    {201, "Range check error"},
    {202, "Stack overflow error"},
    {HeapOverflowError, "Heap overflow error"},
    {204, "Invalid pointer operation"},
    {205, "Floating point overflow"},
    {206, "Floating point underflow"},
    {207, "Invalid floating point operation"},
    {208, "Overlay manager not installed"},
    {209, "Overlay file read error"},
    {210, "Object not initialized"},
    {211, "Call to abstract method"},
    {212, "Stream registration error"},
    {213, "Collection index out of range"},
    {214, "Collection overflow error"},
    {215, "Arithmetic overflow error"},
    {216, "General Protection fault"},
};

// Stops the build when a new row is out of order. Two rows with the same code would still pass,
// since neither is less than the other.
static_assert(std::is_sorted(std::begin(ErrorMessages), std::end(ErrorMessages),
                             [](const ErrorMessage& a, const ErrorMessage& b) { return a.code < b.code; }));

} // namespace

// Scans from the start and returns the first match, so the result does not depend on the sort
// order. A code between or beyond the rows, such as 217, gets the fallback text.
std::string_view ErrorMessageOf(std::int16_t code)
{
    for (const ErrorMessage& entry : ErrorMessages)
        if (entry.code == code) return entry.message;
    return "Unknown error code";
}

void ShowErrorBox(Editor& editor, std::int16_t code)
{
    // The colours come from the current window's configuration, so a window must exist before an
    // error can be shown.
    const ScreenConfig& config = *editor.currentWindow->config;
    // The tildes set off the highlighted parts, here the number and the message. Code 200 gives "
    // Error #~200~: ~Division by zero"; the last highlight runs to the end of the line and needs
    // no closing tilde.
    String255 line(" Error #~");
    line.Append(IntText(code).View());
    line.Append("~: ~");
    line.Append(ErrorMessageOf(code));
    ShowNotice(StatusRowTextOf({config.statusColour, config.statusHighlightColour, line.View()}));
}
