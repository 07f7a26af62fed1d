// Where a position of a line stands on the screen. The cursor's column is a
// byte position (1-based: column c stands before byte c, the line's length + 1
// is just past its end). In a code page 437 window each byte is one character
// of one cell, so columns and cells are the same numbers; in a UTF-8 window a
// column stands only before a whole character (with its combining marks), and
// a character takes 0, 1 or 2 cells (text/utf8.h).
#pragma once

#include "text/text_mode.h"

#include <string_view>

// The cells the line takes before column (0-based cell of the character there).
// A column past the end counts one cell for each position past the end.
int CellOfColumn(TextMode mode, std::string_view line, int column);
// The column of the character whose cells hold cell (0-based): the start of a
// wide character for its second cell; past the line's cells the end, length + 1.
int ColumnOfCell(TextMode mode, std::string_view line, int cell);
// The column after / before the character at column, within 1 .. length + 1.
int NextColumn(TextMode mode, std::string_view line, int column);
int PreviousColumn(TextMode mode, std::string_view line, int column);
// The cursor steps from the start of the line to column: what the status bar
// shows as the column, less one.
int CharactersBefore(TextMode mode, std::string_view line, int column);
// The column itself when a character starts there, else the start of the
// character it stands in; clamped to 1 .. length + 1.
int CharacterColumnAt(TextMode mode, std::string_view line, int column);
// The bytes of text that stay when it is cut to at most limit bytes: in a
// UTF-8 window the cut falls before the character (with its marks) that would
// not fit whole, so no character is ever split.
std::size_t LengthWithin(TextMode mode, std::string_view text, std::size_t limit);
// Where the cursor stands at column, found in one walk over the line: the
// column taken back as CharacterColumnAt does, the cell its character starts
// at (CellOfColumn) and the cells that character takes (0 past the end of a
// UTF-8 line; 1 for every position of a code page 437 line).
struct ColumnPlace {
    int column, cell, cells;
};
ColumnPlace PlaceOfColumn(TextMode mode, std::string_view line, int column);
