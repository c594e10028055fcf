// The two tables of the loss evaluation in the graphics window: the loss coefficients in use
// and the losses of the last region.
#pragma once

namespace quelm::calc {

// `draw_loss_coeff_table`: fo, Bo, ch, cw, the three exponents and the material factor of the
// override set, with the curve they came from (`curve_key` 0: the loss data sheet). Nothing
// while graphics are off; `flag` is accepted for the callers and not used.
void draw_loss_coeff_table(int flag, int curve_key);

// `draw_loss_result_table`: iron, magnet and conductor losses and the eddy-current factor; the
// magnet row only for mode -3; the unit per machine (`multi` 1, after `sim_factor`) or per
// mm of length. `further` is accepted for the callers and not used.
void draw_loss_result_table(float p_fe, float p_ma, float p_cu, float eddy_factor, int mode,
                            int multi, float further, float sim_factor);

}  // namespace quelm::calc
