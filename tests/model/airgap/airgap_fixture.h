// Stator and rotor parts laid by hand for the air-gap join: ring sectors (or whole rings) of
// node chains about the origin, each meshed at a point, with the corners the templates would
// have saved in `airgap_corners`.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <set>
#include <utility>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh_model_helpers.h"
#include "model/transform/copy_fixture.h"

namespace quelm::model::airgap_test {

inline constexpr float kEighth = static_cast<float>(std::numbers::pi / 4.0);
// Radii of the parts (m): rotor 20 to 49 mm, stator 50 to 80 mm.
inline constexpr float kRotorIn = 0.02f, kRotorOut = 0.049f;
inline constexpr float kStatorIn = 0.05f, kStatorOut = 0.08f;

struct Xy {
  float x = 0.0f, y = 0.0f;
};
inline Xy at_polar(float r, float phi) { return {r * std::cos(phi), r * std::sin(phi)}; }

// The ring sector r0..r1 from angle 0 to `angle`, sides of `side_nodes`, arcs of `arc_nodes`,
// meshed at its middle.
inline void meshed_ring_sector(float r0, float r1, float angle, int side_nodes, int arc_nodes) {
  copy_test::ring_sector(r0, r1, angle, side_nodes, arc_nodes);
}

// A full circle about the origin in two half arcs.
inline void circle_of(float r, int nodes_per_half) { test::circle_chains(r, nodes_per_half); }

// The whole ring r0..r1, meshed.
inline void meshed_ring(float r0, float r1, int nodes_per_half) {
  circle_of(r0, nodes_per_half);
  circle_of(r1, nodes_per_half);
  const Xy m = at_polar(0.5f * (r0 + r1), 0.3f);
  int status = 0;
  status = mesh_se_at_point(m.x, m.y).code;
  ASSERT_EQ(status, 0);
}

// A rotor and a stator about the origin, each meshed, with the air-gap band between them
// left for the join: the rotor a ring from kRotorIn to `rotor_out` (hollow) or a disc of that
// radius, the stator the ring kStatorIn to kStatorOut.
inline void rotor_and_stator(bool hollow, float rotor_out, int nodes_per_half) {
  if (hollow) {
    meshed_ring(kRotorIn, rotor_out, nodes_per_half);
  } else {
    circle_of(rotor_out, nodes_per_half);
    int status = -1;
    status = mesh_se_at_point(0.0f, 0.0f).code;
    ASSERT_EQ(status, 0);
  }
  meshed_ring(kStatorIn, kStatorOut, nodes_per_half);
}

// The corners a stator and a rotor template save for a sector from 0 to `angle`: the air-gap
// pairs (end side first) and the far ends of the two sides.
inline void save_sector_corners(float angle) {
  AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
  const Xy p0 = at_polar(kStatorIn, angle), p1 = at_polar(kStatorIn, 0.0f);
  const Xy p2 = at_polar(kRotorOut, angle), p3 = at_polar(kRotorOut, 0.0f);
  ag.ag_pair_stator.set(1, p0.x, p0.y);
  ag.ag_pair_stator.set(2, p1.x, p1.y);
  ag.ag_pair_rotor.set(1, p2.x, p2.y);
  ag.ag_pair_rotor.set(2, p3.x, p3.y);
  const Xy f1 = at_polar(kStatorOut, angle), f2 = at_polar(kRotorIn, angle);
  const Xy f3 = at_polar(kRotorIn, 0.0f), f4 = at_polar(kStatorOut, 0.0f);
  ag.set_far(1, f1.x, f1.y);
  ag.set_far(2, f2.x, f2.y);
  ag.set_far(3, f3.x, f3.y);
  ag.set_far(4, f4.x, f4.y);
}

// Polar model, chains stored as nodes, first-order mesh.
class AirgapModel : public testing::Test {
 protected:
  void SetUp() override {
    control().coord_system = kCoordPolar;
    control().ndchn_with_nodes = 1;
    control().mesh_order_setting = 1;
  }
  // A stator sector and a rotor sector of 45 degrees, both meshed, with their saved corners.
  void build_sectors() {
    meshed_ring_sector(kRotorIn, kRotorOut, kEighth, 4, 6);
    meshed_ring_sector(kStatorIn, kStatorOut, kEighth, 4, 6);
    set_window_ndchn(1);
    save_sector_corners(kEighth);
  }
};

// The node nearest to (x, y), 0 without nodes.
inline int node_near(Xy p) {
  const NodTable& t = db().nod_table;
  int best = 0;
  float d_best = 1e30f;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    const float d = std::hypot(t.x[u] - p.x, t.y[u] - p.y);
    if (d < d_best) {
      d_best = d;
      best = k;
    }
  }
  return best;
}

// The boundary code of the node nearest to (x, y).
inline int code_at(Xy p) {
  const int k = node_near(p);
  return k == 0 ? -99 : db().nod_table.bc[static_cast<std::size_t>(k)];
}

// Whether the nodes nearest to a and b are periodic partners with the code `kind` on one of them.
inline bool paired(Xy a_pt, Xy b_pt, int kind) {
  const NodTable& t = db().nod_table;
  const int a = node_near(a_pt), b = node_near(b_pt);
  const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
  const bool a_to_b = std::abs(t.bc[ua]) == kind && std::abs(t.per_nd[ua]) == b;
  const bool b_to_a = std::abs(t.bc[ub]) == kind && std::abs(t.per_nd[ub]) == a;
  return a_to_b || b_to_a;
}

// The same for the nodes at radius r on the two sides of the 45 degree sector.
inline bool sides_paired(float r, int kind) {
  return paired(at_polar(r, 0.0f), at_polar(r, kEighth), kind);
}

// A small square region lying in the band: radii 45 to 47 mm, 2 mm wide, about the angle `a`.
inline void square_in_band(float a) {
  const float h = 0.001f / 0.046f;
  const Xy p1 = at_polar(0.045f, a - h), p2 = at_polar(0.047f, a - h);
  const Xy p3 = at_polar(0.047f, a + h), p4 = at_polar(0.045f, a + h);
  for (const auto& [p, q] : {std::pair{p1, p2}, {p2, p3}, {p3, p4}, {p4, p1}}) {
    float x2 = q.x, y2 = q.y;
    ndchn_line(p.x, p.y, x2, y2, 3, 0.0f);
  }
}

// In-use nodes that no element holds.
inline int nodes_without_element() {
  std::set<int> held;
  const EleTable& e = db().ele_table;
  for (int k = 1; k <= e.hwm; ++k) {
    if (e.flag[static_cast<std::size_t>(k)] != 1) continue;
    int type = 0;
    for (const int n : test::corners_of(k, type)) held.insert(n);
  }
  const NodTable& t = db().nod_table;
  int left = 0;
  for (int k = 1; k <= t.hwm; ++k)
    if (t.in_use(k) && !held.contains(k)) ++left;
  return left;
}

}  // namespace quelm::model::airgap_test
