// The air-gap induction Fourier section of a psi-d/psi-q identification over d- and q-axis
// current (`file_airgap_four_id_iq`): the same section as over current and angle
// (file_airgap_four_i_beta.h), the rows labelled with the d- and q-axis currents of each grid
// point and always written.
#pragma once

#include <array>
#include <span>

namespace quelm::calc {

inline constexpr int kIdIqGridSteps = 16;
// A table over the flux-linkage grid, [d step][q step] (outer, inner), indices from 0.
using IdIqGridRow = std::array<float, kIdIqGridSteps>;

// Appends the section to the result file on `unit` (a unit of 0 is first opened as a new
// result file, extension "BCH"; when that fails nothing is written). n_in q-axis steps within
// each of n_out d-axis steps, both kept within 0..16; `id` and `iq` (A) are the currents of
// the points [outer][inner] and hold at least n_out rows. The coefficients are those the
// engine stored for the point (inner, outer).
void file_airgap_four_id_iq(int& unit, int n_in, int n_out, std::span<const IdIqGridRow> id,
                            std::span<const IdIqGridRow> iq);

}  // namespace quelm::calc
