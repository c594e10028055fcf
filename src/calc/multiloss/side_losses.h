// The losses of one side of the machine (stator: outside the air gap, rotor: inside) from the
// flux densities a multi-position run stored per element and position: iron losses of up to
// ten regions with their harmonic spectra, magnet eddy-current losses, conductor losses with
// the phase resistance, weights, areas and the moment of inertia, all for the whole machine,
// into one result slot of the side's `side_loss_tab`.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "calc/multi/machine_length_factor.h"
#include "model/transform/move_rotor_nodes.h"

namespace quelm::calc {

// What the side routines evaluate.
struct SideLossArgs {
  float cur_fact = 1.0f;  // current scale factor of the conductor losses
  int ind_i = 1;          // grid indices of the stored flux densities; ind_j also selects
  int ind_j = 1;          // the RMS current `step_irms` of the phase resistance
  int slot = 1;           // result slot 1..100
  // Listed subregions of the side: 1 to 9 are evaluated one region each; none, or more than
  // nine, evaluates the whole side (`elements`) as region 1.
  std::span<const std::int32_t> subregions;
  std::span<const std::int32_t> elements;   // every element of the side
  int fe_flag = 1;                          // 0: no iron losses
  int magn_flag = 0;                        // not 0: the magnet superelements are evaluated
  int ec_flag = 0;
  std::span<const std::int32_t> windings;   // windings of the conductor losses
  std::span<const std::int32_t> elements2;  // a further region after the listed subregions
  std::span<const std::int32_t> magnet_ses; // magnet superelements
};

// The factors of the machine for the losses of a run (`machine_length_factor`): the poles of
// a turning machine, the model multiplier for a linear movement and for a run in time (nothing
// moves, the currents shift: the machine factor of its flux linkages).
LengthFactor side_length_factor();

// `calc_fe_loss_rotor_pos`: the rotor (loss and conductor set 2). Must run before the stator
// routine of the same slot: it blanks the region names of both sides and clears both sides'
// region losses of the slot.
void calc_fe_loss_rotor_pos(const SideLossArgs& a);
// `calc_fe_loss_stator_pos`: the stator (loss and conductor set 1).
void calc_fe_loss_stator_pos(const SideLossArgs& a);

// `calc_magnet_loss_se`: loss (W/mm), area, weight and inertia of the magnet elements of the
// superelements at grid point (i, j), by the stored vector potentials.
struct MagnetSeLoss {
  float loss = 0.0f, area = 0.0f, weight = 0.0f, inertia = 0.0f;
};
MagnetSeLoss calc_magnet_loss_se(std::span<const std::int32_t> magnet_ses, int ind_i, int ind_j);

// The superelements of `magnet_ses` that hold an element of `side_magnets` (the magnet
// elements of one side), in the order of `magnet_ses`. Each side evaluates only its own
// magnets, so that the magnet losses of the two sides add up to those of the machine.
std::vector<std::int32_t> side_magnet_ses(std::span<const std::int32_t> magnet_ses,
                                          std::span<const std::int32_t> side_magnets);
// The listed magnet superelements of a run (`magnet_se_keys`) split by the magnet elements of
// the moving part (`rotor`) and of the fixed part (`stator`).
struct SideMagnets {
  std::vector<std::int32_t> rotor, stator;
};
SideMagnets listed_side_magnets(const model::MovingPartLists& moving);
// The field of a solved position stored at (i3, i4) for the losses of both sides: the flux
// densities of the side lists and of the magnets, the potentials of the side lists and of each
// side's magnet elements (the side lists hold the iron only, and the magnets' eddy-current
// losses need their potentials too). The signs turn each side's values into its own frame.
void store_side_fields(const model::MovingPartLists& moving, int sta_sign, int rot_sign, int i3,
                       int i4);

// `sum_rotor_loss_pos`, `sum_stator_loss_pos`: the side routine on slot j, condensed into the
// grid loss arrays at (i, j) (`alloc_stator_rotor_loss` sizes them). The stator books region 1
// as the yoke and every further region as the teeth; the rotor books all regions together.
void sum_rotor_loss_pos(int i, int j, SideLossArgs a);
void sum_stator_loss_pos(int i, int j, SideLossArgs a);

}  // namespace quelm::calc
