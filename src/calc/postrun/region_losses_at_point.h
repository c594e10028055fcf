// The losses of the model region at a point after a multi-position run: iron losses, magnet
// eddy-current losses and conductor losses of the winding, subregion or superelement found
// there, scaled from the modelled sector to the whole machine.
#pragma once

#include <array>
#include <string>

namespace quelm::calc {

// The length factor of the region losses: the modelled sector (per mm of iron length l) to the
// whole machine. Linear movement (`move_mode` 1): l times the linear multiplier, or l when
// that is 0; any other movement 2 l p / poles, or l when either count is 0; an axisymmetric
// model the linear multiplier alone (1 when it is 0).
float region_loss_length_factor(int move_mode, float arm_length, float multiplier, int pole_pairs,
                                int model_poles, bool axisymmetric);

// `fast_magnet_losses`: the losses of the region at the point (p[1], p[2]) mm. p (slots from 0):
// 0 iron-loss model selector, 1, 2 the point (mm), 3 loss frequency (Hz), 4 iron length (mm),
// 5 pole pairs, 6 poles in the model, 7 loss factor of both iron-loss sets (put back on
// return), 8 beta step, 9 current step, 10 magnet-loss method (0 element method, 1 Fourier).
// results: 0 iron losses, 1 magnet losses times their skin factor, 2 conductor losses (all W,
// the whole machine), 3 the conductor current of the region (sum of area x |J|, not scaled).
// A winding gives only its conductor losses and current. Status 0, or 1 with `text`: "No mesh
// at pointer location" (no element at the point), the method refused, or, after a run that
// stored its positions, "No flux densities stored at beta_step b (stored: ...)" (or "... at
// current_step i") for an operating point the stores do not hold (the no-load case after a
// first run under load), or "beta_step 0 of 31 pos. 0..90 deg, run of 7 pos. 0..90 deg" for
// one an earlier run stored over other positions; the results are then 0.
void fast_magnet_losses(const std::array<float, 30>& p, std::array<float, 4>& results,
                        std::string& text, int& status);

}  // namespace quelm::calc
