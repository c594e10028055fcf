// Eddy-current loss and current of one element in a time-harmonic solution.
#pragma once

namespace quelm::calc {

// With the conductivity s of the element's superelement, the angular frequency w and the
// impressed current density J0 of the superelement, the element current is
//   I = J0 A - j w s (integral of the potential over the element),
// and the loss the ohmic loss of its mean current density, |I|^2 / (s A) (peak values, per unit
// axial length; 0 without conductivity). error 1 for an element not in use, else 0.
void ele_eddy_loss(int key, float& loss, float& cur_re, float& cur_im, int& error);

}  // namespace quelm::calc
