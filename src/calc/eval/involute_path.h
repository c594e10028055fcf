// The conductor path of an involute coil end: from the slot axially up, a bend into an involute
// of a circle about the machine axis that climbs to its top radius over half the coil pitch, a
// bend at the top, an arc over the crossing, and the second involute back into the slot of the
// other coil side. The involutes are those of circles about the z axis; each base circle is
// chosen so that the involute joins its two radii over its angle.
#pragma once

#include "model/windings/end_winding_paths.h"

namespace quelm::calc {

// Error codes of `evol_wind_path`.
inline constexpr int kEvolDone = 0;
inline constexpr int kEvolZeroAngle = 1;   // a half-pitch angle of zero
inline constexpr int kEvolNoInvolute = 2;  // pitch not above its half, a top radius equal to its
                                           // coil-side radius, or a path beyond 256 points
inline constexpr int kEvolZeroRadius = 3;  // a radius not positive
inline constexpr int kEvolTooLow = 4;      // end winding too low, or equal bottom and top levels

// The geometry of one involute coil end (angles in degrees, lengths in metres).
struct EvolGeometry {
  double phi1 = 0.0;         // angle of the first coil side
  double pitch = 0.0;        // coil pitch
  double half_pitch = 0.0;   // the angle of the first involute
  double r1 = 0.0, r2 = 0.0;        // coil-side radii
  double top1 = 0.0, top2 = 0.0;    // top radii of the two involutes
  double bend_bottom1 = 0.0, bend_bottom2 = 0.0, bend_top1 = 0.0, bend_top2 = 0.0;
  double bottom1 = 0.0, bottom2 = 0.0;  // levels at the bottom of the involutes
  double top_level1 = 0.0, top_level2 = 0.0;
  double height = 0.0;  // end winding height
};

// `inv_involute`: u with u - atan(u) = a by the fixed-point step u := u + (a - (u - atan u)).
double inv_involute(double a);

// `evol_base_radius`: the base radius b (negated when ra > rb) of the involute that joins the
// radii ra and rb over the polar angle `alpha` (rad), and its roll parameter x0 at the smaller
// radius.
void evol_base_radius(double ra, double rb, double alpha, double& b, double& x0);

// `evol_point`: the point at polar offset t (rad) along the involute from phi0 to phi_e of
// slope s (rise per metre of radius), base radius b and start roll parameter x0.
model::Pt3 evol_point(double t, double phi0, double phi_e, double s, double b, double x0);

// `evol_wind_path`: the points of the coil end (z = 0 at the core face), or an error code; no
// point is written on an error.
[[nodiscard]] int evol_wind_path(const EvolGeometry& g, model::EwPath& path);

}  // namespace quelm::calc
