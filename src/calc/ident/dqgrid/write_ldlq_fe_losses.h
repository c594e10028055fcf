// The iron and magnet losses of every operating point of an Ld-Lq identification over current
// and current angle (`write_ldlq_fe_losses`): two tab-separated tables of the result file, the
// sums per region (stator yoke, stator teeth, rotor, magnets) and their split into hysteresis
// and eddy-current parts.
#pragma once

#include <span>

namespace quelm::calc {

// Status of the loss sections: written, or refused because the loss arrays of the grid run do
// not cover the grid (the run had no loss calculation); a refusal writes nothing and says so
// on the message line.
inline constexpr int kGridLossesWritten = 0;
inline constexpr int kGridLossesMissing = 1;

// Appends both tables to the result file on `unit`: the heading with the speed (1/min), then
// one row per current (outer) and angle (inner) with the losses of element (current, angle) of
// the grid loss arrays. `currents` (A) and `betas` (degrees) hold at least n_cur and n_beta
// values. A failed write throws IOException.
[[nodiscard]] int write_ldlq_fe_losses(int unit, float speed, int n_cur, std::span<const float> currents,
                                       int n_beta, std::span<const float> betas);

}  // namespace quelm::calc
