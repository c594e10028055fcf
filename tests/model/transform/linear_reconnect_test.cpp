#include "model/transform/linear_reconnect.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "model/chains/ndchn_corners.h"
#include "model/chains/ndchn_delete.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_scans.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh/mesh_delete.h"
#include "model/mesh_model_helpers.h"
#include "model/ndchn_test_helpers.h"
#include "model/regions/boundary_conditions.h"
#include "model/transform/ndchn_mid_nodes.h"

namespace quelm::model {
namespace {

constexpr float kMm = 0.001f;

// A small linear machine section in the cartesian system, in mm: the stator from y = 0 to 5,
// the air gap from 5 to `gap_top`, the mover from `gap_top` to 10, all 20 wide; horizontal
// chains with a node every 2 mm. `double_sided` adds a second gap from 10 to 11 and a second
// stator up to 16. The lower gap band is split at x = 10 by a chain when `split`. The left and
// right sides are paired (code 4 on the left) when `periodic`, the four outer corners have
// value zero.
struct LinearSection {
  float gap_top = 6.0f;
  int gap_steps = 1;  // steps of the side chains across the lower gap
  bool split = false;
  bool periodic = true;
  bool double_sided = false;
  int order = 1;  // element order of the mesh

  int moved_left = 0, fixed_left = 0, moved_right = 0, fixed_right = 0;
  int moved_mid = 0, fixed_mid = 0;
  // The ends of the upper gap's sides.
  int upper_moved_left = 0, upper_fixed_left = 0, upper_moved_right = 0, upper_fixed_right = 0;
  std::vector<std::int32_t> corners;
  int corner_count = 0;

  void line(float x1, float y1, float x2, float y2, int nodes) {
    float ex = x2 * kMm, ey = y2 * kMm;
    ndchn_line(x1 * kMm, y1 * kMm, ex, ey, nodes, 0.0f);
  }

  float top() const { return double_sided ? 16.0f : 10.0f; }

  void build() {
    control().coord_system = kCoordCartesian;
    control().ndchn_with_nodes = 1;
    set_window_extent(0.0f, 0.0f, 20 * kMm, top() * kMm, 0);
    std::vector<float> levels{0.0f, 5.0f, gap_top, 10.0f};
    if (double_sided) levels.insert(levels.end(), {11.0f, 16.0f});
    for (float y : levels) line(0, y, 20, y, 11);
    for (float x : {0.0f, 20.0f}) {
      for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        const float lo = levels[i], hi = levels[i + 1];
        line(x, lo, x, hi, lo == 5.0f ? gap_steps + 1 : lo == 10.0f ? 2 : 3);
      }
    }
    if (split) line(10, 5, 10, gap_top, gap_steps + 1);
    control().mesh_order_setting = order;
    int elem_order = order;
    ASSERT_EQ(mesh_all_se(elem_order, 0, 1), 0);
    moved_left = test::node_at(0, gap_top * kMm);
    fixed_left = test::node_at(0, 5 * kMm);
    moved_right = test::node_at(20 * kMm, gap_top * kMm);
    fixed_right = test::node_at(20 * kMm, 5 * kMm);
    moved_mid = test::node_at(10 * kMm, gap_top * kMm);
    fixed_mid = test::node_at(10 * kMm, 5 * kMm);
    upper_moved_left = test::node_at(0, 10 * kMm);
    upper_fixed_left = test::node_at(0, 11 * kMm);
    upper_moved_right = test::node_at(20 * kMm, 10 * kMm);
    upper_fixed_right = test::node_at(20 * kMm, 11 * kMm);
    ASSERT_NE(moved_left * fixed_left * moved_right * fixed_right, 0);
    if (periodic) pair_sides();
    find_outer_corners(corners, corner_count);
    ASSERT_EQ(corner_count, 4);
    // Upper left first, then round the loop counter-clockwise.
    ASSERT_EQ(corners[0], test::node_at(0, top() * kMm));
    ASSERT_EQ(corners[1], test::node_at(0, 0));
    ASSERT_EQ(corners[2], test::node_at(20 * kMm, 0));
    ASSERT_EQ(corners[3], test::node_at(20 * kMm, top() * kMm));
  }

  // Every node on the left side (x = 0) with code 4 and its image on the right as partner.
  void pair_sides() {
    NodTable& t = db().nod_table;
    for (int k = 1; k <= t.hwm; ++k) {
      if (!t.in_use(k)) continue;
      const auto u = static_cast<std::size_t>(k);
      if (t.x[u] != 0.0f) continue;
      const int image = test::node_at(20 * kMm, t.y[u]);
      ASSERT_NE(image, 0);
      const bool corner = t.y[u] == 0.0f || t.y[u] == top() * kMm;
      t.bc[u] = static_cast<std::int16_t>(corner ? kBcZero : kBcPeriodicPos);
      t.per_nd[u] = corner ? 0 : image;
      const auto v = static_cast<std::size_t>(image);
      t.bc[v] = static_cast<std::int16_t>(corner ? kBcZero : kBcNone);
      t.per_nd[v] = corner ? 0 : k;
    }
  }

  // What the cut search leaves: the gaps without mesh, the chains across them deleted.
  void open_gap() {
    open_band(5.0f, gap_top);
    if (double_sided) open_band(10.0f, 11.0f);
  }

  void open_band(float bottom, float band_top) {
    ASSERT_NE(test::se_at(2 * kMm, 0.5f * (bottom + band_top) * kMm), 0);
    for (float x : {2.0f, 12.0f}) {
      const int se = test::se_at(x * kMm, 0.5f * (bottom + band_top) * kMm);
      if (se != 0) del_se_mesh(se);
    }
    for (float x : {0.0f, 10.0f, 20.0f}) {
      for (;;) {
        // The chain of the run across the gap at x that has an end on the stator surface or
        // one above it.
        const NdchnTable& t = db().ndchn_table;
        int found = 0;
        for (int k = 1; k <= t.hwm && found == 0; ++k) {
          if (!t.in_use(k)) continue;
          const auto u = static_cast<std::size_t>(k);
          float x1, y1, x2, y2;
          node_xy(std::abs(t.ncnod1[u]), x1, y1);
          node_xy(std::abs(t.ncnod2[u]), x2, y2);
          const float lo = bottom * kMm - 1e-7f, hi = band_top * kMm + 1e-7f;
          if (std::abs(x1 - x * kMm) < 1e-7f && std::abs(x2 - x * kMm) < 1e-7f &&
              std::min(y1, y2) >= lo && std::max(y1, y2) <= hi)
            found = k;
        }
        if (found == 0) break;
        del_ndchn(found);
      }
    }
  }

  // Moves every node of the mover by (dx, dy) mm.
  void move(float dx, float dy) {
    NodTable& t = db().nod_table;
    for (int k = 1; k <= t.hwm; ++k) {
      if (!t.in_use(k)) continue;
      const auto u = static_cast<std::size_t>(k);
      if (t.y[u] < gap_top * kMm - 1e-7f || t.y[u] > 10 * kMm + 1e-7f) continue;
      t.x[u] += dx * kMm;
      t.y[u] += dy * kMm;
    }
    update_ndchn_coords();
  }

  // The move path round the mover through the middle of the gaps, shifted with it.
  void path(float dx, float dy, std::vector<float>& x, std::vector<float>& y) const {
    const float mid = 0.5f * (5 + gap_top), upper = double_sided ? 10.5f : 11.0f;
    const float xs[] = {-1, 21, 21, -1}, ys[] = {mid, mid, upper, upper};
    x.clear();
    y.clear();
    for (int i = 0; i < 4; ++i) {
      x.push_back((xs[i] + dx) * kMm);
      y.push_back((ys[i] + dy) * kMm);
    }
  }

  std::array<std::int32_t, 4> corner_record() const {
    return {corners[0], corners[1], corners[2], corners[3]};
  }
};

struct Call {
  BoundaryCuts pairs;
  int npairs = 0;
  InteriorCuts cuts;
  int ncuts = 0;
  std::array<int, 4> counts{};
  std::vector<float> px, py;
  int status = -1;

  void run(float dx, float dy, const std::array<std::int32_t, 4>& corners, int keep = 0) {
    reconnect_linear_move(pairs, npairs, cuts, ncuts, static_cast<int>(px.size()), px, py,
                          counts, dx * kMm, dy * kMm, status, keep, corners);
  }
};

// The call after the move by (dx, dy) mm: the two side cuts of the gap as pairs 1 and 2 (each
// of `steps` chains) and the move path shifted with the mover.
Call side_pairs(const LinearSection& s, int steps, float dx, float dy) {
  Call c;
  c.npairs = 2;
  c.pairs.first(1) = s.moved_left;
  c.pairs.second(1) = s.fixed_left;
  c.pairs.first(2) = s.moved_right;
  c.pairs.second(2) = s.fixed_right;
  c.counts = {steps, steps, 0, 0};
  s.path(dx, dy, c.px, c.py);
  return c;
}

TEST(LinearRejoin, NothingToJoinReturnsAtOnce) {
  Call c;
  c.run(1.0f, 0.0f, {});
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(get_numnc(), 0);
}

TEST(LinearRejoin, CutCountIsCappedInTheCallersVariable) {
  Call c;
  c.ncuts = 450;
  c.run(1.0f, 0.0f, {});
  EXPECT_EQ(c.ncuts, 300);
  EXPECT_EQ(get_numnc(), 0);
}

struct SideCase {
  const char* name;
  int order;
  bool double_sided;
  int npairs;  // 3 is taken as 2
  float dx;    // mm along the gap
};

TEST(LinearRejoin, ShiftAlongTheGapRebuildsTheBandsAndPairsTheSidesAgain) {
  const SideCase cases[] = {
      {"two pairs, 3 mm right", 1, false, 2, 3.0f},
      {"three pairs, 3 mm right", 1, false, 3, 3.0f},
      {"two pairs, 5 mm left", 1, false, 2, -5.0f},
      {"two gaps, four pairs out of band order, 3 mm right", 1, true, 4, 3.0f},
      {"second order, two pairs, 3 mm right", 2, false, 2, 3.0f},
  };
  for (const SideCase& sc : cases) {
    reset_state();
    LinearSection s;
    s.double_sided = sc.double_sided;
    s.order = sc.order;
    s.build();
    const double area = test::check_whole_mesh().area;
    s.open_gap();
    s.move(sc.dx, 0.0f);
    Call c = side_pairs(s, 1, sc.dx, 0.0f);
    c.npairs = sc.npairs;
    if (sc.double_sided) {
      // Pair 2 is the upper gap's left side: pair 2 and 3 change places.
      c.pairs.first(2) = s.upper_moved_left;
      c.pairs.second(2) = s.upper_fixed_left;
      c.pairs.first(3) = s.moved_right;
      c.pairs.second(3) = s.fixed_right;
      c.pairs.first(4) = s.upper_moved_right;
      c.pairs.second(4) = s.upper_fixed_right;
      c.counts = {1, 1, 1, 1};
    } else {
      // A third pair is not used.
      c.pairs.first(3) = s.moved_mid;
      c.pairs.second(3) = s.fixed_mid;
      c.counts[2] = 1;
    }
    c.run(sc.dx, 0.0f, s.corner_record());
    EXPECT_EQ(c.status, 5) << sc.name;
    EXPECT_EQ(c.npairs, sc.double_sided ? 4 : 2) << sc.name;
    const test::MeshCheck m = test::check_whole_mesh();
    EXPECT_EQ(m.inverted, 0) << sc.name;
    EXPECT_EQ(m.overused, 0) << sc.name;
    EXPECT_EQ(m.open_inside, 0) << sc.name;
    EXPECT_NEAR(m.area, area, 1e-3 * area) << sc.name;
    // The new sides are images of each other: every node of code 4 has the node 20 mm to its
    // right as partner, which points back; the corners have value zero and no partner.
    const NodTable& t = db().nod_table;
    int paired = 0;
    for (int k = 1; k <= t.hwm; ++k) {
      if (!t.in_use(k)) continue;
      const auto u = static_cast<std::size_t>(k);
      if (t.bc[u] != kBcPeriodicPos) continue;
      ++paired;
      const int p = t.per_nd[u];
      ASSERT_TRUE(t.in_use(p)) << sc.name << " node " << k;
      const auto v = static_cast<std::size_t>(p);
      EXPECT_NEAR(t.x[v] - t.x[u], 20 * kMm, 1e-6) << sc.name << " node " << k;
      EXPECT_NEAR(t.y[v], t.y[u], 1e-6) << sc.name << " node " << k;
      EXPECT_EQ(t.bc[v], kBcNone) << sc.name << " node " << k;
      EXPECT_EQ(t.per_nd[v], k) << sc.name << " node " << k;
    }
    // Two side nodes of each stator and two of the mover (three with a second gap above it),
    // and in each gap the nodes of the mover's surface (one every 2 mm) that passed the side,
    // laid again at the other side: the gap sides are short, a single chain each, not drawn
    // out along the shift; in second order also the middle node of every side chain, one
    // more than these.
    const int laid = static_cast<int>(std::ceil(std::fabs(sc.dx) / 2.0)) - 1;
    const int ends = sc.double_sided ? 7 + 2 * laid : 4 + laid;
    EXPECT_EQ(paired, sc.order == 2 ? 2 * ends + 1 : ends) << sc.name;
    for (int corner : s.corner_record()) {
      EXPECT_EQ(t.bc[static_cast<std::size_t>(corner)], kBcZero) << sc.name;
      EXPECT_EQ(t.per_nd[static_cast<std::size_t>(corner)], 0) << sc.name;
    }
  }
}

TEST(LinearRejoin, GivenValueOfTheSidesIsCarriedIntoTheNewSideNodesWhenAsked) {
  struct Case {
    int keep;
    float value;  // expected in the new nodes
  };
  for (const Case& kc : {Case{1, 0.7f}, Case{0, 0.0f}}) {
    reset_state();
    LinearSection s;
    s.periodic = false;
    s.build();
    // Both sides carry the given value 0.7, not paired.
    NodTable& t = db().nod_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (!t.in_use(k) || (t.x[u] != 0.0f && t.x[u] != 20 * kMm)) continue;
      t.bc[u] = kBcValue;
      t.vp_re[u] = 0.7f;
    }
    s.open_gap();
    const int last_node = t.hwm;
    s.move(3.0f, 0.0f);
    Call c = side_pairs(s, 1, 3.0f, 0.0f);
    c.run(3.0f, 0.0f, s.corner_record(), kc.keep);
    EXPECT_EQ(c.status, 5) << kc.keep;
    // The new nodes on the slanted sides: two on each.
    int side_nodes = 0;
    for (int k = last_node + 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (!t.in_use(k) || t.bc[u] == kBcNone) continue;
      ++side_nodes;
      EXPECT_EQ(t.bc[u], kBcValue) << kc.keep << " node " << k;
      EXPECT_EQ(t.vp_re[u], kc.value) << kc.keep << " node " << k;
      EXPECT_EQ(t.per_nd[u], 0) << kc.keep << " node " << k;
    }
    EXPECT_EQ(side_nodes, 4) << kc.keep;
    // Sides that are not periodic are not paired.
    EXPECT_EQ(t.per_nd[static_cast<std::size_t>(s.moved_left)], 0) << kc.keep;
  }
}

TEST(LinearRejoin, MoveAcrossTheGapJoinsThePairsStraightAgain) {
  LinearSection s;
  s.build();
  s.open_gap();
  s.move(0.0f, -0.5f);
  Call c = side_pairs(s, 1, 0.0f, -0.5f);
  c.run(0.0f, -0.5f, s.corner_record());
  EXPECT_EQ(c.status, 5);
  const test::MeshCheck m = test::check_whole_mesh();
  EXPECT_EQ(m.inverted, 0);
  EXPECT_EQ(m.open_inside, 0);
  // The mover came 0.5 mm down.
  EXPECT_NEAR(m.area, 20.0 * 9.5 * kMm * kMm, 1e-3 * 190 * kMm * kMm);
  EXPECT_TRUE(test::joined(s.moved_left, s.fixed_left));
  EXPECT_TRUE(test::joined(s.moved_right, s.fixed_right));
  // The sides are still paired: two stator and two mover nodes.
  const NodTable& t = db().nod_table;
  EXPECT_EQ(t.bc[static_cast<std::size_t>(s.moved_left)], kBcPeriodicPos);
  EXPECT_EQ(t.per_nd[static_cast<std::size_t>(s.moved_left)], s.moved_right);
  EXPECT_EQ(t.per_nd[static_cast<std::size_t>(s.moved_right)], s.moved_left);
}

TEST(LinearRejoin, MoverPushedBeyondTheStatorFailsWithoutChange) {
  struct Case {
    const char* name;
    float dy;
  };
  const Case cases[] = {
      {"into the stator: its chains cross the stator's", -1.5f},
      {"through the stator to below it: no chain crosses", -11.0f},
  };
  for (const Case& mc : cases) {
    reset_state();
    LinearSection s;
    s.periodic = false;
    s.build();
    s.open_gap();
    const int chains = get_numnc(), nodes = get_numnd();
    s.move(0.0f, mc.dy);
    Call c = side_pairs(s, 1, 0.0f, mc.dy);
    c.run(0.0f, mc.dy, s.corner_record());
    EXPECT_EQ(c.status, 100) << mc.name;
    EXPECT_EQ(get_numnc(), chains) << mc.name;
    EXPECT_EQ(get_numnd(), nodes) << mc.name;
  }
}

TEST(LinearRejoin, PairWithoutItsStandingNodeFailsWithoutChange) {
  LinearSection s;
  s.periodic = false;
  s.build();
  s.open_gap();
  s.move(3.0f, 0.0f);
  const int chains = get_numnc(), nodes = get_numnd();
  Call c = side_pairs(s, 1, 3.0f, 0.0f);
  c.pairs.second(2) = 0;
  c.run(3.0f, 0.0f, s.corner_record());
  EXPECT_EQ(c.status, 100);
  EXPECT_EQ(get_numnc(), chains);
  EXPECT_EQ(get_numnd(), nodes);
}

TEST(LinearRejoin, CutChainsTakeTheStepOfTheShortestPair) {
  // Gap 0.9 mm whose sides have 3 steps: the step is 0.3 mm. The mover goes up 0.1 mm, so the
  // cut in the middle of the gap is joined again over 1.0 mm: nint(3.33) steps, 4 nodes.
  LinearSection s;
  s.gap_top = 5.9f;
  s.gap_steps = 3;
  s.split = true;
  s.periodic = false;
  s.build();
  s.open_gap();
  s.move(0.0f, 0.1f);
  Call c = side_pairs(s, 3, 0.0f, 0.1f);
  // The cut as the search may hand it over: its standing end first.
  c.ncuts = 1;
  c.cuts.first(1) = s.fixed_mid;
  c.cuts.second(1) = s.moved_mid;
  c.run(0.0f, 0.1f, s.corner_record());
  EXPECT_EQ(c.status, 5);
  // The moved end comes first now.
  EXPECT_EQ(c.cuts.first(1), s.moved_mid);
  EXPECT_EQ(c.cuts.second(1), s.fixed_mid);
  std::vector<int> run;
  for (float y : {5.0f, 5.0f + 1.0f / 3.0f, 5.0f + 2.0f / 3.0f, 6.0f})
    run.push_back(test::node_at(10 * kMm, y * kMm));
  // node_at compares to 1e-6 m; the inner nodes lie at thirds of the run.
  EXPECT_EQ(run.front(), s.fixed_mid);
  EXPECT_EQ(run.back(), s.moved_mid);
  for (std::size_t i = 0; i + 1 < run.size(); ++i) {
    ASSERT_NE(run[i], 0) << i;
    EXPECT_TRUE(test::joined(run[i], run[i + 1])) << i;
  }
  // The side runs have 1.0 mm / 0.3 mm = 3 steps as well.
  EXPECT_NE(test::node_at(0, (5.0f + 1.0f / 3.0f) * kMm), 0);
  const test::MeshCheck m = test::check_whole_mesh();
  EXPECT_EQ(m.inverted, 0);
  EXPECT_EQ(m.open_inside, 0);
  EXPECT_NEAR(m.area, 20.0 * 10.1 * kMm * kMm, 1e-3 * 202 * kMm * kMm);
}

}  // namespace
}  // namespace quelm::model
