/*
 * Draws box frames and waits for the answer to a question already on the screen. Both prompts
 * share one wait loop and differ only in the function that maps a scan code to an answer. That
 * loop also ends the life of the kept status-row text once a key has answered.
 */
#include "dialogs/prompts.h"

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "dialogs/dialog_wait.h"

namespace {

constexpr std::uint8_t HorizontalEdge = 196;
constexpr std::uint8_t VerticalEdge = 179;
constexpr std::uint8_t TopLeftCorner = 218;
constexpr std::uint8_t TopRightCorner = 191;
constexpr std::uint8_t BottomLeftCorner = 192;
constexpr std::uint8_t BottomRightCorner = 217;

constexpr std::uint8_t ScanY = ScanCodeOf(KeyLetterY);
constexpr std::uint8_t ScanEnter = ScanCodeOf(KeyEnter);
constexpr std::uint8_t ScanN = ScanCodeOf(KeyLetterN);
constexpr std::uint8_t ScanEsc = ScanCodeOf(KeyEsc);
constexpr std::uint8_t ScanC = ScanCodeOf(KeyLetterC);

// Waits for keys until answerOf gives an answer for a scan code. Keys already
// waiting are dropped before each wait, so type-ahead never answers. A change
// of the screen size shows the screen drawn again, the question included.
template <typename AnswerOf>
PromptAnswer WaitForAnswer(AnswerOf answerOf)
{
    HideCursor();
    for (;;) {
        FlushKeys();
        std::uint16_t keyWord = ReadDialogKey();
        if (keyWord == ScreenSizeKeyWord) {
            // ReadDialogKey has redrawn the picture and question in the ShadowScreen only; without
            // this flush they would stay unseen.
            FlushScreen();
            continue;
        }
        int answer = answerOf(ScanCodeOf(keyWord));
        // Yes is 0, so only a negative value means that the key is no answer and the wait goes on.
        if (answer >= 0) {
            // A later dialog would otherwise draw the answered question again, through a context
            // that may be gone by then.
            ForgetStatusRowText();
            return static_cast<PromptAnswer>(answer);
        }
    }
}

} // namespace

void DrawFrame(int x, int y, int width, int height, std::uint8_t colour)
{
    // The size includes both edges: x 10 with width 5 puts the right edge in column 14.
    int right = x + width - 1;
    int bottom = y + height - 1;
    FillCells(x, y, colour, HorizontalEdge, width);
    FillCells(x, bottom, colour, HorizontalEdge, width);
    FillColumnCells(x, y, colour, VerticalEdge, height);
    FillColumnCells(right, y, colour, VerticalEdge, height);
    // The corners come last because the edge runs above have written line characters into those
    // four cells.
    FillCells(x, y, colour, TopLeftCorner, 1);
    FillCells(right, y, colour, TopRightCorner, 1);
    FillCells(x, bottom, colour, BottomLeftCorner, 1);
    FillCells(right, bottom, colour, BottomRightCorner, 1);
}

PromptAnswer AskYesNo()
{
    return WaitForAnswer([](std::uint8_t scanCode) {
        switch (scanCode) {
        case ScanY:
        case ScanEnter: return int(Yes);
        case ScanN:
        case ScanEsc: return int(No);
        default: return -1;
        }
    });
}

PromptAnswer AskYesNoCancel()
{
    return WaitForAnswer([](std::uint8_t scanCode) {
        switch (scanCode) {
        case ScanY:
        case ScanEnter: return int(Yes);
        case ScanN: return int(No);
        case ScanC:
        case ScanEsc: return int(Cancel);
        default: return -1;
        }
    });
}
