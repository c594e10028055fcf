// The nearest geometry point and geometry line at a picked position.
#pragma once

namespace quelm::ui {

// `pick_point`: the nearest geometry point closer than 0.1 * factor * the diagonal of the zoom
// window; status 0 with its key and (x, y) moved onto it, else 1 (" Point not selected!!" when
// there are points). Ties go to the lower key; a point within 1e-15 ends the search at once.
void pick_point(float& x, float& y, float factor, int& key, int& status);

// `nearest_geom_point`: the nearest geometry point (lines or not) to (x, y) within the share
// of the zoom window's diagonal that the pick mode chooses (as find_geom_point_near); modes
// above 10 search nothing. A point found: its key, and (x, y) moved onto it; else key 0. The
// position input snaps with it.
void nearest_geom_point(float& x, float& y, int& key, int pick_mode);

// `snap_status` of the point finders.
inline constexpr int kSnapNothing = 1;   // lines searched, nothing found (0: nothing searched)
inline constexpr int kSnapEndPoint = 2;  // moved onto an end point of a geometry line
inline constexpr int kSnapOnLine = 3;    // moved onto a point of a geometry line

// `find_geom_point_near`: the picked (x, y) pulled onto the nearest end point of a geometry
// line, or, before any end point is found, onto the foot on a straight line or an arc about
// the origin, within a radius of max(w, h) * f * p (f from the pick mode: negative 0.02, 0
// 0.1, 1 0.8, 2, 7, 9, 10 1.0, 3 and 4 0.025, 5 0.02, 6 0.005, 8 0.2; above 10 no search; p
// the clamped pick distance). `last_point` is never returned again. Status 2 or 3 as
// moved, 1 nothing found; unchanged (0) without lines or for modes above 10. `line_key` the
// line that gave the point.
void find_geom_point_near(float& x, float& y, int& status, int pick_mode, int& last_point,
                          int& line_key);

// `snap_point`: find_geom_point_near, then with the grid on the nearest of the four grid
// points around the position when it lies closer than the geometry point (or none was found);
// x at least 0 in r-z models. The point is marked.
void snap_point(float& x, float& y, int& status, int pick_mode);

// `pick_line`: the geometry line nearest to (x, y) among those whose chord circle (the circle
// with the chord as diameter) holds the point; an arc about the origin (a negative point key,
// equal end radii) is measured along the arc. Status 0 with its key, else 1 and
// " Line not selected!!". Ties go to the lower key.
void pick_line(float x, float y, int& key, int& status);

}  // namespace quelm::ui
