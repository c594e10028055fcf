// The time-harmonic (AC) field solution at the angular frequency `field_freq`: eddy currents,
// massive conductors with a given current, flux- and voltage-fed windings with an external
// impedance, moving conductors, nonlinear iron by an effective reluctivity corrected from pass
// to pass, and adaptive refinement between levels by the local errors and the field energy.
//
// Results: the node potentials (real and imaginary part, peak phasors), the conductor unknowns
// in their subregions' conductor values (the driving field u of J = sigma (-j omega A + u)),
// the winding currents of the flux- and voltage-fed windings.
#pragma once

#include <functional>

namespace quelm::calc {

// The drivers that share this solution; they differ in their coordinate handling and limits.
enum class AcDriver {
  kEddy,        // `c_calc_vp`: a polar model is solved in x-y
  kEddyMotion,  // `c_calc_vp_com_vel`: a polar model stays polar
  kInduction,   // `c_calc_vp_com`: the solver of the induction-machine calculation
  kMotion,      // `c_calc_vp_vel`: moving conductors at zero frequency, a real system
};

// The passes of one level on the present mesh: 0 or the field-pass status. `stopped` (kept
// from level to level) is true once the iteration has stopped: the level is then one pass.
using AcLevelSolve = std::function<int(bool& stopped)>;

// The levels of a solution: the first mesh solved, then, with the refinement on, the elements
// above the mean local error refined and the new mesh solved until the field energy settles or
// the level limit is reached, and the final mesh solved once more. In permeability mode 1 the
// reluctivities start from their curves. 0 or the field-pass status of the failure that ended
// it (305 a failed refinement).
[[nodiscard]] int ac_refinement_levels(AcDriver driver, const AcLevelSolve& solve_level);

// One solution over all refinement levels; 0, or the field-pass status of the failure that
// ended it (its message shown): 303 bad element, 306 problem too large, 308 no sources, 309
// solver failure, 301 a magnet at a frequency, 305 a failed refinement.
[[nodiscard]] int ac_field_solution(AcDriver driver);

// The oscillation test after a correction pass, on the permeability changes of the pass before
// the last (`c_before`), the last (`c_prev`) and this one (`c_now`): `count` counts the passes in
// a row at which the change turned (from pass 11 on for the induction-machine solution, from
// pass 21 on for the others). True when the iteration is to stop: the changes keep turning
// while falling and small. The eddy-current solutions stop at once and show the message here;
// the induction-machine solution closes with a full pass and shows it then.
bool ac_oscillation_stop(AcDriver driver, int pass, float c_before, float c_prev, float c_now, int& count);

// `c_calc_vp_com`: the solution of the induction-machine calculation (no arguments).
[[nodiscard]] int c_calc_vp_com();

}  // namespace quelm::calc
