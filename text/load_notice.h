// The notice shown once when a window opens on a file whose load changed its
// text (lines cut to 255 characters, TABs made blanks) or found NUL bytes, so
// that no save changes a file without the user having been told.
#pragma once

#include "shell/editor.h"
#include "text/text_file.h"

// The status-row text for notes ("~" marks the numbers); empty when they hold nothing.
String255 LoadNoticeText(const TextLoadNotes& notes);
// Shows the notes of the last LoadTextFile on the status row in the error box's
// colours and waits for a key, which is consumed; nothing when there are none.
void ShowLoadNotice(Editor& editor);
