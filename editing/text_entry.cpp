// Typing at the cursor, the insert/overwrite switch and the DOS screen.
#include "editing/text_entry.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "editing/selection.h"
#include "editing/window_lines.h"
#include "shell/editor.h"
#include "text/line_cells.h"
#include "text/line_handle.h"
#include "text/utf8.h"

namespace {

// Puts c at the cursor of a code page 437 window by the typing rules; false
// when the line has no room for it.
bool PlaceCharacter(EditWindow& w, bool insertMode, char c)
{
    int length = w.lineBuffer.Length();
    bool room = w.lineBuffer.View().size() < MaxLineLength;
    if (w.cursorColumn == length + 1 && room) w.lineBuffer.Append(c);
    else if (insertMode && room) w.lineBuffer.Insert(w.cursorColumn, std::string_view(&c, 1));
    else if (!insertMode && w.cursorColumn <= length)
        w.lineBuffer.chars[static_cast<std::size_t>(w.cursorColumn - 1)] = c;
    else
        return false;
    return true;
}

// Puts a character's bytes at the cursor of a UTF-8 window: overwrite takes the
// place of the whole character at the cursor, its combining marks included.
// False when the line's bytes would pass the limit.
bool PlaceUtf8Character(EditWindow& w, bool insertMode, std::string_view bytes)
{
    const int length = w.lineBuffer.Length();
    int replaced = 0;
    if (!insertMode && w.cursorColumn <= length)
        replaced = NextColumn(w.textMode, w.lineBuffer.View(), w.cursorColumn) - w.cursorColumn;
    if (length - replaced + static_cast<int>(bytes.size()) > static_cast<int>(MaxLineLength)) return false;
    w.lineBuffer.Delete(w.cursorColumn, replaced);
    w.lineBuffer.Insert(w.cursorColumn, bytes);
    return true;
}

// The bytes a key types into a window, into out; none for keys that type
// nothing: Ctrl and Alt combinations without a binding, control characters
// and, in a code page 437 window, characters code page 437 lacks. A UTF-8
// window gets the character's UTF-8, a code page 437 key word's character
// first turned into its Unicode one (é typed is 82h, which gives C3 A9).
std::string_view TypedBytes(TextMode mode, const KeyEvent& event, char (&out)[4])
{
    const unsigned char c = CharacterOf(event.key);
    if (event.ctrl || event.alt) return {};
    if (mode == TextMode::Cp437) {
        out[0] = static_cast<char>(c);
        return c < 32 ? std::string_view() : std::string_view(out, 1);
    }
    const std::uint32_t codePoint = TypedCodePoint(event.key, event.codePoint);
    if (codePoint < 32) return {};
    return {out, EncodeUtf8(codePoint, out)};
}

} // namespace

RedrawLevel CmdTypeChar(Editor& editor, KeyEvent& event)
{
    EditWindow& w = *editor.currentWindow;
    char bytes[4];
    const std::string_view typed = TypedBytes(w.textMode, event, bytes);
    if (typed.empty()) return NoRedraw;
    bool removedSelection = w.selecting;
    if (removedSelection) {
        DeleteSelection(editor);
        RenumberLines(w);
    }
    const bool placed = w.textMode == TextMode::Utf8 ? PlaceUtf8Character(w, editor.insertMode, typed)
                                                     : PlaceCharacter(w, editor.insertMode, typed[0]);
    if (!placed) return removedSelection ? FullScreen : NoRedraw;
    w.bufferDirty = true;
    w.cursorColumn = static_cast<std::int16_t>(w.cursorColumn + static_cast<int>(typed.size()));
    return removedSelection ? FullScreen : CurrentLine;
}

RedrawLevel CmdToggleInsert(Editor& editor, KeyEvent&)
{
    editor.insertMode = !editor.insertMode;
    return CurrentLine;
}

// Shows the DOS screen that the main loop saved until a key is pressed; the
// key is consumed and not executed. The screen is saved again so that the
// main loop can give it back at its end.
RedrawLevel CmdUserScreen(Editor&, KeyEvent&)
{
    RestoreUserScreen();
    WaitForAnyKey();
    SaveUserScreen();
    return FullScreen;
}
