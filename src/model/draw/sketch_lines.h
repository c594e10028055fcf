// Lines and the small symbols built from them (arrows, dimension arrows, a ray, a cross,
// circles and arcs) that sketches, previews, 3-D plots and current-direction marks share.
//
// All positions are window coordinates of the kernel, angles radians counter-clockwise from
// the x axis, sizes window units. A symbol is laid out in a frame of its own (x along its
// direction, y to its left) and placed by turning it through its angle about its reference
// point. `draw_line_dxf` and the routines that draw through it (`draw_circle` with mode 0,
// `draw_arc_dxf`, `draw_circle_dxf`) record their lines in the DXF capture while it is on
// instead of drawing them; the arrows, the ray and the cross always draw.
//
// Only `draw_line_col` and `draw_line_dxf` look at the graphics switch; callers of the symbols
// decide themselves whether to draw.
#pragma once

namespace quelm::model {

// A line in the colour's entry of `line_colour_map` (colours 1..16; any other colour goes to
// the kernel as it is), no flush. The colour is set only when it differs from
// `last_line_colour`. Nothing while graphics are off; never captured.
void draw_line_col(float x1, float y1, float x2, float y2, int colour);
// While the DXF capture runs the segment is recorded as a line entity and not drawn; otherwise
// it is drawn in the colour and the picture flushed (nothing while graphics are off).
void draw_line_dxf(float x1, float y1, float x2, float y2, int colour);

// An arrow of shaft length `length` starting at (x0, y0) in the direction `angle`; its head
// lines reach 0.25 `size` back along the shaft and 0.15 `size` to each side.
void draw_arrow_from(float x0, float y0, float length, float angle, float size, int colour);
// An arrow of shaft length `size` in the direction `angle` whose tip is (x0, y0).
void draw_arrow_rot(float x0, float y0, float angle, float size, int colour);
// A dimension line from (x1, y1) to (x2, y2) with an arrow head of `size` at each end.
void draw_dim_arrow(float x1, float y1, float x2, float y2, float size, int colour);
// A line from (x0, y0) of the length in the direction `angle`.
void draw_ray(float x0, float y0, float angle, float length, int colour);
// A horizontal and a vertical line of half length r through (x0, y0); nothing for r = 0. The
// fourth argument is not read (the cross is never turned).
void draw_cross(float x0, float y0, float r, float unused, int colour);
// A circle of radius r about (x0, y0): mode 0 its 360 edges drawn in the colour through
// `draw_line_dxf`; mode > 0 a 20-gon filled, any other mode a 360-gon filled, in black (8)
// whatever the colour. The polygon attributes (no edge, filled, colour 8) are set even for
// r = 0, which draws nothing else.
void draw_circle(float x0, float y0, float r, int colour, int mode);
// The most points of one arc of `draw_arc_dxf` (a sweep of many turns is cut to them).
inline constexpr int kMaxArcPoints = 1000;
// The arc about (x0, y0) from the angle `start` counter-clockwise to `end` (negative angles
// taken a turn higher; an end below the start a turn further), as chords through
// `draw_line_dxf` with one point per 4 degrees of the sweep (at least 2, at most
// kMaxArcPoints). Nothing for r = 0, a sweep below 1e-6 or angles that are not finite.
void draw_arc_dxf(float start, float end, float x0, float y0, float r, int colour);
// The circle of radius r about (x0, y0) as 360 chords of one degree through `draw_line_dxf`,
// the first starting at (x0 + r, y0); nothing for r = 0.
void draw_circle_dxf(float x0, float y0, float r, int colour);

}  // namespace quelm::model
