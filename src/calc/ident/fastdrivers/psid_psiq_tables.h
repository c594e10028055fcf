// The result-file sections of the fast flux-linkage identification: the current angles of the
// no-load test, the flux linkages and torques over the d/q current grid, the inductances
// derived from them (with the fills where a quotient is undefined), then the per-point iron
// losses and the air-gap Fourier section.
#pragma once

#include "calc/ident/fastdrivers/psid_psiq_grid.h"

namespace quelm::calc {

inline constexpr const char* kPsidqSeparator =
    "[********************************************************   ";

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
  float speed = 0.0f;        // 1/min, for the loss section
};

// The Ld/Lq derivation on `grid`: Psi_q and the simulated torque 0 where Iq = 0, beta below
// 0.01 degree 0, Psi_magn per row (the no-load value where no point with Id = 0 carries
// torque), Ld and Lq per point by the quotients and their fill rules, then, with more than two
// rows and columns, by the splines through each line. `sim_torque` receives the simulated
// torque (m/2) p (Psi_d Iq - Psi_q Id) of every point. No output.
void derive_psidq_inductances(PsidqGrid& grid, const PsidqTableInputs& in,
                              PsidqGrid::Table& sim_torque);

// The two tables ("Function: PSID-Psiq-Identification", "Function: Ld-Lq-Identifikation aus
// PSID-Psiq-Identification") on `unit` after the induction-range report (the largest number
// of nonlinear passes `iterations`), with the derivation above; then the results kept (Psi_magn
// per row, the grid's |Iq| per row and beta per column, Ld, Lq and the currents in
// `ident_grid`, the machine's Ld and Lq of the last point in H), the iron-loss and air-gap
// sections.
void write_psidq_tables(int unit, PsidqGrid& grid, const PsidqTableInputs& in, int iterations);

}  // namespace quelm::calc
