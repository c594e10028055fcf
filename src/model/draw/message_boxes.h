// The message and choice boxes of the dialogs: the program's yes/no question and message box
// (`message_n`), the plain message (`message_ok`) and the switch that lets a menu item draw
// while drawing is off (`graphics_on`).
//
// While a script or macro runs nothing waits: the box raises QslRuntimeException with its text,
// which ends the script. While an input log is written every answer is recorded (the header
// "MFYESNO  21 22  1 80" and the field line); while one is replayed the answer is read back, and
// a replay that stops at the box lets the user answer. A run without a screen keeps the
// proposal.
#pragma once

#include <string_view>

namespace quelm::model {

// `kind` chooses the answers offered: 1 No/Yes, 2 No/Yes/Cancel, 3 ST/RO, 4 Ok,
// 5 original/refine/very fine, 6 All Ncs/In-Range/Out_Range; a negative kind leaves the box on
// the screen after the answer. `answer` holds the proposed entry on entry (kind 4: always 1) and receives the chosen one
// (1 for the first). A kind outside -6 .. 6 (or 0) shows nothing and answers 0. The text is
// shown without its trailing blanks, at most 90 characters of it.
void message_n(std::string_view text, int kind, int& answer);
// The text (at most 90 characters) with the single answer Ok.
void message_ok(std::string_view text);
// True while a script or macro runs, so that a box would end it: callers that refuse with a
// message of their own ask their box only when this is false.
bool boxes_end_script();
// The boxes of callers that refuse or go on with a status of their own: outside a script as
// message_ok and message_n; in a script the text goes to the message line, the proposal (at
// least 1) is kept and the script goes on to the caller's own refusal.
void message_ok_unless_script(std::string_view text);
void message_n_unless_script(std::string_view text, int kind, int& answer);
// The graphics-on flag as it was; switches it on unless a log is replayed (a replay with
// graphics off does not draw). The caller stores the kept value back after its drawing.
int graphics_on();

}  // namespace quelm::model
