// Relative reluctivity and field strength of permanent magnets from the piecewise-linear
// tables of their attached curves (`mc_key_curves`): on table interval i the reluctivity is
// slope(i) h + base(i) with h = B - B0 of the member (set) used.
#pragma once

namespace quelm::model {

// nu of magnet curve key `a`, member c (lowered to the number of members and written back), at
// the flux density b; b receives the member's offset B0. dnu = 0. A missing curve: message
// " Magnetic curve B(H) does not exist ", nu = 1, status 1, b unchanged.
void pm_curve_nu(int a, int& c, float& b, float& nu, float& dnu, int& status);

// The same with the field strength H = nu 795774.7 (B - Br) of set s; b is not changed.
// A missing curve: message " Magnetic curve B(H) does not exist", nu = 1, status 1, H unset.
void pm_curve_h(int a, int& s, float b, float& h, float& nu, float& dnu, int& status);

// Whether key `a`, member c (lowered as above), has a curve the two routines read: false where
// they report the missing curve. Writes nothing, so any thread may ask.
bool pm_curve_present(int a, int c);

}  // namespace quelm::model
