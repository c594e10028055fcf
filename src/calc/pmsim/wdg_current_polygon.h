// Services on windings that the calculation drivers share: one winding's current spread as an
// impressed current density over its superelements, and whether a winding lies inside a polygon
// (the force or move path) or outside it.
#pragma once

#include <span>

namespace quelm::calc {

// `set_wdg_current`: winding `key` (0: none, nothing changes) gets `current` and `second` (A) as
// its current and second value; every superelement of each of its subregions the densities
// d N current / A and d N second / A, with d the subregion's direction, A the element area of
// the subregion's superelements (densities 0 when A is 0) and N the turns the subregion carries
// (`coil_side_turns`). Every
// subregion of the winding becomes current-fed (type 1).
void set_wdg_current(int key, float current, float second);

// `wdg_in_polygon`, `wdg_out_polygon`: the first node of the first element of the winding's
// first subregion tested against the polygon (m; fewer than 3 points: no polygon). The winding
// is counted (found 1, count + 1, last_key = key) when the node lies strictly inside, or
// outside or on the boundary; else found 0 and count, last_key unchanged. A winding without
// subregions or elements is counted by neither.
void wdg_in_polygon(int key, std::span<const float> xpoly, std::span<const float> ypoly,
                    int& found, int& count, int& last_key);
void wdg_out_polygon(int key, std::span<const float> xpoly, std::span<const float> ypoly,
                     int& found, int& count, int& last_key);

}  // namespace quelm::calc
