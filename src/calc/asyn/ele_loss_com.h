// Eddy-current loss and current of one conducting element of a time-harmonic (AC) solution,
// integrated over the element from the node potentials: the field strength of the conductor,
// E = J0 / sigma + E0 - j s omega A + v x B (J0 the impressed current density, E0 the driving
// field of a massive conductor from its subregion, `bar_driving_field`, which in a time step
// carries the bar's impressed density as well, s the slip factor of the induction-machine
// calculation, v the velocity of the conducting material), gives
//   loss = sigma ∫ |E|^2 dA (twice the mean power of peak phasors; callers halve it) and
//   current = sigma ∫ E dA (the element's share of the total current), per metre of length.
// In a time-step state E = J0 / sigma + E0 - dA/dt, dA/dt the potential of the step less that
// of the step before (the second column) over the step, as the step solved it; a wire's
// E = J0 / sigma (the step gives wires no eddy currents).
#pragma once

namespace quelm::calc {

// `interp_nodal_pair`: the two nodal arrays a, b of n nodes interpolated at (xi, eta) with
// the shape functions `shape` of the element family.
void interp_nodal_pair(int n, double (*shape)(int, double, double), const float* a, const float* b,
                       double xi, double eta, double& pa, double& pb);

// `calc_ele_loss_com`: not_conductor 1 (loss and currents 0) for an element of a
// superelement without conductivity or not in use; 0 otherwise (also for an element type
// other than 1 to 4, with zeros).
void calc_ele_loss_com(int key, float& loss, float& cur_re, float& cur_im, int& not_conductor);

}  // namespace quelm::calc
