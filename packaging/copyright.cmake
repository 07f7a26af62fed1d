# Writes the Debian machine-readable copyright file from the licence: its
# copyright line becomes the Copyright field and the licence text the indented
# body of the License field (an empty line written as " .").
file(READ ${LICENSE} licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" unused "${licence}")
set(holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^[^\n]*\n\nCopyright[^\n]*\n\n" "" text "${licence}")
string(REGEX REPLACE "\n+$" "" text "${text}")
string(REPLACE "\n\n" "\n.\n" text "${text}")
string(REPLACE "\n" "\n " text "${text}")
file(WRITE ${OUTPUT} "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: miro

Files: *
Copyright: ${holder}
License: Expat
 ${text}
")
