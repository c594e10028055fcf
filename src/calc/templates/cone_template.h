// Konussystem 1 (STAT_MOTOR_1): the axisymmetric (r-z) model of a plunger magnet - a stationary
// core with a conical part and an iron shell above the air gap, a moving armature with a front
// and a rear bore below it - with a closed force path round the armature.
#pragma once

#include <array>

#include "model/templates/template_args.h"

namespace quelm::calc {

// The 23 key points (r, z) in metres of the parameters: par[0..14] in millimetres (par[5] the
// cone angle in degrees), gpar[1] the air gap in millimetres (below 0.1 mm taken as 0.2 mm).
// Points 0..11 run round the core (11 = 0), points 12..22 round the armature (22 = 12).
struct ConeKeyPoints {
  std::array<float, 23> r{}, z{};
  float gap = 0.0f;  // metres; the armature's top face lies at z = -gap
};
ConeKeyPoints stat_motor_1_key_points(const model::TplPar& par, const model::TplGpar& gpar);

// The point count of segments 1..21 ([k - 1]): segment k of the core joins point k - 1 to k
// (k = 1..11), of the armature point k to k + 1 (k = 12..21). Every count is at least 2.
std::array<int, 21> stat_motor_1_segment_counts(const ConeKeyPoints& p);

// `nodechain_stat_motor_1`: switches the model to r-z coordinates, frames the window, stores
// both contours as two-point node chains (zero-length segments skipped) and the four pieces
// that close the regions between them, and writes the force path: path 1, a closed polyline
// of five points, the only path, defined by its four corners (so that a script run's
// calculation lays it again). ipar and ierr are not used; no history entry is made.
void nodechain_stat_motor_1(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar,
                            int& ierr);

}  // namespace quelm::calc
