// Polyline input by pointer: points picked one at a time are appended to the caller's polyline
// and drawn at once; in the polar coordinate system a segment between points of nearly equal
// radius is entered as an arc of many points, and straight segments may be subdivided. The end
// key closes a polygon, key 0 takes the last segment back.
#pragma once

#include <span>
#include <vector>

namespace quelm::ui {

inline constexpr int kPolylineCapacity = 10000;

// State of the polyline being entered and the spacings of its points.
struct PolylineInput {
  bool operator==(const PolylineInput&) const = default;
  std::vector<int> seg_stack;  // points per added segment, both ends counted
  std::vector<int> seg_stack_sp;  // the same for the salient-pole variant
  float poly_step = 0.0f;      // straight subdivision spacing, m (0: none)
  float arc_step = 0.0f;       // arc point spacing, m (0: the model's node spacing on first use)
};

PolylineInput& polyline_input();

// The arc point spacing that an unset `arc_step` takes: the smallest distance of two
// neighbouring nodes on the node chains, 0 without chains (the arc is then cut by its angle,
// a hundred points per radian).
float arc_spacing_of_model();

// Locator keys of the input.
inline constexpr int kKeyUndo = 0;
inline constexpr int kKeyEnd = 46;

// Adds the located point (x, y) to the polyline xs, ys of n points (capacity: the shorter of
// the two spans, at most 10000). `from_main_view` is 0 for a point read through the magnified
// inset (a tenth of the snap distance). `mode` 0 closes the polygon on the end key, 1 adds
// nothing then. `colour` <= 0 draws in the polyline colour; `pct` is the radius tolerance of
// arcs in percent. A point within the snap distance of the last one replaces it. At 9999
// points, or when an arc or subdivision would leave no room for its points, " Number of points
// too large !!" is shown and nothing added; an arc or subdivision of more than 9900 points is
// ignored. On return (x, y) hold the point used.
void add_polyline_pnt(int& n, float& x, float& y, std::span<float> xs, std::span<float> ys,
                      int from_main_view, int key, int mode, int colour, float pct);

// The polyline of one pointer series: from no point, every pick of the locator (marked) added
// until the end key, which closes a polygon in mode 0; key 0 takes the last segment back.
// Returns the number of points in xs, ys.
int input_polyline(std::span<float> xs, std::span<float> ys, int mode, int colour, float pct);

// `add_polyline_pnt_sp`, the salient-pole rotor's variant with its own segment stack (same
// arguments, undo, first point, closing, colour and point limit). It differs in: no early
// replace of the last point; a negative start angle takes the end angle one turn on when the
// end lies clockwise of it (or below zero from a positive start), and an angle step beyond a
// full turn is brought back once; an arc needs |r2 dphi| above the square of the snap distance
// and has no 12-degree limit; its points are spaced by `poly_step` (when 0: |dphi| x 100 + 4
// points, at most 2000); straight segments are never subdivided; and a straight step within
// the snap distance replaces the last point (drawn over in the background colour) once the
// polyline has two points, and is ignored before.
void add_polyline_pnt_sp(int& n, float& x, float& y, std::span<float> xs, std::span<float> ys,
                         int from_main_view, int key, int mode, int colour, float pct);

// The same for a point given by value (a script's path), not picked: no snap distance, so a
// point is left out only where it equals the last one; no end or undo key.
void add_polyline_pnt_given(int& n, float x, float y, std::span<float> xs, std::span<float> ys,
                            int colour, float pct);

}  // namespace quelm::ui
