// The end-winding leakage inductances of the model's windings from the results of the last
// end-winding leakage macro, scaled to the number of coils.
#pragma once

#include <string>

namespace quelm::model {

// History slot of the end-winding leakage macros: value 3 the reference radius (mm), values 13
// to 15 the external and 16 to 18 the internal end-winding inductances of one coil end (H).
inline constexpr int kLeakHistorySlot = 31;

// `calc_end_wind_leak` (post-processing request "end_wind_leak"): the six values of the history
// slot go into `leak_results` and the macro slot becomes 31; with n the coil count of every
// winding (`count_wdg_coils` at the reference radius), r_i = (a_i n + b_i) 2 n for the external
// a_i and internal b_i (both ends of the machine). Status 1 "no windings found" or 2 "unequal
// number of windings" (blank padded to 60 characters, on the message line outside batch runs):
// r1, r2, r3 are then left as they were.
void calc_end_wind_leak(float& r1, float& r2, float& r3, int& status, std::string& message);

}  // namespace quelm::model
