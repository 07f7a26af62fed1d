// Lazy line numbers for the line list (text/line_list.h), used by line_list.cpp
// only. One list at a time, the tracked list, is numbered lazily: its records
// carry a member mark, and a record's stored number is known to be current when
// its stamp is the list's present stamp. An edit of the list renumbers only the
// lines around it and gives the list a new stamp; every other number is counted
// when it is read, from the nearest line of known number or from either end.
// The tracked list's line count, first and last line are kept as records join
// and leave it, so that neither end is ever looked for by a walk.
#pragma once

#include "text/line_list.h"

namespace line_list {

// A record just linked in: it joins the tracked list when member is true (as
// it is when the record takes the place of a member or lies beside one).
void JoinNumbering(LineHandle line, bool member);
// A record just linked in after the last line of its list: it joins the tracked
// list beside a member, with its number at once while every member has its own.
void AppendNumbering(LineHandle line);
bool IsNumberingMember(LineHandle line);
// A member is being unlinked (next and prev are its neighbours): the ends of
// the tracked list follow.
void LeaveNumbering(LineHandle line, LineHandle next, LineHandle prev);
// Record to takes the place of record from in the list (from is released
// next): its number, its membership and its standing as a place to count from.
void PassNumbering(LineHandle from, LineHandle to);
// A record is being released: the tracked list counts one line less.
void ForgetNumbering(LineHandle line);
// Deletes by position the lines fromNumber..toNumber of the tracked list whose
// line first is; returns the first remaining line (0 when none remains).
LineHandle DeleteTrackedRange(LineHandle first, std::int32_t fromNumber, std::int32_t toNumber);

} // namespace line_list
