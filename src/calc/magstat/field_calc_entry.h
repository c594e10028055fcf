// The entry of every magnetic field calculation: linear or nonlinear, the problem type and the
// field sources, and the hand-over to the static solution with adaptive refinement or to one of
// the magnetodynamic solutions.
#pragma once

#include "base/status.h"

namespace quelm::calc {

// `calc_field_mag`: status 0, or the code of the static solution (301, 303, 306, 308, 309,
// 310). It resets the numbering, switches to one linear pass when MAXIT is 1 (or when curves
// are flagged but not loaded: " Check keys of attached magnetic curves !!"), refuses problem
// types other than 0 and 2 (317 and its message, nothing solved), and for a static problem
// clears `field_freq`, prepares the pass state and the magnet temperature factor and calls
// `calc_field_refine`. A model without field
// sources gives 308 with " Model has no field sources: v-potential, currents or magnetization ".
// `field_freq` is an angular frequency (rad/s); its limit 0.001 applies to that value.
// A close request that ends the calculation at a safe point puts the database and the solution
// controls back as they were at the call (kept_model.h) before CloseRequest goes on.
Status calc_field_mag();

// What a static solution without field sources is. For a model it is a failure (308 and its
// message); for one position or instant of a run whose currents pass through zero it is the
// zero field: status 0, every node potential 0, no message.
enum class NoSources { Fail, ZeroField };
Status calc_field_mag(NoSources no_sources);

}  // namespace quelm::calc
