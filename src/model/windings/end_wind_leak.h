// The end-winding leakage inductances of the model's windings from the results of the last
// end-winding leakage macro, scaled to the turns of the coil sides.
#pragma once

#include <string>

namespace quelm::model {

// History slot of the end-winding leakage macros: value 3 the reference radius (mm), values 13
// to 15 the external and 16 to 18 the internal end-winding inductances of one coil end (H).
inline constexpr int kLeakHistorySlot = 31;

// `calc_end_wind_leak` (post-processing request "end_wind_leak"): the six values of the history
// slot go into `leak_results` and the macro slot becomes 31; with n the turn number of the coil
// sides beyond the reference radius (`count_wdg_turns`; 0 in a model that is not polar),
// r_i = (a_i n + b_i) 2 n for the external a_i and internal b_i (both ends of the machine).
// Status 1 "no windings found", 2 "unequal number of windings" or 3 "more than 100 coil sides
// or 11 windings" (blank padded to 60 characters, on the message line outside batch runs):
// r1, r2, r3 are then left as they were.
void calc_end_wind_leak(float& r1, float& r2, float& r3, int& status, std::string& message);

}  // namespace quelm::model
