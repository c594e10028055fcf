// The nearest geometry point and geometry line at a picked position.
#pragma once

namespace quelm::ui {

// `pick_point`: the nearest geometry point closer than 0.1 * factor * the diagonal of the zoom
// window; status 0 with its key and (x, y) moved onto it, else 1 (" Point not selected!!" when
// there are points). Ties go to the lower key; a point within 1e-15 ends the search at once.
void pick_point(float& x, float& y, float factor, int& key, int& status);

// `find_geom_point_near`: the nearest geometry point to (x, y) within a share of the zoom
// window's diagonal that the pick mode chooses (0: 0.1, 1: 0.8, 3 and 4: 0.025, 5 and
// negative: 0.02, 6: 0.005, 8: 0.2, other modes up to 10: the whole window); modes above 10
// search nothing. A point found: its key, and (x, y) moved onto it; else key 0, (x, y) kept.
void find_geom_point_near(float& x, float& y, int& key, int pick_mode);

// `pick_line`: the geometry line nearest to (x, y) among those whose chord circle (the circle
// with the chord as diameter) holds the point; an arc about the origin (a negative point key,
// equal end radii) is measured along the arc. Status 0 with its key, else 1 and
// " Line not selected!!". Ties go to the lower key.
void pick_line(float x, float y, int& key, int& status);

}  // namespace quelm::ui
