// Iron losses of a list of elements for one loss set: from the flux density of the present
// solution, or, after a multi-position run of at least three stored move steps, harmonic by
// harmonic from the flux densities stored at every position.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "calc/losses/iron_loss_element.h"

namespace quelm::calc {

struct RegionIronLoss {
  float p_fe = 0.0f;                      // W/mm in plane models, W in r-z models
  std::array<float, kLossOrders> p_hyst{};  // per harmonic order (order 1 alone with one position)
  std::array<float, kLossOrders> p_eddy{};
  std::array<int, kLossOrders> freq{};    // mechanical order of each harmonic (electrical order
                                          // times the pole pairs); the pole-pair count with
                                          // one position
  float area = 0.0f;                      // m^2
  float mass = 0.0f;                      // kg per mm in plane models, kg in r-z models
  float inertia = 0.0f;                   // kg m^2 per mm, or kg m^2
  int curve_key = 0;                      // curve of the last superelement evaluated
  std::string region_name = "----";       // subregion of the last superelement that has one
  // After a run of stored positions: whether the operating point holds flux densities of the
  // run's positions (`run_stored_point`); without them the iron losses are 0.
  bool point_stored = true;
};

// `fe_losses_el`: the iron losses of the iron superelements among `elements` (both
// magnetisation components 0, |nu_r| below 0.9, no conductivity), each with all its elements,
// for loss set `loss_set` (1 stator, 2 rotor). The loss density of every element evaluated goes
// into the element table's loss-density column, the coefficients used into `fe_loss_in_effect`
// of the set. Mass and inertia weight every element by its own relative length (plane models)
// or its own radius (r-z models). Nothing for fewer than two elements or `enable` 0; with
// exactly two stored move steps only area, mass and inertia. `sim_a`, `sim_b` select the stored
// flux densities: an operating point the run did not store, or stored over other positions,
// gives `point_stored` false and no iron losses.
RegionIronLoss fe_losses_el(std::span<const std::int32_t> elements, int loss_set, int enable,
                            int sim_a, int sim_b);

}  // namespace quelm::calc
