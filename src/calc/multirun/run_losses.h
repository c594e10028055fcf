// What the losses of a multi-position run share between the single-position case and the
// losses after the run: the windings and listed subregions of each side, the conductor loss of
// a side's windings with its equivalent resistance, the iron losses of both sides at one grid
// point.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "calc/multi/loss_arrays.h"
#include "model/transform/move_rotor_nodes.h"

namespace quelm::calc {

// The windings and the listed subregions of the rotor (the moving side) and of the stator, as
// the last sort of the moving region found them, and the listed magnet superelements of each
// side (of the magnet elements of `moving`).
struct RunSides {
  std::span<const std::int32_t> rot_wdg, sta_wdg, rot_sub, sta_sub;
  std::vector<std::int32_t> rot_magnets, sta_magnets;
};
RunSides run_sides(const model::MovingPartLists& moving);

// The equivalent resistance loss / (I^2 W) of a side (per phase: loss / I^2, whatever W); 0
// without current, and 0 for W <= 0 unless per phase.
float equivalent_resistance(float loss, float current, int windings, bool per_phase);

// The conductor loss (W, whole machine: times the machine factor) of the windings of conductor
// set `set` at their table currents, and its equivalent resistance at `current` over
// `windings` windings.
struct SideCuLoss {
  float loss = 0.0f, resistance = 0.0f;
};
SideCuLoss side_cu_loss(std::span<const std::int32_t> windings, int set, float current,
                        float machine_factor, int windings_count, bool per_phase);

// The iron and magnet losses of the rotor, then of the stator (the rotor routine clears the
// slot of both sides) from the flux densities and potentials stored at grid point (i, j), into
// result slot j.
void side_iron_loss_pair(const LossLists& lists, const RunSides& sides, int i, int j);

}  // namespace quelm::calc
