// The losses of a multi-position run in its result file: per load point the copper, iron,
// magnet and eddy-current losses of the stator (outside the air gap) and the rotor (inside),
// and the iron losses per harmonic order.
#pragma once

namespace quelm::calc {

// Modes of `print_loss_harmonics`: one stator or rotor region, or all regions of a side merged.
inline constexpr int kHarmStatorRegion = 1;
inline constexpr int kHarmRotorRegion = 2;
inline constexpr int kHarmStatorMerged = 3;
inline constexpr int kHarmRotorMerged = 4;

// `print_losses_calc_movement`: the report of `loss_state().move` on the open formatted unit.
// Keeps the printed resistances, the magnet losses per load point and the replaced rotor
// region names in the record.
void print_losses_calc_movement(int unit);

// `print_loss_harmonics`: the rows of the harmonic table of a region (load point 1..N, region
// 1..10) whose losses exceed 0.1 % of the table's largest.
void print_loss_harmonics(int unit, int mode, int load_point, int region);

}  // namespace quelm::calc
