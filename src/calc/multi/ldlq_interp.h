// Ld, Lq and the magnet flux of the identification grid (`ident_grid`) at an arbitrary current
// and current angle, for the characteristics and operating-point calculations.
#pragma once

namespace quelm::calc {

// `interp_ldlq_table`: bilinear in |current| (A) over the grid currents (their count `n_cur`
// of `multi_ctrl`) and in `beta` (degrees) over the first `n_beta` grid angles (falling).
// Outside the grid the values of its edge; angle intervals of no width are passed over. The
// inductances come out times scale squared, the flux as an RMS value times scale. n_beta 1 is
// the first grid point whatever the current; n_beta 0 or less writes nothing.
void interp_ldlq_table(float current, float beta, float& ld, float& lq, float& psi, float scale,
                       int n_beta);

}  // namespace quelm::calc
