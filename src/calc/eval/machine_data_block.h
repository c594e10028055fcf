// The block "General Machine Data:" of the result files: winding connection, speed or
// frequency, iron length, skew, linear or nonlinear solution with the curves used, movement
// range, permeability and magnet data, demagnetisation limit, current files and shape, poles
// and slots, then the template parameter blocks and the winding section. (Not to be confused
// with the record of the machine data derived from the winding layout, model::machine_data().)
#pragma once

namespace quelm::calc {

// `machine_data`: with a unit above 0 first brings the run quantities into a consistent state,
// which callers rely on even when nothing is written: `run_speed` := speed; `el_ang_freq` from
// the speed and the pole pairs (rotation) or the movement period (linear movement; a period
// below 1e-6 becomes 1); a rotating movement in a model that is not polar becomes linear; at
// least one position (when there is a current step) and one current step. Without positions
// and current steps it returns after `run_speed` and `el_ang_freq`. The block is then written
// to the file open on `unit` when a field calculation has been set up (`calc_flag`).
void machine_data(int unit);

}  // namespace quelm::calc
