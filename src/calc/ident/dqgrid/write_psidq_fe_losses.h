// The iron and magnet losses of every point of a psi-d/psi-q identification over d- and
// q-axis current (`write_psidq_fe_losses`): the two tables of write_ldlq_fe_losses.h, the rows
// labelled with the d- and q-axis currents of each grid point.
#pragma once

#include <span>

#include "calc/ident/dqgrid/file_airgap_four_id_iq.h"  // IdIqGridRow
#include "calc/ident/dqgrid/write_ldlq_fe_losses.h"    // the statuses

namespace quelm::calc {

// Appends both tables to the result file on `unit`: n_in q-axis steps (inner) within each of
// n_out d-axis steps (outer), the losses of element (inner, outer) of the grid loss arrays.
// `id` and `iq` (A) are the currents of the points [outer][inner] and hold at least n_out
// rows. Returns kGridLossesWritten, or kGridLossesMissing (nothing written) when the loss
// arrays do not cover the grid.
[[nodiscard]] int write_psidq_fe_losses(int unit, float speed, int n_out, int n_in,
                                        std::span<const IdIqGridRow> id, std::span<const IdIqGridRow> iq);

}  // namespace quelm::calc
