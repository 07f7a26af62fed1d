/*
 * Builds a question around the window's file name, shows it, then waits for the answer; the text
 * must be on the status row before AskYesNo reads a key.
 */
#include "text/cut_lines_question.h"

#include "dialogs/prompts.h"
#include "dialogs/status_message.h"
#include "text/status_notice.h"

bool AskToSaveCutLines(const Editor& editor, const EditWindow& window)
{
    static constexpr NamedWording Wordings[] = {
        {" Lines were cut when ", " was loaded; saving loses their ends. Save? (~Y~/~N~)"},
        {" Lines of ", " were cut. Save? (~Y~/~N~)"}, // for short rows
    };
    const NamedStatusText question{&editor, window.fileName.View(), Wordings};
    ShowOnStatusRow(NamedStatusTextOf(question));
    return AskYesNo() == Yes;
}
