// End-winding leakage of tooth-coil, distributed and involute end windings from the parameter
// vector of the leakage macros (p(3) the path radius in mm; results in p(13..18)): least
// versions of this release.
#pragma once

#include <array>
#include <string>

namespace quelm::calc {

using LeakParams = std::array<float, 30>;

// Not built in this release: status 1 and "<routine> is not available in this version"; p and
// the result vectors are left as they are.
void calc_leak_tooth_wind(LeakParams& p, std::array<int, 3>& int_results,
                          std::array<float, 3>& real_results, int& status, std::string& message);
void calc_leak_dist_wind(LeakParams& p, std::array<int, 3>& int_results,
                         std::array<float, 3>& real_results, int& status, std::string& message);
void calc_leak_evol_wind(LeakParams& p, std::array<int, 3>& int_results,
                         std::array<float, 3>& real_results, int& status, std::string& message);

}  // namespace quelm::calc
