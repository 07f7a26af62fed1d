// Finding the search text in the lines of a window, from a line and column to
// the end of the text. In a code page 437 window the bytes are compared, a..z
// folded to A..Z when case is ignored. In a UTF-8 window a match covers whole
// cursor steps (a character with its combining marks): it neither starts inside
// one nor stops before a mark that belongs to the text's character, and when
// case is ignored each character is compared by its simple case folding, so
// the match in the text may be longer or shorter in bytes than the pattern
// (U+212A KELVIN SIGN folds to k).
#pragma once

#include "text/line_handle.h"
#include "text/text_mode.h"

#include <string_view>

struct LineMatch {
    int column = 0; // 1-based column of the match's first byte; 0: none
    int length = 0; // bytes of the text that the match covers
};

struct TextMatch {
    LineHandle line = 0; // 0: none
    LineMatch at;
};

// The first match at or after column of line, in line or the lines after it.
// An empty pattern is never found.
TextMatch FindForward(TextMode mode, LineHandle line, int column, std::string_view pattern, bool exact);
// The first match in text at or after column.
LineMatch FindInText(TextMode mode, std::string_view text, int column, std::string_view pattern, bool exact);
// The 1-based position of the first occurrence of pattern in text from 1-based
// column on, counted from the start of text; 0 when there is none. An empty
// pattern is never found. Bytes are compared exactly.
int FindInLine(std::string_view text, int column, std::string_view pattern);
