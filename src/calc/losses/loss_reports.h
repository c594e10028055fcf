// The loss blocks of the result files: the loss input data of a run (coefficients in use,
// specific weights, conductor data) and the summary of the demagnetisation check.
#pragma once

namespace quelm::calc {

// `print_basic_losses_data`: the block of the data the losses of a run were computed with,
// written on the open formatted unit. Brings the conductor skin factors up to date first;
// writes nothing while the run skips its losses (`multi_skip_losses`).
void print_basic_losses_data(int unit);

// `print_demagn_data`: the demagnetisation block of a run: the limit field strength (kA/m),
// the largest and smallest remanence left (T) and the demagnetised share of the magnet area
// (per cent).
void print_demagn_data(float area_share, float br_max, float br_min, float hc_limit, int unit);

}  // namespace quelm::calc
