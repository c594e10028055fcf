// The air-gap induction Fourier section of an Ld-Lq identification over current and current
// angle (`file_airgap_four_i_beta`): the cosine and sine coefficients of the orders 1, 3, 5
// and 7 of the radial air-gap induction Br for every grid point, one tab-separated row per
// point, grouped by current.
#pragma once

#include <span>

namespace quelm::calc {

// Appends the section to the result file on `unit` when the grid run collected the
// coefficients (`ag_harm_on`); otherwise nothing happens. A unit of 0 is first opened as a new
// result file (extension "BCH"); when that fails nothing is written and `unit` stays 0. The
// counts are kept within 0..16; `currents` (A) and `betas` (degrees) hold at least as many
// values as counted.
void file_airgap_four_i_beta(int& unit, int n_cur, int n_beta, std::span<const float> currents,
                             std::span<const float> betas);

}  // namespace quelm::calc
