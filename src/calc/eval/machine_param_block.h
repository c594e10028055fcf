// The block " Basic Machine parameters:" of the result files after a calculation with losses:
// weights and areas of stator and rotor, moments of inertia, the magnet loss data with the
// eddy-current penetration depth, and the induction-range report.
#pragma once

namespace quelm::calc {

// `print_machine_parameters`: writes the block to the file open on `unit` from the region
// totals of the loss evaluation (`loss_region_totals`): weights in kg or g (per mm when the
// model has no iron length and is not axisymmetric), areas in mm^2, inertias of polar models.
// With magnets the penetration depth 1e6 sqrt(10 / (|sigma| 1.1 f)) / (2 pi) mm of the
// magnet conductivity sigma at the frequency f in the magnets of the last magnet-loss evaluation
// (`loss_state`) is stored in control word 44.
void print_machine_parameters(int unit);

}  // namespace quelm::calc
