// What the identification and simulation drivers (fast_psid_psiq, fast_ld_lq,
// fast_pm_syn_motor) make of the frame's services for the cores they call: the services of a
// multi-position run, a work-buffer call as the cores take it, and the boundary-condition test
// with the status and texts of the drivers.
#pragma once

#include <functional>
#include <string>

#include "calc/fastrun/fast_run_frame.h"
#include "calc/multirun/multi_run.h"

namespace quelm::calc {

// The services of a multi-position run the drivers hand to `calc_field_multi` and to the cores
// that call it themselves.
MultiRunServices fast_multi_services(const FastRunServices& services);

// A work-buffer call of the services as the cores take it (status 0); empty when `call` is.
std::function<int()> fast_status_call(const std::function<void()>& call);

// `check_bcond_fast`: the boundary-condition test of `fast_bcond_fault`; status 3 with its text
// in `text2` when the conditions or the zero potential are missing. A batch run is not stopped
// by it: the text goes to the script's warning and the status is 0. Both texts are 60
// characters, blank-padded.
void check_bcond_fast(int& status, std::string& text1, std::string& text2,
                      const FastRunServices& services);

}  // namespace quelm::calc
