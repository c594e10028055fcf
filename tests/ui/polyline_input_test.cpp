/*
 * Checks how picked points and undo or end keys turn into the points of a polyline. The fixture
 * holds a running count and two coordinate arrays, which its helpers hand to the entry function,
 * so what a pick does depends on the picks before it. Shared settings for the coordinate system,
 * the spacings and the zoom window decide between an arc, a subdivided line and a single point. A
 * derived fixture sends similar picks through the second entry function, so the differing rules
 * can be compared.
 */
#include "ui/polyline_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::ui {
namespace {

// A polyline being entered in a model view of 20 cm x 20 cm (snap distance 1.2 mm).
class PolylineEntry : public testing::Test {
 protected:
  void SetUp() override {
    // The snap distance of 1.2 mm belongs to this window, so another zoom would change which picks
    // count as near the last point.
    grf::grf_state().zoom_window = {-0.1f, 0.1f, -0.1f, 0.1f};
    control().coord_system = kCoordPolar;
    polyline_input().arc_step = 0.001f;
  }
  void add(float x, float y, int key = 1, int mode = 1) {
    add_polyline_pnt(n, x, y, xs, ys, 1, key, mode, 0, 3.0f);
  }
  void add_polar(float r, float deg, int key = 1) {
    const float a = deg * kPi / 180.0f;
    add(r * std::cos(a), r * std::sin(a), key);
  }
  int n = 0;
  // Both arrays have their full length from the start; n alone tells how many entries are in use,
  // so setting n to 0 starts a new polyline.
  std::vector<float> xs = std::vector<float>(kPolylineCapacity), ys = std::vector<float>(kPolylineCapacity);
};

TEST_F(PolylineEntry, QuarterCircleInThePolarSystemBecomesAnArc) {
  add_polar(0.05f, 0.0f);
  add_polar(0.05f, 90.0f);
  // 78.54 goes to the nearest whole number, 79, which gives 81 points; cutting it off would give
  // 80.
  EXPECT_EQ(n, 81) << "[1.5708 x 0.05 / 0.001] + 2 points, the first one already there";
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(std::hypot(xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)]), 0.05f, 1e-6f);
  }
  EXPECT_NEAR(xs[80], 0.0f, 1e-7f);
  EXPECT_NEAR(ys[80], 0.05f, 1e-7f);
  add(0.0f, 0.0f, kKeyUndo);
  EXPECT_EQ(n, 0) << "the first segment taken back empties the polyline";
}

// An arc spacing left at 0 takes the smallest distance of neighbouring nodes on the node
// chains (2 mm here: [1.5708 x 0.05 / 0.002] + 2 = 41 points); without node chains the angle
// decides, trunc(1.5708 x 100) + 4 = 161 points.
TEST_F(PolylineEntry, AnUnsetArcSpacingFollowsTheNodeChains) {
  struct Case {
    const char* what;
    float chain_length;  // 0: no node chain
    int points;
  };
  const Case cases[] = {{"a chain of 2 mm", 0.002f, 41}, {"no node chains", 0.0f, 161}};
  for (const Case& c : cases) {
    // The reset also clears the arc spacing from SetUp and the previous case's chain, so the
    // window and the coordinate system must be set again.
    reset_state();
    grf::grf_state().zoom_window = {-0.1f, 0.1f, -0.1f, 0.1f};
    control().coord_system = kCoordPolar;
    if (c.chain_length > 0.0f) {
      int s = 0, e = 0, k = 0;
      model::nxt_nkey(s);
      model::writ_nod(s, 0, 0, 0, 0, 0.02f, 0.0f, 0.0f, 0.0f);
      model::nxt_nkey(e);
      model::writ_nod(e, 0, 0, 0, 0, 0.02f + c.chain_length, 0.0f, 0.0f, 0.0f);
      model::nxt_nckey(k);
      model::writ_ndchn(k, s, e, 0);
    }
    n = 0;
    add_polar(0.05f, 0.0f);
    add_polar(0.05f, 90.0f);
    EXPECT_EQ(n, c.points) << c.what;
  }
}

TEST_F(PolylineEntry, CartesianSystemEntersStraightSegments) {
  control().coord_system = kCoordCartesian;
  add_polar(0.05f, 0.0f);
  add_polar(0.05f, 90.0f);
  EXPECT_EQ(n, 2);
}

TEST_F(PolylineEntry, RadiiWithinTheToleranceGiveArcsOnlyBelowTwelveDegrees) {
  add_polar(0.05f, 0.0f);
  add_polar(0.0528f, 20.0f);
  // The measure is the difference of the radii over their sum: 0.0028 / 0.1028 = 0.027.
  EXPECT_EQ(n, 2) << "rel 0.027: straight beyond 12 degrees";
  add_polar(0.05f, 30.0f);
  EXPECT_GT(n, 3) << "10 degrees on: an arc";
}

TEST_F(PolylineEntry, PointWithinTheSnapDistanceReplacesTheLastOne) {
  add(0.01f, 0.01f);
  add(0.03f, 0.01f);
  // This pick is 0.54 mm from the last point. In the polar system its radius and angle would also
  // pass for an arc, yet the snap rule wins.
  add(0.0305f, 0.0102f);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(xs[1], 0.0305f);
  add(0.0104f, 0.0101f);  // near the first point, far from the last: a new point
  EXPECT_EQ(n, 3);
}

TEST_F(PolylineEntry, UndoTakesBackAWholeSegment) {
  control().coord_system = kCoordCartesian;
  add(0.0f, 0.0f);
  add(0.02f, 0.0f);
  // Set only now, so that the first segment stays undivided; the next one has 0.02 / 0.002 = 10
  // steps.
  polyline_input().poly_step = 0.002f;
  add(0.02f, 0.02f);
  EXPECT_EQ(n, 2 + 10) << "11 points on the subdivided segment, its first already there";
  add(0.0f, 0.0f, kKeyUndo);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(xs[1], 0.02f);
}

TEST_F(PolylineEntry, EndKeyClosesAPolygonOrEndsAnOpenPolyline) {
  control().coord_system = kCoordCartesian;
  for (auto [x, y] : {std::pair{0.0f, 0.0f}, {0.02f, 0.0f}, {0.02f, 0.02f}, {0.0f, 0.02f}}) add(x, y, 1, 0);
  ASSERT_EQ(n, 4);
  add(0.05f, 0.05f, kKeyEnd, 1);
  EXPECT_EQ(n, 4) << "open: nothing added";
  float x = 0.05f, y = 0.05f;
  // Called directly because x and y are changed by the call, and add() would lose that in its
  // by-value parameters. Mode 0 closes the polygon with its first point instead of the picked one.
  add_polyline_pnt(n, x, y, xs, ys, 1, kKeyEnd, 0, 0, 3.0f);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(xs[4], 0.0f);
  EXPECT_EQ(ys[4], 0.0f);
  EXPECT_EQ(x, 0.0f) << "the point used comes back";
}

TEST_F(PolylineEntry, FullPolylineRefusesFurtherPoints) {
  control().coord_system = kCoordCartesian;
  n = 9999;
  testing::internal::CaptureStderr();
  add(0.05f, 0.05f);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(" Number of points too large !!"), std::string::npos);
  EXPECT_EQ(n, 9999);
}

TEST_F(PolylineEntry, NearlyFullPolylineRefusesAnArcOrSubdivisionWithTheMessage) {
  struct Case {
    bool polar;
  };
  for (const Case& c : {Case{true}, Case{false}}) {
    control().coord_system = c.polar ? kCoordPolar : kCoordCartesian;
    polyline_input().poly_step = 0.002f;
    n = 0;
    add_polar(0.05f, 0.0f);
    n = 9990;  // no room left for the points of a segment
    // The last used entry gets the first point's position, so the next pick spans 45 degrees. The
    // arc needs about 40 new points and the 38 mm chord about 19, both beyond the limit.
    xs[9989] = xs[0];
    ys[9989] = ys[0];
    testing::internal::CaptureStderr();
    add_polar(0.05f, 45.0f);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(" Number of points too large !!"),
              std::string::npos)
        << c.polar;
    EXPECT_EQ(n, 9990) << c.polar;
  }
}

// The salient-pole variant: arcs spaced by the straight spacing, no 12-degree limit, no
// subdivision of straight segments and a stack of its own.
class PolylineEntrySp : public PolylineEntry {
 protected:
  void add_sp(float x, float y, int key = 1, int mode = 1) {
    add_polyline_pnt_sp(n, x, y, xs, ys, 1, key, mode, 0, 3.0f);
  }
  void add_polar_sp(float r, float deg, int key = 1) {
    const float a = deg * kPi / 180.0f;
    add_sp(r * std::cos(a), r * std::sin(a), key);
  }
};

TEST_F(PolylineEntrySp, ArcPointsFollowTheStraightSpacingOrTheAngle) {
  struct Case {
    float poly_step;
    // With the straight spacing at 0 the angle decides, giving 161 points, although SetUp has set
    // the arc spacing to 1 mm.
    int points;
  } cases[] = {{0.0f, 161}, {0.001f, 81}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.poly_step);
    n = 0;
    polyline_input().poly_step = c.poly_step;
    add_polar_sp(0.05f, 0.0f);
    add_polar_sp(0.05f, 90.0f);
    EXPECT_EQ(n, c.points);
    EXPECT_NEAR(std::hypot(xs[40], ys[40]), 0.05f, 1e-6f);
  }
  EXPECT_TRUE(polyline_input().seg_stack.empty());
  // Two polylines of one segment were entered, but one entry remains: starting again at n = 0 also
  // restarts the stack.
  EXPECT_EQ(polyline_input().seg_stack_sp.size(), 1u);
  add_sp(0.0f, 0.0f, kKeyUndo);
  EXPECT_EQ(n, 0);
}

TEST_F(PolylineEntrySp, NoTwelveDegreeLimitAndNoSubdivision) {
  add_polar_sp(0.05f, 0.0f);
  add_polar_sp(0.0528f, 20.0f);
  EXPECT_GT(n, 3) << "rel 0.027 over 20 degrees is still an arc";
  n = 0;
  control().coord_system = kCoordCartesian;
  polyline_input().poly_step = 0.002f;
  add_sp(0.0f, 0.0f);
  add_sp(0.02f, 0.0f);
  add_sp(0.02f, 0.02f);
  // The ordinary entry would cut these 20 mm segments into ten steps.
  EXPECT_EQ(n, 3);
}

TEST_F(PolylineEntrySp, ANearStepReplacesTheLastPointOnlyOffTheArc) {
  // On one radius a short step within the snap distance is still an arc of its own.
  add_polar_sp(0.05f, 0.0f);
  add_polar_sp(0.05f, 30.0f);
  const int after_arc = n;
  // Half a degree at 50 mm is a step of about 0.44 mm, well within the snap distance.
  add_polar_sp(0.05f, 30.5f);
  EXPECT_EQ(n, after_arc + 4);
  // A straight step within the snap distance moves the last point, from two points on.
  n = 0;
  control().coord_system = kCoordCartesian;
  add_sp(0.01f, 0.01f);
  add_sp(0.0105f, 0.0102f);
  EXPECT_EQ(n, 1) << "one point: ignored";
  EXPECT_EQ(xs[0], 0.01f);
  add_sp(0.03f, 0.01f);
  add_sp(0.0305f, 0.0102f);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(xs[1], 0.0305f);
}

}  // namespace
}  // namespace quelm::ui
