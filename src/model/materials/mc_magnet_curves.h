// Analytic B(H) curves of permanent magnets from catalogue values, written into the curve
// store: a curve from zero field (MAGCRV), one demagnetisation curve (DEMCRV) and a family of
// up to 10 demagnetisation curves of falling remanence (DEMCRV_BR). What becomes of the
// curves afterwards (display, saving as a curve file) is the caller's.
#pragma once

#include <array>

#include "model/templates/template_args.h"

namespace quelm::model {

// Input values of `calc_magcrv`, in this order: Br (T), muer (pu), corner point K (kA/m),
// A1, A2 (pu), T1, T2 (kA/m), function (1 or 2). They are clamped: all taken as absolute
// values, muer into [1, 1.5], K at least 0.1, T1 and T2 below 0.1 become 1, a function up to
// 1.1 is function 1.
using MagcrvValues = std::array<float, 8>;
// Input values of the demagnetisation curves: Br (T), muer (pu), K (kA/m), Hc (kA/m), the
// temperature coefficients of Br and Hc (%/K) and the magnet temperature (deg C, reference
// 20 deg C). Br, muer, K and Hc are taken as absolute values, muer into [1, 1.5], K below 0.1
// becomes 5.
using DemcrvValues = std::array<float, 7>;
// The second array of the demagnetisation curves: its third value is the number of curves.
using DemcrvCounts = std::array<float, 3>;

// One curve from (0, 0) upward, with mu0 in T per kA/m:
//   function 1: B(H) = Br atan(H/K) 2/pi + mu0 muer H,
//   function 2: B(H) = Br (A1 (1 - exp(-H/T1)) + A2 (1 - exp(-H/T2))) + mu0 muer H,
// in steps of B that grow with B, until B reaches 2 Br (49 points at most). Curve parameter 0.
void calc_magcrv(const MagcrvValues& values);
// One demagnetisation curve: `counts[2]` becomes 0, then `calc_demcrv_br`.
void calc_demcrv(const DemcrvValues& values, DemcrvCounts& counts);
// The family: the temperature coefficients and the magnet temperature go to the magnet data of
// the model; Br(T) and Hc(T) follow from them. With S = Br(T) / (atan(Hc(T)/K) 2/pi), curve k
// of n is B_k(H) = ((S + Br_k)/pi) atan((H + Hc(T))/K_k) + mu0 muer H - (S - Br_k)/2 with
// Br_k = Br(T) - (k - 1) d and K_k = K/sqrt(k), sampled on one grid of at most 43 field
// strengths from -1.5 Hc(T) up to below 0. The count (`counts[2]` rounded): 1 gives 2 curves
// spaced 2S, 2 to 10 that many spaced 2S/(n - 1), above 10 ten spaced 2S/9, 0 or less one.
// A coercive force Hc(T) of 0 leaves the curve store unchanged.
void calc_demcrv_br(const DemcrvValues& values, const DemcrvCounts& counts);

// The calculation macros of the template front end, with the macro's argument record:
// MAGCRV takes par(1..8) as `calc_magcrv`'s values; DEMCRV_BR par(1..7) as the values of the
// demagnetisation curves and gpar(1..3) as their counts; DEMCRV sets gpar(3) := 0 first (one
// curve). ierr becomes 0.
void makro_magcrv(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
void makro_demcrv_br(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
void makro_demcrv(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
