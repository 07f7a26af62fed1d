#include "editing/clipboard_files.h"

#include "dialogs/status_question.h"
#include "editing/clipboard.h"
#include "editing/edit_buffer.h"
#include "platform/dos.h"
#include "platform/dos_error_codes.h"
#include "text/error_box.h"
#include "text/long_names.h"
#include "text/string_utils.h"
#include "text/text_file.h"

#include <array>
#include <cstring>

namespace {

constexpr int FileNameFieldWidth = 32;

// Reads until count bytes are in or the file ends.
std::uint16_t ReadFully(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t count, std::uint16_t& total)
{
    total = 0;
    while (total < count) {
        std::uint16_t got = 0;
        if (DosReadFile(handle, buffer + total, static_cast<std::uint16_t>(count - total), got) != 0)
            return DiskReadError;
        if (got == 0) break;
        total = static_cast<std::uint16_t>(total + got);
    }
    return 0;
}

// Asks for a file name after prompt; on Enter hands it to transfer and shows a
// failure with the error box.
RedrawLevel ClipboardFileCommand(Editor& editor, std::string_view prompt,
                                 std::uint16_t (*transfer)(Editor&, std::string_view))
{
    CommitLineBuffer(*editor.currentWindow);
    String255 name;
    if (AskOnStatusRow(editor, prompt, name, FileNameFieldWidth, MaxNameLength)) {
        if (std::uint16_t error = transfer(editor, name)) ShowErrorBox(editor, static_cast<std::int16_t>(error));
    }
    return CurrentLine;
}

} // namespace

std::uint16_t WriteClipboardFile(Editor& editor, std::string_view name)
{
    // Through a temporary, so that a full disk never leaves the file half-written.
    const std::string_view text(reinterpret_cast<const char*>(editor.clipboard.data()),
                                ZTextLength(editor.clipboard.data()));
    std::uint16_t error = 0;
    SaveBytesFile(name, text, error);
    return error;
}

std::uint16_t ReadClipboardFile(Editor& editor, std::string_view name)
{
    const String255 shortName = ShortNameOf(name);
    std::uint16_t handle = 0;
    if (std::uint16_t error = DosOpenFile(shortName, DosAccessReadWrite, handle)) return error;
    // Read into a copy first, so that a failing read leaves the clipboard as it was.
    std::array<std::uint8_t, ClipboardTextLimit> bytes;
    std::uint16_t count = 0;
    const std::uint16_t error = ReadFully(handle, bytes.data(), ClipboardTextLimit, count);
    DosCloseFile(handle); // everything wanted has been read; a failing close loses nothing
    if (error) return error;
    std::memcpy(editor.clipboard.data(), bytes.data(), count);
    editor.clipboard[count] = 0;
    return 0;
}

RedrawLevel CmdSaveClipboard(Editor& editor, KeyEvent&)
{
    return ClipboardFileCommand(editor, " Save clipboard to file :", WriteClipboardFile);
}

RedrawLevel CmdLoadClipboard(Editor& editor, KeyEvent&)
{
    return ClipboardFileCommand(editor, " Load clipboard from file :", ReadClipboardFile);
}
