#include "text/error_box.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "dialogs/status_message.h"
#include "text/short_string.h"
#include "text/string_utils.h"

#include <algorithm>
#include <iterator>

namespace {

struct ErrorMessage {
    std::int16_t code;
    std::string_view message;
};

// DOS error codes, then the run-time error codes of the program; sorted by code.
constexpr ErrorMessage ErrorMessages[] = {
    {1, "Invalid function number"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {6, "Invalid file handle"},
    {12, "Invalid file access code"},
    {15, "Invalid drive number"},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {18, "No more files"},
    {100, "Disk read error"},
    {101, "Disk write error"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {123, "File name too long"},
    {150, "Disk is write-protected"},
    {151, "Bad drive request struct length"},
    {152, "Drive not ready"},
    {154, "CRC error in data"},
    {156, "Disk seek error"},
    {157, "Unknown media type"},
    {158, "Sector Not Found"},
    {159, "Printer out of paper"},
    {160, "Device write fault"},
    {161, "Device read fault"},
    {162, "Hardware failure"},
    {200, "Division by zero"},
    {201, "Range check error"},
    {202, "Stack overflow error"},
    {203, "Heap overflow error"},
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

static_assert(std::is_sorted(std::begin(ErrorMessages), std::end(ErrorMessages),
                             [](const ErrorMessage& a, const ErrorMessage& b) { return a.code < b.code; }));

} // namespace

std::string_view ErrorMessageOf(std::int16_t code)
{
    for (const ErrorMessage& entry : ErrorMessages)
        if (entry.code == code) return entry.message;
    return "Unknown error code";
}

void ShowErrorBox(Editor& editor, std::int16_t code)
{
    const ScreenConfig& config = *editor.currentWindow->config;
    String255 line(" Error #~");
    line.Append(IntText(code).View());
    line.Append("~: ~");
    line.Append(ErrorMessageOf(code));
    ShowNotice(StatusRowTextOf({config.statusColour, config.statusHighlightColour, line.View()}));
}
