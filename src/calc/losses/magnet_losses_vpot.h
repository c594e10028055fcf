// Eddy-current losses of conducting magnets from the vector potential that a multi-position run
// stored per element and position: the current density of a magnet element is its conductivity
// times the time derivative of its potential less the mean over its magnet segment (a segment
// is insulated, so it carries no net current), and its loss density the mean of J^2 / sigma
// over a window of whole movement periods.
#pragma once

#include <span>
#include <cstdint>

namespace quelm::calc {

// What `calc_magnet_losses_el` sums over its list.
struct MagnetLossSums {
  float losses = 0.0f;  // p: loss density x area x 0.001 of the conducting magnets (W/mm)
  float area = 0.0f;    // q: area of the magnet elements
  float mass = 0.0f;    // r: length factor of the last magnet x area x specific weight
  float inertia = 0.0f; // s: sum of r_m^2 x area x length factor, times the specific weight
};

// `calc_magnet_losses_el`: walks the first n keys of `elements`; the elements that carry
// remanence count into area, mass and inertia, those that conduct (and a run of more than two
// move steps) also into the losses at the operating point (i, j). Nothing is summed in an r-z
// model, with the lowest bit of `flag` clear or a run of at most one move step. Ends with
// `calc_magnet_skin_factor`.
MagnetLossSums calc_magnet_losses_el(std::span<const std::int32_t> elements, int n, int flag,
                                     int i, int j);

// `calc_magnet_loss_el_pos`: the eddy-current loss density (W/m^3) of magnet element `key` at
// the operating point (i, j), also written to the element's loss density; the frequency of its
// dominant harmonic goes to the loss state. 0 for a movement of another kind, a movement
// period below 1e-8, fewer than three move steps or a conductivity below 1e-6.
float calc_magnet_loss_el_pos(int key, int i, int j);

}  // namespace quelm::calc
