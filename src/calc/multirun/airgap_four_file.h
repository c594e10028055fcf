// The air-gap induction Fourier section of a multi-position run over a grid of current steps
// and current angles (`file_airgap_four`): the cosine and sine coefficients of the orders 1, 3,
// 5 and 7 of the radial air-gap induction, one row per grid point.
#pragma once

namespace quelm::calc {

// Writes the section on `unit` when the run evaluated the air-gap harmonics (`ag_harm_on`);
// otherwise nothing happens. A unit of 0 is first opened as a new result file (extension
// "BCH") through the output-file dialog; the unit is never closed. ncur and nbeta are kept
// within 1..16.
void file_airgap_four(int& unit, int ncur, int nbeta);

}  // namespace quelm::calc
