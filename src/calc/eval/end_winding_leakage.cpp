/*
 * Each of the three routines sets status 1 and a fixed text that names it; the parameter and
 * result arguments are unnamed because the bodies neither read nor write them, so status and
 * message carry the whole answer.
 */
#include "calc/eval/end_winding_leakage.h"

namespace quelm::calc {

void calc_leak_tooth_wind(LeakParams&, std::array<int, 3>&, std::array<float, 3>&, int& status,
                          std::string& message) {
  status = 1;
  message = "calc_leak_tooth_wind is not available in this version";
}

void calc_leak_dist_wind(LeakParams&, std::array<int, 3>&, std::array<float, 3>&, int& status,
                         std::string& message) {
  status = 1;
  message = "calc_leak_dist_wind is not available in this version";
}

void calc_leak_evol_wind(LeakParams&, std::array<int, 3>&, std::array<float, 3>&, int& status,
                         std::string& message) {
  status = 1;
  message = "calc_leak_evol_wind is not available in this version";
}

}  // namespace quelm::calc
