#include "calc/magstat/ac_solvers.h"

#include "base/messages.h"

namespace quelm::calc {

// Until the time-harmonic solutions are built, a request is refused with a message and the
// field solution is left as it was.
void c_calc_vp() { write_mess(kAcNotAvailable); }
void c_calc_vp_com_vel() { write_mess(kAcNotAvailable); }
void c_calc_vp_vel() { write_mess(kAcNotAvailable); }

}  // namespace quelm::calc
