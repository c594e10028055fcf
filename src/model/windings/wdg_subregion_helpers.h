// Coil sides made from single superelements, and the winding whose coil sides lie at a radius
// of their own (the excitation winding of a synchronous machine among its phase windings).
#pragma once

namespace quelm::model {

// `new_sr_for_se`: a new subregion of winding `wb` (name of four blanks, direction word 1,
// everything else 0) holding superelement `se` alone; the superelement points to it. Its key is
// returned in `sr`.
void new_sr_for_se(int se, int& sr, int wb);

inline constexpr int kRadialOddFound = 1;
inline constexpr int kRadialOddNone = 0;
inline constexpr int kRadialOddTooFew = -1;  // fewer than three windings with coil sides

// `find_radial_odd_winding`: every winding with coil sides gets the mean radius of their
// centres (the mean label point of each coil side's superelements); windings without coil sides
// are left out. The values sorted ascending (equal ones in table order), v1 <= v2 the two
// smallest and vn-1 <= vn the two largest: with `reference` 0 the innermost winding is odd
// when v2 - v1 exceeds 1000 times vn - vn-1, else the outermost when vn - vn-1 exceeds 1000
// times v2 - v1 (differences within 1e-3 of vn, the spread of the centres of coil sides meshed
// on one radius, count as 0); with a reference radius (m) the innermost when the reference lies
// between v1 and v2, else the outermost when it lies between vn-1 and vn. Status
// kRadialOddFound with `wb` its key, kRadialOddNone, or kRadialOddTooFew; `wb` is 0 unless found.
void find_radial_odd_winding(int& status, int& wb, float reference);

}  // namespace quelm::model
