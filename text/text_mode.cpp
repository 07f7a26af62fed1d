/*
 * Weighs the load notes from the strongest sign to the weakest and leaves the console's code page
 * to settle the rest.
 */
#include "text/text_mode.h"

#include "platform/dos_code_page.h"

TextMode ConsoleTextMode() { return DosActiveCodePage() == CodePageUtf8 ? TextMode::Utf8 : TextMode::Cp437; }

TextMode TextModeForLoad(const TextLoadNotes& notes)
{
    if (notes.byteOrderMark) return TextMode::Utf8;
    if (notes.invalidHighBytes) return TextMode::Cp437;
    if (notes.utf8MultiByte) return TextMode::Utf8;
    return ConsoleTextMode();
}
