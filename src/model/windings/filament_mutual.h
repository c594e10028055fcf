// The mutual inductance of two straight filaments in any relative position, in closed form
// (Grover's formula), with the small vector routines it rests on. The kernel of the end-winding
// inductances: sums over the segment pairs of two conductor paths.
//
// All values are in double precision; the tolerances are single-precision constants widened to
// double, so that the branch decisions are those of the single-precision tolerances.
#pragma once

#include "base/numbers.h"

namespace quelm::model {

// A point or vector in space, metres.
struct Pt3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

inline Pt3 operator+(const Pt3& a, const Pt3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Pt3 operator-(const Pt3& a, const Pt3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Pt3 operator*(const Pt3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }

inline constexpr double kFilAngleTol = 0.0010000000474974513;
inline constexpr double kFilHalfPi = kHalfPiD;
inline constexpr double kFilPi = kPiD;
inline constexpr double kFilLengthTol = 9.999999960041972e-13;
inline constexpr double kFilEndTol = 9.999999974752427e-7;
inline constexpr double kFilProjTol = 1.000000023742228e-32;

double vec_dot(const Pt3& a, const Pt3& b);
Pt3 vec_cross(const Pt3& a, const Pt3& b);
double vec_length(const Pt3& a);
// The angle between a and b in [0, pi]; 0 when either vector has no length.
double vec_angle(const Pt3& a, const Pt3& b);
double point_distance(const Pt3& p, const Pt3& q);

// The foot of P on the line through A and B. A line without length (|B - A|^2 below the
// projection tolerance) writes "no vector defined" to standard output and leaves `foot` as it
// was.
void projection_on_line(const Pt3& a, const Pt3& b, const Pt3& p, Pt3& foot);

// The feet q1 (on the line A + r u) and q2 (on the line C + s w) of the common perpendicular of
// two lines that are not parallel.
void lines_common_perp(const Pt3& a, const Pt3& u, const Pt3& c, const Pt3& w, Pt3& q1, Pt3& q2);

// Where P lies against the segment A B: 1 before A, 2 between A and B (or on an end), 3 beyond
// B, -1 off the line.
int point_on_segment_class(const Pt3& a, const Pt3& b, const Pt3& p);

// `filament_mutual`: the Neumann integral of the segments A B and C D, the mutual inductance
// divided by mu0 / 4 pi (metres). Perpendicular segments give 0; touching or collinear segments
// whose logarithms break down give 0, intersecting lines keep the logarithmic part only; a
// segment without length gives 0.
double filament_mutual(const Pt3& a, const Pt3& b, const Pt3& c, const Pt3& d);

}  // namespace quelm::model
