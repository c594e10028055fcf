// Node chains along a stretch of an outline: equidistant counts per piece from the mean
// spacing, the whole stretch as one chain, an arc piece across 0 degrees, pieces that a chain
// covers left out, and the refusals.
#include "model/cad/ndchn_polyline_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/cad/ndchn_two_point_builder.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_points_lines.h"
#include "model/db_test_helpers.h"
#include "model/ndchn_test_helpers.h"
#include "support/test_support.h"

namespace quelm::model {
namespace ndchn_polyline_builder_test {

class PolylineChains : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    grf::grf_state().zoom_window = {-5.0f, 5.0f, -5.0f, 5.0f};
    state().grf.view->max_dist = 0.01f;
    control().coord_system = kCoordCartesian;
  }
  // The outline's points, each a vertex with code 1; lines between consecutive points (the
  // last back to the first), `arc_line` (1-based) stored as an arc.
  void outline(const std::vector<std::array<float, 2>>& points, int arc_line = 0) {
    keys.clear();
    vertices.clear();
    for (const auto& p : points) {
      int k = 0;
      nxt_ptkey(k);
      writ_pnt(k, p[0], p[1]);
      keys.push_back(k);
      vertices.push_back({k, 1});
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const int a = keys[i], b = keys[(i + 1) % keys.size()];
      int l = 0;
      nxt_lnkey(l);
      const bool arc = static_cast<int>(i + 1) == arc_line;
      writ_lin(l, arc ? -a : a, arc ? -b : b);
    }
  }
  struct Run {
    int status = -1;
    int n = 0;
    float node_dist = 0, mean_dist = 0;
  };
  // The stretch from vertex `from` to vertex `to` (1-based).
  Run run(int from, int to, int type, int side, int merge, int n) {
    Run r;
    r.n = n;
    int bidx = 0, eidx = 0;
    float bx = 0, by = 0, ex = 0, ey = 0;
    int b = keys[static_cast<std::size_t>(from - 1)], e = keys[static_cast<std::size_t>(to - 1)];
    read_pnt(kByKey, b, bx, by);
    read_pnt(kByKey, e, ex, ey);
    ndchn_along_polyline(type, side, merge, vertices, {}, static_cast<int>(vertices.size()), r.n,
                         r.status, bx, by, ex, ey, b, e, bidx, eidx, r.node_dist, r.mean_dist);
    return r;
  }
  std::vector<int> keys;
  std::vector<PolylineVertex> vertices;
};

const std::vector<std::array<float, 2>> kStretch = {{0, 0}, {3, 0}, {4, 0}, {2, 2}};

TEST_F(PolylineChains, EquidistantPiecesTakeTheirCountFromTheMeanSpacing) {
  outline(kStretch);
  const Run r = run(1, 3, kChainEquidistant, 2, 1, 11);
  EXPECT_EQ(r.status, 0);
  EXPECT_FLOAT_EQ(r.mean_dist, 0.4f);
  EXPECT_EQ(test::node_coords().size(), 8u + 3u - 1u);
  EXPECT_EQ(get_numnc(), 7 + 2);
}

TEST_F(PolylineChains, MergeTwoBuildsTheStretchAsOneChain) {
  outline(kStretch);
  const Run r = run(1, 3, kChainEquidistant, 2, 2, 11);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(get_numnc(), 10);
  EXPECT_EQ(test::node_at(3.0f, 0.0f), 0);  // no node at the inner vertex
}

TEST_F(PolylineChains, AnArcPieceAcrossZeroRunsTheShorterWay) {
  const float a = 350.0f * kPi / 180.0f, b = 10.0f * kPi / 180.0f;
  outline({{std::cos(a), std::sin(a)}, {std::cos(b), std::sin(b)}, {0.0f, 0.0f}}, 1);
  const Run r = run(1, 2, kChainEquidistant, 2, 1, 6);
  EXPECT_EQ(r.status, 0);
  EXPECT_LT(test::chains().front().start, 0);
  for (const test::Xy& p : test::node_coords()) {
    EXPECT_NEAR(std::hypot(p.x, p.y), 1.0f, 1e-5f);
    EXPECT_LE(std::fabs(std::atan2(p.y, p.x)), b + 1e-5f);
  }
  EXPECT_GE(test::node_coords().size(), 4u);
  EXPECT_EQ(control().coord_system, kCoordCartesian);  // restored
}

TEST_F(PolylineChains, ACoveredPieceIsSkippedOrRefusedFromBothEnds) {
  outline(kStretch);
  test::add_chain(test::add_node(3.0f, 0.0f), test::add_node(4.0f, 0.0f));  // covers piece 2
  Run r = run(1, 3, kChainEquidistant, 1, 1, 11);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(get_numnc(), 1 + 7);  // piece 1 only, joined at the chain's end node
  EXPECT_NE(test::node_at(3.0f, 0.0f), 0);
  EXPECT_EQ(test::node_coords().size(), 2u + 7u);

  reset_state();
  grf::grf_state().zoom_window = {-5.0f, 5.0f, -5.0f, 5.0f};
  outline(kStretch);
  test::add_chain(test::add_node(0.0f, 0.0f), test::add_node(3.0f, 0.0f));  // covers piece 1
  r = run(1, 3, kChainGrowing, 3, 1, 11);
  EXPECT_EQ(r.status, kChainExists);
  EXPECT_EQ(get_numnc(), 1);
}

TEST_F(PolylineChains, TooFewNodesOrAKeyOffTheOutlineBuildNothing) {
  outline(kStretch);
  EXPECT_EQ(run(1, 3, kChainEquidistant, 2, 1, 1).status, kChainTooFewNodes);
  vertices.pop_back();  // the outline no longer holds vertex 4
  EXPECT_EQ(run(1, 4, kChainEquidistant, 2, 1, 5).status, kChainIllegalPosition);
  EXPECT_EQ(get_numnc(), 0);
}

}  // namespace ndchn_polyline_builder_test
}  // namespace quelm::model
