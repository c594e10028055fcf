// The parameter texts of the macros: the 30 parameter lines and the title of a macro
// (`input_text`) and the lines of its counts and angles (`int_param_text`). A line holds the
// label field (columns 1 to 38) and the script variable from column 39 ("m.yoke_diam").
#pragma once

#include <array>
#include <span>
#include <string>

namespace quelm::model {

using ParamLines = std::array<std::string, 30>;
using CountLines = std::array<std::string, 10>;

// `input_text`: the lines, title and count of the macro at (group, entry) of the macro name
// table. With line_len > 0 all 30 lines are blanked to line_len and the entry's lines copied
// in (cut to line_len); with title_len > 0 the title is written (blank-padded) when an entry
// matches. nlines is 0 when nothing matches ("Mask not found", also for a place outside the
// table; "Not yet implemented" for a blank name; no lines and no message for the macros
// without texts). The texts come from param_text_catalogue.h.
void input_text(int group, int entry, ParamLines& lines, std::string& title, int& nlines,
                int line_len = 53, int title_len = 40);

// `int_param_text`: lines 1 to 3 of the counts and angles of the macro at (group, entry), by its
// name, the coordinate system and par[0] (the move action of the multi-position macros); lines
// 4 to 10 are never written; nothing for group or entry outside 1..30.
void int_param_text(int group, int entry, CountLines& lines, std::span<const float> par,
                    int line_len = 53);

}  // namespace quelm::model
