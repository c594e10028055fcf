// The result-file sections of the fast flux-linkage identification: the current angles of the
// no-load test, the flux linkages and torques over the d/q current grid, the inductances
// derived from them (with the fills where a quotient is undefined), then the per-point iron
// losses and the air-gap Fourier section.
#pragma once

#include <span>

#include "qsl/backends/psid_psiq_grid.h"

namespace quelm::qsl {

// "Current Angles defined from no-load test :" with one line per winding of the run; every
// winding's amplitude is set to `amplitude` (A) for its line.
void write_psidq_noload_block(int unit, float amplitude);

// What the tables need beside the grid.
struct PsidqTableInputs {
  int pole_pairs = 1;
  int windings = 3;          // m, windings of the run's tables
  double length_mm = 1.0;    // iron length l
  bool reluctance = false;
  bool fe_losses = false;    // the loop collected iron losses per grid point
  double psi_magn0 = 0.0;    // Vs/mm, from the no-load test
};

// The Ld/Lq derivation (quotients, fill rules, then the splines when both counts exceed 2) on
// `grid`: its Psi_q at Iq = 0 set to 0, its beta below 0.01 degree set to 0, Psi_magn per row,
// Ld and Lq per point. No output.
void derive_psidq_inductances(PsidqGrid& grid, const PsidqTableInputs& in);

// The two tables ("Function: PSID-Psiq-Identification", "Function: Ld-Lq-Identifikation aus
// PSID-Psiq-Identification") on `unit` after the induction-range report, with the derivation
// above; then the results kept (Psi_magn per row in `calc_results`, the machine's Ld, Lq of
// the last point in H, the grid in `ident_grid`), the iron-loss and air-gap sections.
void write_psidq_tables(int unit, PsidqGrid& grid, const PsidqTableInputs& in);

}  // namespace quelm::qsl
