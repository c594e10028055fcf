// The 36-slot stator-like ring of the meshing and drawing benchmarks: a bore (r 0.05) and an
// outer circle (r 0.08) laid as arc node chains, and 36 closed square slots of 5 mm at r 0.065
// laid as straight chains (about 1,000 chains in all), in the polar co-system.
#pragma once

#include <cmath>
#include <numbers>

#include "base/control_state.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/geometry/window_extent.h"

namespace quelm::bench {

inline constexpr int kRingSlots = 36;

// A full circle about the origin as two half arcs of `nodes` nodes each.
inline void ring_circle(float r, int nodes) {
  const float pi = std::numbers::pi_v<float>;
  float r1 = r, p1 = 0.0f, r2 = r, p2 = pi;
  model::ndchn_arc_center(r1, p1, r2, p2, nodes, 0.0f);
  r1 = r, p1 = pi, r2 = r, p2 = 2.0f * pi;
  model::ndchn_arc_center(r1, p1, r2, p2, nodes, 0.0f);
}

inline void slotted_ring() {
  control().coord_system = kCoordPolar;
  model::set_window_extent(-0.08f, -0.08f, 0.08f, 0.08f, 0);
  ring_circle(0.05f, 145);
  ring_circle(0.08f, 145);
  for (int k = 0; k < kRingSlots; ++k) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / kRingSlots;
    const float cx = 0.065f * std::cos(a), cy = 0.065f * std::sin(a), h = 0.0025f;
    const float xs[5] = {cx - h, cx + h, cx + h, cx - h, cx - h};
    const float ys[5] = {cy - h, cy - h, cy + h, cy + h, cy - h};
    for (int i = 0; i < 4; ++i) {
      float x2 = xs[i + 1], y2 = ys[i + 1];
      model::ndchn_line(xs[i], ys[i], x2, y2, 4, 0.0f);
    }
  }
}

}  // namespace quelm::bench
