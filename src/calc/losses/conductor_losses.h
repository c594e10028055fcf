// Conductor losses of a winding set from the current densities of its subregions, with the AC
// resistance factor of layered conductors (skin effect), and the zero results that stand for
// the eddy-current losses of conducting regions.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::calc {

// The conductivity (S/m) of conductor set 1 or 2 at its temperature:
// cuconduct / (1 + 3.87e-3 (contemp - 20)).
float cu_conductivity_at_temp(int set);

// The resistance factor phi(xi) + (m^2 - 1)/3 psi(xi) of m layers of conductors of the reduced
// height xi = h / delta.
double cu_layer_factor(double xi, double layers);

// `calc_cu_skin_factor`: the AC resistance factor (`cu_res_factor`) and the conductor height of
// the smallest resistance per height (`opt_conheight`, mm) of both conductor sets at the loss
// frequency, with the penetration depth formed with 0.8 of the conductivity. A set without a
// conductor height or frequency keeps factor 1 and height 0.
void calc_cu_skin_factor();

// The windings of the multi-position winding table: key, current (written back when it is
// derived from the current densities), the winding's current factor and the kind code (only
// windings of code 7 count when listed).
struct ListedWindings {
  std::span<float> currents;
  std::span<const std::int32_t> keys;
  std::span<const float> factors;
  std::span<const std::int32_t> codes;
};

struct CuLossResult {
  float losses = 0.0f;        // W per mm of axial length (plane models), W (r-z models)
  float area = 0.0f;          // conductor element area, m^2
  float mass = 0.0f;
  float inertia = 0.0f;
  float current_sum = 0.0f;   // sum of area x |current density|
  std::vector<float> subregion_areas;  // element area of every subregion visited
};

// `calc_cu_losses_wdg`: the conductor losses of the windings of conductor set `set` (1 or 2)
// whose currents are scaled by `scale`; the loss density of every conductor element with
// current goes into the element table's loss-density column. The AC resistance factor is
// brought up to date first (`calc_cu_skin_factor`). The fill factor of the set is
// derived from the wire data while it holds its default 0.45: the wires of a winding's last
// coil side (the turns it carries, `coil_side_turns`) over the area of that coil side, however
// many coil sides the winding has. Nothing for an empty list or set 0. Every element of every
// superelement of a subregion counts.
CuLossResult calc_cu_losses_wdg(std::span<const std::int32_t> windings, float scale,
                                const ListedWindings& listed, int set);

// `zero_loss_results`: the eddy-current losses of conducting regions, which are not computed.
void zero_loss_results(float& p, float& q, float& r);

}  // namespace quelm::calc
