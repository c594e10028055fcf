// Progress of a running rotor identification: one more step of `prog_count` out of
// `prog_total`, shown as "[" + percentage in 3 columns + "%]" at row 24, column 75 of the mask
// screen (attribute 4).
#pragma once

#include <string>

namespace quelm::calc {

// The progress text of `count` steps of `total` (0 % without steps planned).
std::string rotid_progress_text(int count, int total);

// `prog_count` + 1 and the text shown.
void step_rotid_progress();

}  // namespace quelm::calc
