/*
 * Puts a paste from the terminal into the current window and tells the user what was lost on the
 * way. The command picks the byte form that suits the window, PastedLines unifies the line ends,
 * and the clipboard's insertion places the result. Two separate losses meet in one notice: lines
 * cut by the insertion, and bytes already dropped from the stored paste.
 */
#include "editing/paste_text.h"

#include "display/renderer.h"
#include "editing/clipboard.h"
#include "platform/paste.h"
#include "shell/main_loop.h"
#include "text/status_notice.h"

namespace {

// Shows the pasted text with the status row saying what of it was cut, until
// a key is pressed; the key is consumed.
void ShowPasteCutNotice(Editor& editor, std::int32_t linesCut, std::uint64_t bytesDropped)
{
    auto wording = [&](CountUnit linesCutUnit) {
        std::string counts;
        AppendMarkedCount(counts, static_cast<std::uint64_t>(linesCut), linesCutUnit);
        AppendMarkedCount(counts, bytesDropped, {" byte dropped", " bytes dropped"});
        return " Paste cut: " + counts + std::string(PressAnyKey);
    };
    const std::string full = wording(LinesCutUnit);
    const std::string brief = wording(LinesCutBrieflyUnit);
    const NamedWording wordings[] = {{full, {}}, {brief, {}}};
    // The command is still running and the notice waits for a key, so the inserted text has to be
    // drawn here first.
    NormaliseView(editor, FullScreen);
    Redraw(editor, FullScreen);
    ShowNamedNotice(editor, {}, wordings);
}

} // namespace

std::string PastedLines(std::string_view pasted)
{
    std::string lines;
    lines.reserve(pasted.size() + 1);
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        const char c = pasted[i];
        if (c == '\0') continue;
        if (c == '\r') {
            lines.push_back('\n');
            // Swallows just the one LF that follows: CR LF LF becomes LF LF, so an empty line
            // survives.
            if (i + 1 < pasted.size() && pasted[i + 1] == '\n') ++i;
        } else {
            lines.push_back(c);
        }
    }
    return lines;
}

RedrawLevel CmdPasteText(Editor& editor, KeyEvent&)
{
    const StoredPaste paste = TakePaste();
    // A UTF-8 window takes the bytes as the terminal sent them.
    const bool utf8 = editor.currentWindow->textMode == TextMode::Utf8;
    const std::string lines = PastedLines(utf8 ? paste.utf8 : paste.text);
    // A paste of NUL bytes alone is empty here too, and returns before a selection could be
    // replaced.
    if (lines.empty()) return NoRedraw;
    const std::int32_t linesCut = InsertTextAtCursor(editor, reinterpret_cast<const std::uint8_t*>(lines.c_str()));
    if (linesCut != 0 || paste.bytesDropped != 0) ShowPasteCutNotice(editor, linesCut, paste.bytesDropped);
    return FullScreen;
}
