// The eddy-current density at a local point of an element, from the complex or transient
// solution, the motion of the element's superelement and the impressed currents.
#pragma once

namespace quelm::calc {

// The conductivity (S/m) the present solution gave the conductors of superelement `se`: sigma
// over the relative length in a static or time-harmonic solution, sigma times the fill factor
// in the transient state (`ts_conductivity`), as the time step's conductance takes it. 0 for a
// key out of range.
double solution_conductivity(int se);

// `calc_ec_density`: J = j_re + j j_im (A/m2) at the local point (u, v) of element `key`;
// `kind` receives the kind word of the element's superelement (3: a massive conductor fed
// through its subregion). The parts are `solution_conductivity` times the induced terms (w A with
// w = `loss_freq_factor` `field_freq`; in the transient state -dA/dt, the potential of the
// step less that of the step before over dt, as the step solved it, none in wires, and no
// motion terms),
// the motion terms v x B and a kind-3 conductor's driving field
// E (`bar_driving_field`: the conductor unknown u of a time-harmonic solution, the field the
// time step solved for the bar in the transient state; a static solution has none and the
// conductor adds its impressed density), in the transient state a kind-6 bar's (fed by
// voltage) too; other kinds add the superelement's (J0r, J0i).
// x_work and y_work are overwritten. Zeros for an element not in use.
void calc_ec_density(int key, int& kind, float u, float v, float& x_work, float& y_work,
                     float& j_re, float& j_im);

}  // namespace quelm::calc
