#include "text/load_notice.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "dialogs/status_message.h"
#include "text/string_utils.h"

namespace {

void AppendCount(String255& text, std::int32_t count, std::string_view one, std::string_view many)
{
    if (count == 0) return;
    if (text.Length() > 1) text.Append(", ");
    text.Append('~');
    text.Append(LongText(count).View());
    text.Append('~');
    text.Append(count == 1 ? one : many);
}

} // namespace

String255 LoadNoticeText(const TextLoadNotes& notes)
{
    if (!notes.Any()) return {};
    String255 text(" ");
    AppendCount(text, notes.linesCut, " line cut to 255 characters", " lines cut to 255 characters");
    AppendCount(text, notes.tabsExpanded, " TAB made blanks", " TABs made blanks");
    AppendCount(text, notes.nulBytes, " NUL byte", " NUL bytes");
    text.Append("; a save keeps this. Press any key.");
    return text;
}

void ShowLoadNotice(Editor& editor)
{
    const String255 text = LoadNoticeText(LastTextLoadNotes());
    if (text.Empty()) return;
    const ScreenConfig& config = editor.screenConfig;
    ShowNotice(StatusRowTextOf({config.statusColour, config.statusHighlightColour, text.View()}));
}
