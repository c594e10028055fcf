// The conversion of an imported drawing: circle and arc polygons, the chains built from the
// geometry lines, the pruning of open ends and the healing of chain gaps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "grf/view_state.h"
#include "model/cad/cad_polygons.h"
#include "model/cad/ndchn_gap_healing.h"
#include "model/cad/open_end_pruning.h"
#include "model/chains/ndchn_line.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_points_lines.h"
#include "model/edit/ndchn_from_geometry.h"
#include "model/geometry/window_extent.h"
#include "model/ndchn_test_helpers.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace cad_conversion_test {

// Small hand-made drawings go through one conversion step at a time, and the tests count the
// points, nodes, lines or chains that remain. The polygon tests pass plain numbers; the CadChains
// fixture stores its lines and chains in the shared model state, scaled to metres, before a step
// works on that state. How near two points must be depends on the view's max_dist, so the gap test
// sets it before storing and again before healing.
constexpr float kPi = 3.1415927f;

TEST(CadPolygons, CircleSegmentsFollowTheDrawingsRadii) {
  struct Case {
    float r, rmin, rmax;
    int points;
  };
  // The counts include the closing point, which repeats the first: 7 points are a hexagon, 13 a
  // polygon of 12 sides.
  const Case cases[] = {
      {0.05f, 0.05f, 0.4f, 32},  {0.011f, 0.01f, 0.4f, 7}, {0.014f, 0.01f, 0.4f, 10},
      {0.02f, 0.01f, 0.4f, 13},  {0.0009f, 0.0009f, 0.4f, 7},
      // A large smallest circle (a bore) is no hexagon.
      {0.2f, 0.2f, 0.4f, 126},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    CadPoints p;
    EXPECT_EQ(circle_polygon(0, 0, c.r, p, c.rmin, c.rmax), c.points);
    EXPECT_EQ(p.x.front(), p.x.back());
  }
  CadPoints p;
  ASSERT_EQ(circle_polygon(0, 0, 0.02f, p, 0.01f, 0.4f), 13);
  EXPECT_NEAR(p.x[0], 0.0f, 1e-6f);  // K 12 starts at -90 degrees
  EXPECT_NEAR(p.y[0], -0.02f, 1e-6f);
}

TEST(CadPolygons, ArcsSweepCounterClockwiseFromStartToEnd) {
  CadPoints p;
  float start = 350.0f * kPi / 180.0f, end = 10.0f * kPi / 180.0f;
  const int n = arc_polygon(0, 0, start, end, 0.1f, p, 0.4f);
  // Before the call end - start is -340 degrees, so the call must shift one of the two variables
  // itself to make the sweep +20. The atan2 below gives 10 degrees whichever was shifted.
  EXPECT_NEAR(end - start, 20.0f * kPi / 180.0f, 1e-5f);
  EXPECT_GE(n, 6);
  EXPECT_NEAR(std::atan2(p.y.back(), p.x.back()), 10.0f * kPi / 180.0f, 1e-5f);
  struct Case {
    float sweep_deg;
    int points;
  };
  // The two sweeps sit on either side of a step: 100 degrees is still one chord, 101 degrees
  // becomes four segments.
  for (const Case c : {Case{100.0f, 2}, Case{101.0f, 5}}) {
    SCOPED_TRACE(c.sweep_deg);
    float a = 0.0f, b = c.sweep_deg * kPi / 180.0f;
    EXPECT_EQ(arc_polygon(0, 0, a, b, 0.02f, p, 0.4f), c.points);
  }
}

class CadChains : public test::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    set_window_extent(-0.01f, -0.01f, 0.03f, 0.03f, 0);
  }
  // A geometry line in millimetres.
  void line(float x1, float y1, float x2, float y2) {
    float ex = x2 * 1e-3f, ey = y2 * 1e-3f;
    store_line_chain(x1 * 1e-3f, y1 * 1e-3f, ex, ey, 2, 0.0f);
  }
  // A straight node chain of two nodes in millimetres.
  void chain(float x1, float y1, float x2, float y2) {
    float ex = x2 * 1e-3f, ey = y2 * 1e-3f;
    ndchn_line(x1 * 1e-3f, y1 * 1e-3f, ex, ey, 2, 0.0f);
  }
};

TEST_F(CadChains, GeometryLinesGetNodesByTheirLength) {
  struct Case {
    int nodes;
    int expected;  // nodes of the model
  };
  // Lines that meet share a node, so the two joints are subtracted: 17 + 17 + 3 - 2 = 35.
  for (const Case c : {Case{10, 17 + 17 + 3 - 2}, Case{1, 2 + 2 + 2 - 2}}) {
    SCOPED_TRACE(c.nodes);
    fresh();
    set_window_extent(-0.01f, -0.01f, 0.03f, 0.03f, 0);
    // 10, 10 and 1 mm, end to end.
    line(0, 0, 10, 0);
    line(10, 0, 20, 0);
    line(20, 0, 20, 1);
    int status = -1;
    const float pick = state().grf.view->max_dist;
    ndchn_from_geometry(status, c.nodes);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(state().grf.view->max_dist, pick);
    EXPECT_EQ(static_cast<int>(test::node_coords().size()), c.expected);
  }
  fresh();
  int status = 0;
  ndchn_from_geometry(status, 10);
  EXPECT_EQ(status, kNoGeometryLines);
  EXPECT_TRUE(said("No geometry defined by \"Geometry\" "));
}

TEST_F(CadChains, PruningRemovesWhatClosesNoContour) {
  struct Case {
    const char* name;
    std::vector<std::array<float, 4>> lines;
    int left;
  };
  // Pruning has to go on until no free end is left: in the open chain of three, taking the outer
  // lines frees the middle one, and 0 remain. Two lines alone stay, although none of their ends
  // meet.
  const Case cases[] = {
      {"square with a hanging line",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}, {10, 10, 15, 15}}, 4},
      {"open chain of three", {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}}, 0},
      {"V and a square",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}, {20, 0, 25, 5},
        {25, 5, 30, 0}},
       4},
      {"two lines stay", {{0, 0, 10, 0}, {20, 0, 25, 5}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    set_window_extent(-0.01f, -0.01f, 0.03f, 0.03f, 0);
    for (const auto& l : c.lines) line(l[0], l[1], l[2], l[3]);
    ASSERT_EQ(get_numln(), static_cast<int>(c.lines.size()));
    prune_open_ends(kPruneGeometryLines);
    EXPECT_EQ(get_numln(), c.left);
  }
}

TEST_F(CadChains, AGapIsClosedOntoTheFirstChainsEnd) {
  grf::grf_state().zoom_window = {-0.001f, 0.025f, -0.013f, 0.013f};
  // By the formula below, 1e-4 gives about 0.0012 mm, less than the gap of 0.01 mm.
  state().grf.view->max_dist = 1e-4f;  // the store keeps the two ends apart
  chain(0, 0, 10, 0);
  chain(10.01f, 0, 20, 0);
  // The pick tolerance gives H = 0.05 mm: min(0.8 * 26, 1.2 * 10.01) mm * p.
  state().grf.view->max_dist = 0.05f / (1.2f * 10.01f);
  const std::vector<test::Chain> before = test::chains();
  ASSERT_EQ(before.size(), 2u);
  close_ndchn_gaps(1);
  const std::vector<test::Chain> after = test::chains();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(std::abs(after[1].start), std::abs(before[0].end));  // B starts at A's end
  EXPECT_EQ(after[1].start > 0, before[1].start > 0);            // and keeps its orientation
  EXPECT_EQ(std::abs(after[1].end), std::abs(before[1].end));
}

TEST_F(CadChains, DuplicateChainsGoWhenAnEndIsOpen) {
  chain(0, 0, 10, 0);
  // The same chain run backwards counts as a duplicate too, so two of the three remain.
  chain(10, 0, 0, 0);
  chain(10, 0, 10, 10);
  close_ndchn_gaps(1);
  EXPECT_EQ(get_numnc(), 2);
}

TEST(ZoomStack, TheHundredAndFirstWindowDropsTheFirst) {
  quelm::test::ScratchDir dir;
  reset_state();
  grf::GrfState& g = grf::grf_state();
  // 101 pushes meet 100 places: window 0 falls out and the others move down, so place 0 holds k =
  // 1 and place 99 holds k = 100.
  for (int k = 0; k <= 100; ++k)
    grf::push_zoom_window({static_cast<float>(k), k + 1.0f, 0.0f, 1.0f}, 1, 1);
  EXPECT_EQ(g.zoom_stack_depth, 100);
  EXPECT_EQ(g.zoom_stack[0][0], 1.0f);
  EXPECT_EQ(g.zoom_stack[99][0], 100.0f);
  // With a last argument of 0 the stack is emptied and the window becomes the home window, its
  // height raised from 0.5 to the width of 2 above the same lower edge.
  grf::push_zoom_window({0.0f, 2.0f, 1.0f, 1.5f}, 1, 0);
  EXPECT_EQ(g.zoom_stack_depth, 0);
  EXPECT_EQ(g.home_window, (grf::Window{0.0f, 2.0f, 1.0f, 3.0f}));
  // A negative depth must survive a push unchanged.
  g.zoom_stack_depth = -1;
  grf::push_zoom_window({0.0f, 2.0f, 1.0f, 1.5f}, 1, 1);
  EXPECT_EQ(g.zoom_stack_depth, -1);
}

}  // namespace cad_conversion_test
}  // namespace quelm::model
