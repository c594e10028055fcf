// The panel of winding data and winding factors that the winding evaluation writes into the
// upper part of the graphics window: poles, harmonic order, skew angle and steps, slots, slot
// sides, the total and the skew winding factor.
#pragma once

namespace quelm::model {

// Writes the panel (whether graphics are on or not). Poles are twice the pole pairs of the
// machine data. One skew step is shown as 0 and set to 0 in `skew_steps`; more than 99 steps
// are shown as "linear skew".
void draw_wdg_factor_table(float skew_angle, int& skew_steps, int harmonic, int slots,
                           int coil_sides, float winding_factor, float skew_factor);

}  // namespace quelm::model
