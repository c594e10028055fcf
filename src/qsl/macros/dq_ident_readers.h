// The readers of the d/q identifications of `run_models`: "ld_lq_fast" and "ld_lq_f_cur" (Ld,
// Lq over current and current angle, `fast_ld_lq`; the second for a machine with an excitation
// winding at a given excitation current, every variable required and the pole numbers of the
// script those of the model) and "psd_psq_fast" (the flux linkages over a grid of d and q
// currents, `fast_psid_psiq`). Each reads its variables of m, publishes them into the model's
// records, checks them, settles the current-shape file, records the call in the template
// history and the macro table, and runs its driver.
#pragma once

#include <string_view>

#include "qsl/macros/calc_reader_frame.h"

namespace quelm::qsl {

// The reads, published values, checks and current-shape file of "ld_lq_fast" (`excited` false)
// and "ld_lq_f_cur" (true), and the call recorded: true when the driver may run (status 0 and
// move steps above 0); false with the status and message of a refusal, or status 0 for a model
// that is not polar (nothing is checked or run).
bool read_ld_lq(CalcCall& call, bool excited);

// The same for "psd_psq_fast".
bool read_psd_psq(CalcCall& call);

}  // namespace quelm::qsl
