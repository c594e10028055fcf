// The end-winding values of the model's windings from the results of the last end-winding
// leakage macro (`calc_wdg_turn_length`).
#pragma once

#include <string>

namespace quelm::model {

// `calc_wdg_turn_length`: with a1..a3 (the external) and b1..b3 (the internal end-winding
// inductances of one coil end) that the last leakage macro left as values 13 to 18 of template
// history slot 31, and n the coil count of every winding, r_i = (a_i n + b_i) 2 n; r2 is the
// end-winding inductance per phase in henry. The coil count is that of the coil sides on the
// side of the reference radius (value 3 of slot 31, mm) that `calc_coil_centres` would take,
// two sides to a coil (the same count for every winding). status 1 "no
// windings found" or 2 "unequal number of windings" (message cut or padded to 60 characters,
// shown on the message line outside batch mode); r1, r2, r3 are then not written.
void calc_wdg_turn_length(float& r1, float& r2, float& r3, int& status, std::string& message);

}  // namespace quelm::model
