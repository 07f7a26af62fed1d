/*
 * Loops over drawing the prompt and running the input field, whose returned key decides between
 * finishing and another pass.
 */
#include "dialogs/status_question.h"

#include "console/text_screen.h"
#include "dialogs/input_line.h"

bool AskOnStatusRow(Editor& editor, std::string_view prompt, String255& text, int width, int maxLength)
{
    const ScreenConfig& config = *editor.currentWindow->config;
    // "~Find~:" shows 5 cells but has size 7, so its field starts at column 8.
    const int fieldX = static_cast<int>(prompt.size()) + 1;
    for (bool opening = true;; opening = false) {
        // Drawn on every pass: a change of the screen size ends a pass too.
        ClearToRowEnd(0, 0, config.statusColour);
        WriteMarkedText(0, 0, config.statusColour, config.statusHighlightColour,
                        FitMarkedText(prompt, ScreenColumns()));
        FlushScreen();
        // Only the first pass drops waiting keys; later passes keep what was typed during the
        // redraw.
        auto edit = opening ? InputLine : ResumeInputLine;
        std::uint16_t key = edit(fieldX, 0, config.statusColour, text, width, maxLength,
                                 editor.currentWindow->textMode);
        if (key == KeyEnter) return true;
        if (key == KeyEsc) return false;
    }
}
