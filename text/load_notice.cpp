/*
 * Reports, window by window, what loading did to the text. The walk over the window list makes
 * each window with pending notes current, redraws the screen, and waits while the notice is shown;
 * the notes are then cleared so that it appears once.
 */
#include "text/load_notice.h"

#include "display/renderer.h"
#include "text/status_notice.h"

#include <string>

namespace {

// Zero counts add nothing: with the brief unit, 1 cut line and 3 TABs give "~1~ line cut, ~3~ TABs
// made blanks".
std::string MarkedCounts(const TextLoadNotes& notes, CountUnit linesCut)
{
    std::string counts;
    AppendMarkedCount(counts, static_cast<std::uint64_t>(notes.linesCut), linesCut);
    AppendMarkedCount(counts, static_cast<std::uint64_t>(notes.tabsExpanded), {" TAB made blanks", " TABs made blanks"});
    AppendMarkedCount(counts, static_cast<std::uint64_t>(notes.nulBytes), {" NUL byte", " NUL bytes"});
    return counts;
}

// " NAME: counts; a save keeps this. Press any key.", shorter on a short row.
void ShowLoadNotice(const Editor& editor, const EditWindow& window)
{
    const std::string counts = ": " + MarkedCounts(window.loadNotice, LinesCutUnit);
    const std::string full = counts + "; a save keeps this" + std::string(PressAnyKey);
    const std::string plain = counts + std::string(PressAnyKey);
    const std::string brief = ": " + MarkedCounts(window.loadNotice, LinesCutBrieflyUnit) + std::string(PressAnyKey);
    // The wordings are views into the strings above, which must therefore outlive the wait for a
    // key.
    const NamedWording wordings[] = {{" ", full}, {" ", plain}, {" ", brief}};
    ShowNamedNotice(editor, window.fileName.View(), wordings);
}

} // namespace

void ShowPendingLoadNotices(Editor& editor)
{
    EditWindow* current = editor.currentWindow;
    for (EditWindow* w = editor.windowList; w != nullptr; w = w->next) {
        if (!w->loadNotice.Any()) continue;
        editor.currentWindow = w; // the window named is the one drawn, also after a resize
        Redraw(editor, FullScreen);
        ShowLoadNotice(editor, *w);
        w->loadNotice = {};
    }
    editor.currentWindow = current;
}
