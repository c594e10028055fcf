// How the template frame lays the node chains of a sector description: each chain turned about
// the origin by the template's start angle.
#pragma once

#include "model/templates/template_frame.h"

namespace quelm::model {

// A point of the model (4-byte reals, as the chain and mesh services take them).
struct FloatPoint {
  float x = 0.0f, y = 0.0f;
};

// The local point p turned about the origin by `angle` (rad).
FloatPoint turn_point(TplPoint p, double angle);

// Lays the chain c turned by `angle`; false when its store reported a failure. A chain with
// fewer than 1 node or shorter than 1e-6 m is left out (and is no failure).
bool lay_chain(const TplChain& c, double angle);

}  // namespace quelm::model
