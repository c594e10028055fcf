// The geometry menu's construction of points and lines: a line between two picks (an arc about
// the origin on one radius in polar models), a line by length and angle, arcs and circles,
// deleting lines in an area or at a point, merging the points of an area, and the check for
// open ends when the menu is left.
#pragma once

#include <span>

namespace quelm::ui {

inline constexpr int kGeomPointsTooClose = 11;

// `add_geom_line`: the line P1-P2 through the geometry store; status 0, 11 ("Distance between
// points less Pick-distance" on the message row, nothing stored, P1 kept) or the store's. On
// return P1 (r1, phi1) is P2 (r2, phi2), so the next call continues the polyline.
void add_geom_line(float& x1, float& y1, float x2, float y2, int pick_mode, float& r1, float r2,
                   float& phi1, float phi2, int& status);
// `add_geom_line_dir`: the line of `length` mm at `angle` degrees (angle_mode 3: to the x axis,
// else added to the angle of the last such line) from (x1, y1), which becomes its end point.
void add_geom_line_dir(float angle, float length, float& x1, float& y1, int angle_mode,
                       int& status);
// `add_geom_arc`: the arc about (xc, yc) from a1 to a2 (radians, counter-clockwise) as chords of
// max(n, 3) points; an arc about the origin is stored as arc lines.
void add_geom_arc(float xc, float yc, float radius, float a1, float a2, int n);
// The lines wholly inside the polygon of n vertices deleted (fewer than 3: nothing).
void del_geom_lines_area(int n, std::span<const float> x, std::span<const float> y);
// Every line ending at the point deleted.
void del_geom_lines_at_pnt(int point_key);
// The points inside the polygon merged into the first of them, at their mean; the lines inside
// deleted first.
void merge_geom_pnts_area(int n, std::span<const float> x, std::span<const float> y);
// Later lines with the same end points as the first line at point k deleted.
void del_dupl_geom_lines(int k);
// `chk_open_geom_lines`: open 1 when a point ends only one line (those lines drawn in red and
// "RED LINES ARE OPEN ENDED !!DELETE, MODIFY OR CLOSE THEM" on the message line), else 0; the
// parameter file is saved either way.
void chk_open_geom_lines(int& open);

}  // namespace quelm::ui
