// The contour of one hole of the hole templates: two circles of radii R1 (inner, towards the
// origin) and R2 (outer), each stretched by a straight piece of width B1 and B2, joined by their
// common outer tangents. Degenerate sizes give a plain circle, a rounded slot or a polygon.
//
// A hole is laid out in its own frame: x across the hole (positive towards larger polar
// angles), y radial, the centre of circle 1 on the y axis at the distance rc from the origin.
// A point (x, y) of a hole whose centre line lies at the polar angle alpha is the polar point
// (sqrt(x^2 + y^2), alpha + atan2(x, y)). Single-precision arithmetic throughout, lengths in
// metres, angles in radians.
#pragma once

#include <vector>

namespace quelm::model {

// A point of a hole in the hole's own frame.
struct HolePoint {
  float x = 0.0f, y = 0.0f;
};
using HoleLine = std::vector<HolePoint>;

// A point list in polar form (radius, angle), as the node chains are laid.
struct PolarLine {
  std::vector<float> r, phi;
  int size() const { return static_cast<int>(r.size()); }
};

// Longest point list of one chain of a hole template.
inline constexpr int kHoleMaxPoints = 800;

// Sizes of one hole (m): rc distance of the centre of circle 1 from the origin, r1 and r2 the
// circle radii, b1 and b2 the widths of the straight bottom and top pieces, d the radial
// distance of the two circle centres.
struct HoleDims {
  float rc = 0.0f, r1 = 0.0f, r2 = 0.0f, b1 = 0.0f, b2 = 0.0f, d = 0.0f;
};

// The sizes from millimetres: a radius below a tenth of its piece width counts as 0 (a sharp
// corner).
HoleDims hole_dims_mm(float rc, float r1, float r2, float b1, float b2, float d);

// Whether the sizes describe no hole: a negative d, or d, R1 and R2 all (almost) zero.
bool hole_degenerate(const HoleDims& dims);

// How the pieces of a hole are counted:
// kSection: HOLE_MULTI (arc counts nint(length / h), top and bottom pieces equalised);
// kSingle: HOLE_GENERAL (as kSection, and both arcs take the larger count when R1 and R2 are
//   both non-zero);
// kHalves: HOLE_TEETH (arcs nint(length / h) + 1, pieces not equalised).
enum class HoleCounting { kSection, kSingle, kHalves };

// The right half of a hole with its tangent points and the point counts of its pieces.
struct HoleShape {
  HoleDims dims;
  float theta = 0.0f;  // angle of the tangent line's normal below the x axis
  HolePoint t1, t2;    // tangent points on circle 1 and circle 2
  float h = 0.0f;      // target point spacing
  float tangent_length = 0.0f;
  int nodes = 4;       // points of a whole plain circle
  int n_arc1 = 2, n_arc2 = 2, n_tangent = 2, n_top = 0, n_bottom = 0;
  bool plain_circle = false;
  // A tangent line of non-zero length: its point spacing sets the counts of connecting arcs.
  bool has_tangent() const { return tangent_length > 1e-6f; }
  float half_b1() const { return 0.5f * dims.b1; }
  float half_b2() const { return 0.5f * dims.b2; }
  float bottom_y() const { return dims.rc - dims.r1; }
  float top_y() const { return dims.rc + dims.d + dims.r2; }
};

// The shape of a hole: tangent points, spacing h (from `nodes` points on the full circle and
// the density factor f, 1 .. 3) and the point counts; no list of it exceeds kHoleMaxPoints.
HoleShape hole_shape(const HoleDims& dims, int nodes, float f, HoleCounting counting);

// Right half (x >= 0): from the bottom point of circle 1 along circle 1 to T1, along the
// tangent line to T2, along circle 2 to its top point. Coincident points appear once.
HoleLine hole_right_half(const HoleShape& s);
// HOLE_TEETH's first half chain: from the bottom centre along the bottom half piece, circle 1
// and the tangent line to T2; and its second: from T2 along circle 2 and the top half piece to
// the top centre.
HoleLine hole_lower_quarter(const HoleShape& s);
HoleLine hole_upper_quarter(const HoleShape& s);
// The whole top and bottom pieces (from the right corner to the left one); empty when the
// piece has no width.
HoleLine hole_top_piece(const HoleShape& s);
HoleLine hole_bottom_piece(const HoleShape& s);
// The right halves of the top and bottom pieces of a half hole, from the right corner to the
// centre line; empty when the piece has no width.
HoleLine hole_top_half_piece(const HoleShape& s);
HoleLine hole_bottom_half_piece(const HoleShape& s);

// Parts of a plain circle of radius R1 about (0, rc), sampled in steps of 2 pi / nodes from its
// bottom point: the whole circle (closing on its first point), the right half (bottom to top)
// and the left half (top to bottom), each half ending exactly on its end point.
enum class CirclePart { kWhole, kRightHalf, kLeftHalf };
HoleLine hole_circle(const HoleShape& s, CirclePart part);

// The point where connecting arcs meet the right side of a hole: T1 (down) or T2 (up) of a
// general hole; of a plain circle the widest point of its samples (up only).
HolePoint hole_connecting_point(const HoleShape& s, bool up);

// The points mirrored about the hole's centre line (x -> -x).
HoleLine mirror_hole_line(const HoleLine& line);

// The points of a hole whose centre line lies at the angle alpha, in polar form.
PolarLine hole_line_polar(const HoleLine& line, float alpha);

// The arc about the origin that joins two neighbouring holes, whose centre lines lie at the
// angles alpha_a < alpha_b: from the connecting point p of hole a (right side) to the mirror
// image of p on hole b, at the radius of p. Its count follows the point spacing of the tangent
// line, else the factor c over the largest of R1, B1/2 and B2/2. Empty when the holes overlap
// there.
PolarLine hole_connecting_arc(const HoleShape& s, HolePoint p, float alpha_a, float alpha_b,
                              float c);

}  // namespace quelm::model
