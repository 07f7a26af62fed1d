// The clipboard as a file: exactly the clipboard's text bytes, no header and no
// NUL. Names are converted with ShortNameOf just before the file is opened.
#pragma once

#include "shell/commands.h"
#include "shell/editor.h"

#include <cstdint>
#include <string_view>

// Replaces the file's contents with the clipboard text, through a new file that
// takes its place once whole (a failure leaves the file as it was). Returns the
// DOS error code of the step that failed, or 0.
std::uint16_t WriteClipboardFile(Editor& editor, std::string_view name);
// Opens the existing file (read/write access, as text files are opened) and
// makes its first 32767 bytes the clipboard text, which ends at the first NUL
// they hold. Returns the DOS error code of the open, or 100 when reading failed
// afterwards; in both cases the clipboard is unchanged. 0 on success.
std::uint16_t ReadClipboardFile(Editor& editor, std::string_view name);

RedrawLevel CmdSaveClipboard(Editor& editor, KeyEvent& event); // Alt+F2
RedrawLevel CmdLoadClipboard(Editor& editor, KeyEvent& event); // Alt+F3
