// Single numbers and short choices asked in the graphics window and tied to the input log:
// while a log is replayed the value comes from its next field line (nothing is drawn), while
// one is written the value the user gave is recorded as a field line under the caller's
// six-character field name. Mode 0 erases the row of panels, 1 shows the value and lets the
// user edit it, any other value only shows it; only mode 1 reads or writes the log (the
// integer inputs read a replayed value in every mode).
#pragma once

#include <string_view>

#include "model/draw/value_panels.h"

namespace quelm::model {

// A real value in a panel of `kind` (the standard panel, or OwnLabels for `input_real_gr_l`).
void input_real_gr(std::string_view field_name, std::string_view label, float& value, int mode,
                   PanelKind kind = PanelKind::Standard);
// An integer value; the panel refuses the decimal point and the exponent (Large for
// `input_int_gr_disp`).
void input_int_gr(std::string_view field_name, std::string_view label, int& value, int mode,
                  PanelKind kind = PanelKind::Standard);
// The choice of one of `count` (1 to 4) alternatives of `width` characters in a graphic menu,
// recorded as "NUM_<count>"; `answer` is proposed and receives the choice. A count above 4
// returns at once.
void input_num4(std::string_view text, int count, std::string_view alternatives, int width,
                int& answer);
// The row of panels with the numbers of elements and nodes, their limits and the mesh quality
// (mode 2), or its erase (0, 1); drawn only while the command-line draw flag is set, and during
// a replay too, without taking a line of the log.
void show_mesh_size(int mode);

}  // namespace quelm::model
