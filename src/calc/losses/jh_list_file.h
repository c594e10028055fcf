// The J(H) and B(H) list file (extension jhb) of the curve menu: up to ten curves of one family
// as a table of polarisation J (or induction B) against field strength H.
#pragma once

#include <array>
#include <string>

#include "model/materials/mc_curve_data.h"

namespace quelm::calc {

using McTable = std::array<model::McCurveData::Curve, model::kMcFileCurves>;

// `open_list_file_jh`: reads the file into the curve being edited (`mc_curve_data`: curves,
// curve parameters, points) and into `b` and `h`. Line 1 is the title, line 2 the number of
// columns N and the N - 1 curve parameters, then a line per point: for `kind` 4 H in kA/m and a
// value per curve, for kinds 1 and 2 the value and an H (A/m) per curve. `input_b` 0: the
// values are J (B = J + mu0 H); else B. Curves of kind 1 start at the origin. A `file_name` of
// 6 characters or less opens the file selection. Returns 0, 1 with the message on the message
// line (a number that is not finite is refused with its line), or the status of the file
// selection.
[[nodiscard]] int open_list_file_jh(std::string& file_name, std::string& title, McTable& b, McTable& h, int kind,
                                    int input_b);

}  // namespace quelm::calc
