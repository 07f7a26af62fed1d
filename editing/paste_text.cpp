#include "editing/paste_text.h"

#include "editing/clipboard.h"
#include "platform/paste.h"

std::string PastedLines(std::string_view pasted)
{
    std::string lines;
    lines.reserve(pasted.size() + 1);
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        const char c = pasted[i];
        if (c == '\0') continue;
        if (c == '\r') {
            lines.push_back('\n');
            if (i + 1 < pasted.size() && pasted[i + 1] == '\n') ++i;
        } else {
            lines.push_back(c);
        }
    }
    return lines;
}

RedrawLevel CmdPasteText(Editor& editor, KeyEvent&)
{
    const std::string lines = PastedLines(TakePastedText());
    if (lines.empty()) return NoRedraw;
    InsertTextAtCursor(editor, reinterpret_cast<const std::uint8_t*>(lines.c_str()));
    return FullScreen;
}
