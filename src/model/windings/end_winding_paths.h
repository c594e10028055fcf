// The coil ends of a machine as three-dimensional conductor paths outside the iron core, and
// their inductances: self inductance of every coil end, the full symmetric matrix of the mutual
// inductances between all coil ends of all periods, and the internal inductances.
//
// A path is a polyline of at most 256 points (metres); z is the axial distance from the core end
// face z = 0, which acts as a magnetic mirror. The coil ends of period O (0 .. r - 1) are those of
// period 0 turned about the z axis by O 2 pi / r. A source path is taken as a loop: the path
// itself, its mirror image weighted by the image factor k, and its return through the core face
// split between the short and the long way round (both in the mirror plane, hence 1 + k).
// Receivers are closed by a spiral in the core face back to their first point.
//
// Angles of points are atan2(y, x); the angular step of bends, return paths and spirals is 10
// degrees. The constants are the single-precision values widened to double precision.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "base/numbers.h"
#include "model/windings/filament_mutual.h"

namespace quelm::model {

inline constexpr int kEwMaxPoints = 256;    // points of one path
inline constexpr int kEwMaxCoilEnds = 200;  // coil ends of all periods
inline constexpr double kEwTwoPi = kTwoPiD;
inline constexpr double kEwDegree = kPiD / 180.0;
inline constexpr double kEwStep = 0.1745329350233078;  // 10 degrees
inline constexpr double kEwMu0By4Pi = 1.0000000116860974e-7;
inline constexpr double kEwMu0By8Pi = 5.000000058430487e-8;
inline constexpr double kEwImageFactor = 0.9990000128746033;  // what the leakage macros pass

using EwPath = std::vector<Pt3>;

// Error flags of `ew_path_dist_coil`.
inline constexpr int kEwPathBendTooLarge = 1;   // "Bending radius to bid" in the macros
inline constexpr int kEwPathPerimeterSmall = 2;  // "Perimeter radius to small"
inline constexpr int kEwPathSpanRefused = 3;     // span below two slots, or beyond 256 points

// Status of the inductance sums.
inline constexpr int kEwDone = 0;
inline constexpr int kEwTooManyCoils = 1;  // no coil end, no period, or more than 200 coil ends
inline constexpr int kEwPathTooLong = 2;   // a path or a derived path beyond 256 points

// `ew_path_tooth_coil`: the 22 points of a tooth-coil end from the coil side at alpha1 (degrees)
// and radius b over the pitch (degrees): up from the core face, a quarter bend of radius h
// towards the second coil side, straight across at the end height H, a quarter bend down and
// down to the core face.
EwPath ew_path_tooth_coil(double alpha1, double pitch, double b, double h, double height);

// `ew_path_dist_coil`: the end of a distributed coil over span n = round(pitch / slot pitch)
// slots of a machine of `slots` slots: up from the first coil side (radius g) to a third of the
// end height w, out to the perimeter radius v, up to the top, along a polygon of one vertex per
// slot pitch whose radius falls from v to m, and down to the second coil side (radius m); bends
// of radius u. n + 41 points. Returns 0, or kEwPathPerimeterSmall (g > v or m > v) before
// kEwPathBendTooLarge (u > m 2 pi / slots, 3 u >= w, or 2 u > v - g), or kEwPathSpanRefused (a
// span of fewer than two slots has no top polygon; a span that needs more than 256 points);
// `path` is empty then.
int ew_path_dist_coil(int slots, double alpha1, double pitch, double g, double m, double v,
                      double u, double w, EwPath& path);

// Path operations. Those that make longer paths return false (and an empty path) when the
// result would exceed 256 points.
EwPath ew_mirror_path(const EwPath& path);
// Return paths in the core face at the return radius, from the last point back to the first:
// the short way (decreasing angle over the angle from the first to the last point, taken in
// [0, 2 pi)) and the long way (increasing angle over the rest of the circle).
bool ew_return_short(double radius, const EwPath& path, EwPath& out);
bool ew_return_long(double radius, const EwPath& path, EwPath& out);
// The path followed by a spiral in the core face from its last point back to its first.
bool ew_close_path(const EwPath& path, EwPath& out);
// Every segment moved by half the wire diameter towards the line through the origin parallel to
// it; 2 (q - 1) points for q. A segment without such a direction (no length, or on a line
// through the origin) stays where it is.
bool ew_offset_path(double wire_dia, const EwPath& path, EwPath& out);
EwPath ew_rotate_path(double angle, const EwPath& path);

// Sum of the filament kernel over every segment pair, times mu0 / 4 pi (H); 0 when either path
// has fewer than two points.
double calc_path_mutual(const EwPath& source, const EwPath& receiver);

// The loop inductance of the source path against a receiver path (see above), with the return
// radius and the image factor k. False when a return path does not fit.
bool ew_loop_induct(const EwPath& source, const EwPath& receiver, double return_radius,
                    double image, double& value);

// A symmetric matrix of the coil ends, 0-based.
struct EwMatrix {
  int n = 0;
  std::vector<double> v;
  void resize(int count) {
    n = count;
    v.assign(static_cast<std::size_t>(count) * static_cast<std::size_t>(count), 0.0);
  }
  double& at(int i, int j) {
    return v[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + static_cast<std::size_t>(j)];
  }
  double at(int i, int j) const {
    return v[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + static_cast<std::size_t>(j)];
  }
};

// `calc_ew_self_induct`: for every coil end of period 0 (`paths`, n_c of them) the loop
// inductance of its path against the closed offset copy of itself (its own wire diameter),
// repeated for the r periods; `total` = n_c r.
int calc_ew_self_induct(std::span<const EwPath> paths, int periods,
                        std::span<const double> wire_dia, double return_radius, double image,
                        int& total, std::vector<double>& result);
// `calc_ew_mutual_induct`: the mutual inductances between all n_c r coil ends (row k the source,
// column j the closed receiver), the periods after the first copied from the first, the lower
// triangle mirrored from the upper; the diagonal stays 0 for the self inductances.
int calc_ew_mutual_induct(std::span<const EwPath> paths, int periods, double return_radius,
                          double image, int& total, EwMatrix& matrix);
// `calc_ew_internal_induct`: mu0 / 8 pi times the length of every path, repeated for the periods.
int calc_ew_internal_induct(std::span<const EwPath> paths, int periods, int& total,
                            std::vector<double>& result);

// Sum of the segment lengths; 0 for fewer than two points.
double ew_path_length(const EwPath& path);

}  // namespace quelm::model
