// The static nonlinear field solution with adaptive refinement.
//
// A level numbers the unknowns and runs nonlinear passes until the pass control stops: at most
// MAXIT passes, never fewer than four in a nonlinear model, converged when the relative
// reluctivity change of a pass falls below `maxcop` (one final substitution pass follows). With
// `REFINE` on, the local errors of the elements are estimated, the elements above the mean are
// bisected and the next level is solved, until the relative change of the field energy (or of
// the force or torque on a path) between two levels is within `GLBLIM` or `REFLIM` levels are
// done; the final mesh is then solved once more without refinement.
#pragma once

#include <string_view>

#include "base/status.h"

namespace quelm::calc {

// `calc_field_refine`: status 0, or the last of 301 (magnet without curve), 303 (negative
// determinant), 310 (zero diagonal), which let the passes go on, or 306 (too large), 308 (no
// field sources; no message), 309 (solver error), which end the calculation. The messages are
// written here (not that of 308). Before each level the nodes of moving superelements are
// marked; the iteration mask is refreshed after every pass; the model is saved before each
// refinement step and put back when the step fails. The refinement is driven by the field
// energy of the solved elements.
// MAXIT comes from `num_nonl_it` at every entry and is 1 again afterwards when it was 2.
Status calc_field_refine();

// The relative permeability of the watched element (`get_ele_muer`) in `mu`; false, and the
// watch ended (its values back to 1 and 0), when there is none or it is not in the model.
bool watched_element_mu(float& mu);

// The watched element's values for the iteration display: its relative permeability and the
// magnitude of its flux density into `static_field()`, the element outlined. False, and
// nothing written, when there is no watched element (see `watched_element_mu`).
bool update_watched_element();

// `plot_refine_conv`: one point (index, 100 value) of the convergence plot of a refinement:
// index 0 prepares the plot over 1..count_max, index 1 chooses the top of the y axis from the
// value, indices 1 to 19 draw it with the limit line at 100 limit; from 20 on points are only
// stored; a negative index does nothing.
void plot_refine_conv(int index, float value, int count_max, float limit);

// The message of a failed field pass, shown on the message line, and its code; success for a
// code that is not one of the pass failures. Each driver decides which of them end its
// solution.
Status report_pass_status(int code);
// The message of a pass failure alone, nothing shown; empty for a code without one (308, whose
// caller says it, 316, whose field calculation names the node, and every code that is no pass
// failure).
std::string_view pass_status_text(int code);

}  // namespace quelm::calc
