// Small panels over the current mask: how full the model database is, the five lines of
// picture text, and the make/correct/leave question of the slot-parameter menu; and the empty
// hook of the diagram printers.
#pragma once

#include <string_view>

namespace quelm::ui {

// `show_db_limits`: the counters and capacities of the model database in MFLIMIT, until a key
// is pressed on " Press <RETURN> "; the mask before comes back.
void show_db_limits();

// `fem_text_param`: the picture-text panel MFTEXT. "editing" edits the five lines one after
// another, "write to" asks the upper left corner with the locator and draws the lines there,
// "return" ends without drawing.
void fem_text_param();

// `make_choice`: the prompt on row 23 and the answer in the field NOMOD of the mask on the
// screen: 1 Make, 2 Yes, 3 Escape (`index` in: the proposal).
void make_choice(std::string_view prompt, int& index);

// `plot_noop`: the empty hook of the axis and diagram printers; does nothing.
void plot_noop();

}  // namespace quelm::ui
