// The script's own loss and demagnetisation functions, called by the computational side for
// every element: `pfe` (iron losses, with seven or nine arguments) and `dmg` (the magnetisation
// of a magnet element under its field). Each entry returns 1 with the function's first two
// results (single precision); a function that is missing, fails, returns too few numbers or
// a status of 0 is a script error that ends the calculation.
#pragma once

namespace quelm::qsl {

// pvh, pvw, status = pfe(bx, by, khy, frq, kfs, z, d): hysteresis and eddy-current losses.
int qsl_call_pfe(const float& bx, const float& by, const float& khy, const float& frq,
                 const float& kfs, const int& z, const float& d, float& pvh, float& pvw);
// pvh, pvw, status = pfe(bx, by, bmin, bmax, frq, nu, elkey, z, d).
int qsl_call_pfe_ext(const float& bx, const float& by, const float& bmin, const float& bmax,
                     const float& frq, const float& nu, const float& elkey, const int& z,
                     const float& d, float& pvh, float& pvw);
// magn, alpha, status = dmg(elkey, magn, alphaM, murpm, Bd, Bq, Hd, Hq, alphaH, Hclim): the
// magnetisation and its angle.
int qsl_call_dmg(const float& elkey, const float& magn_in, const float& alpha_m,
                 const float& murpm, const float& bd, const float& bq, const float& hd,
                 const float& hq, const float& alpha_h, const float& hclim, float& magn,
                 float& alpha);

}  // namespace quelm::qsl
