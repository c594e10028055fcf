// The readers of the PM synchronous motor simulations of `run_models`: "pm_sym_fast" (the
// current and current angle of the script, with a no-load run, flux observation points and a
// VTU hardcopy at will) and "pm_sym_f_cur" (a machine with an excitation winding: its no-load
// and load excitation currents and its winding key; the pole numbers of the script must match
// those of a polar model). Both hand the run to `fast_pm_syn_motor`.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "calc/fastrun/fast_pm_syn_motor.h"
#include "qsl/macros/calc_reader_frame.h"

namespace quelm::qsl {

// One reader call with the flux observation points it hands on: `pairs` node pairs, points
// 2k-1 and 2k of x and y (mm, as read).
struct PmSymCall {
  PmSymCall(std::string_view name, int& status, std::string& message, int length)
      : call(name, status, message, length) {}
  CalcCall call;
  std::array<float, calc::kMaxFluxObsValues> x{}, y{};
  int pairs = 0;
};

// The reads, conversions, published records and checks of "pm_sym_fast" and
// "pm_sym_f_cur", and the current-waveform file: true when the driver may run (status 0),
// false with the status and message of the refusal.
bool read_pm_sym_fast(PmSymCall& c);
bool read_pm_sym_f_cur(PmSymCall& c);

// The run recorded (history slot 13 under `history_name`, the macro planes of the call's
// place), `fast_pm_syn_motor` with the call's record, then the history slot of the run named
// again and the result file closed. The driver's status and message are the call's.
void run_pm_sym(PmSymCall& c, std::string_view history_name);

}  // namespace quelm::qsl
