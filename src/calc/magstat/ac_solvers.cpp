#include "calc/magstat/ac_solvers.h"

#include "base/messages.h"
#include "calc/ac/ac_field_solution.h"

namespace quelm::calc {

int c_calc_vp() { return ac_field_solution(AcDriver::kEddy); }
int c_calc_vp_com_vel() { return ac_field_solution(AcDriver::kEddyMotion); }

// The moving-conductor solution at zero frequency is not in this version: a request is refused
// with a message and the field solution is left as it was.
int c_calc_vp_vel() {
  write_mess(kAcNotAvailable);
  return kAcVelNotAvailable;
}

}  // namespace quelm::calc
