/*
 * Runs the element tracer and its geometric helpers on a small square mesh whose cells are 0.01
 * wide, so the expected elements can be counted by hand. The mesh lives in the shared model
 * database, and the returned grid model supplies the keys to compare with. Results also depend on
 * the shared control state, so tests set the coordinate system or problem type before the calls
 * that rely on it.
 */
#include "calc/eval/line_trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "model/geometry/coord_helpers.h"
#include "calc/grid_model.h"

namespace quelm::calc {
namespace {

using Keys = std::vector<std::int32_t>;

// Type 1 gives triangles and type 2 one quadrilateral per cell. Cell (i, j) starts at (0.01 i,
// 0.01 j), so coordinates such as 0.005 and 0.015 are cell centres.
evals::test::GridModel grid(int type) {
  evals::test::Grid g;
  g.type = type;
  g.x1 = g.y1 = 0.04;
  return evals::test::make_grid(g);
}

TEST(TraceLineElements, LinesOfThreeElementsAreListedAndShorterOnesOnlyInThermalProblems) {
  control().coord_system = kCoordCartesian;
  evals::test::GridModel m = grid(2);
  Keys e;
  EXPECT_EQ(trace_line_elements(0, std::vector<float>{0.005f, 0.025f},
                                std::vector<float>{0.005f, 0.005f}, e),
            3);
  EXPECT_EQ(e, (Keys{m.cell_elements[{0, 0}][0], m.cell_elements[{1, 0}][0], m.cell_elements[{2, 0}][0]}));
  // From 0.005 to 0.015 the line meets only cells 0 and 1. The same two-element line gives 0 first
  // and 2 once the problem is thermal.
  const std::vector<float> two_x = {0.005f, 0.015f}, two_y = {0.005f, 0.005f};
  EXPECT_EQ(trace_line_elements(0, two_x, two_y, e), 0);
  control().problem_type = kProblemThermal;
  EXPECT_EQ(trace_line_elements(0, two_x, two_y, e), 2);
}

// The square path runs round the centre cell (1, 1) through the 8 cells about it and ends where it
// began. The start cell is met again at the end and dropped, so the list closes with (0, 1), the
// cell before it.
TEST(TraceLineElements, ClosedPolylineLosesItsTrailingRepeats) {
  control().coord_system = kCoordCartesian;
  evals::test::GridModel m = grid(2);
  Keys e;
  const std::vector<float> x = {0.005f, 0.025f, 0.025f, 0.005f, 0.005f};
  const std::vector<float> y = {0.005f, 0.005f, 0.025f, 0.025f, 0.005f};
  EXPECT_EQ(trace_line_elements(0, x, y, e), 8);
  EXPECT_EQ(e.front(), (m.cell_elements[{0, 0}][0]));
  EXPECT_NE(e.back(), e.front());
  EXPECT_EQ(e.back(), (m.cell_elements[{0, 1}][0]));
}

TEST(TraceLineElements, ClassFilterKeepsTheFirstElementsClass) {
  control().coord_system = kCoordCartesian;
  evals::test::GridModel m = grid(2);
  // Only the third of the four cells gets another reluctivity. The filtered count of 3 shows that
  // the odd element is skipped and the trace goes on to the fourth cell.
  model::db().ele_table.reluc_1[static_cast<std::size_t>(m.cell_elements[{2, 0}][0])] = 0.001f;
  Keys e;
  const std::vector<float> x = {0.005f, 0.035f}, y = {0.005f, 0.005f};
  EXPECT_EQ(trace_line_elements(0, x, y, e), 4);
  EXPECT_EQ(trace_line_elements(1, x, y, e), 3);
}

TEST(TraceLineElements, NoChainsOrBadCountsLeaveTheListAndTinyPathsGiveNothing) {
  Keys e = {7, 8};
  // This call must precede grid(2), since it needs a state without a mesh. The list keeps its old
  // entries, whereas the zero-length path further down empties it.
  EXPECT_EQ(trace_line_elements(0, std::vector<float>{0.0f, 0.01f}, std::vector<float>{0.0f, 0.0f}, e), 2);
  EXPECT_EQ(e, (Keys{7, 8}));
  grid(2);
  EXPECT_EQ(trace_line_elements(0, std::vector<float>{0.01f}, std::vector<float>{0.01f}, e), 2);
  EXPECT_EQ(trace_line_elements(0, std::vector<float>{0.01f, 0.01f}, std::vector<float>{0.01f, 0.01f}, e), 0);
  EXPECT_TRUE(e.empty());
}

TEST(FindEleAtXyDp, PointOnAnEdgeCountsAsInsideAndTheCentreComesBack) {
  evals::test::GridModel m = grid(1);
  double cx, cy;
  int key, nf;
  find_ele_at_xy_dp(0.01, 0.005, cx, cy, key, nf);  // on the right edge of cell (0, 0)
  EXPECT_EQ(nf, 0);
  EXPECT_EQ(key, (m.cell_elements[{0, 0}][0]));
  EXPECT_NEAR(cx, 0.02 / 3.0, 1e-9);
  EXPECT_NEAR(cy, 0.01 / 3.0, 1e-9);
  // Outside the mesh the flag is 1, the key is 0 and the centre outputs carry the point that was
  // asked for.
  find_ele_at_xy_dp(0.05, 0.05, cx, cy, key, nf);
  EXPECT_EQ(nf, 1);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(cx, 0.05);
}

TEST(EdgeArcPoints, PolarEdgesOfMoreThanPointFifteenRadiansBecomeArcs) {
  std::vector<double> xs, ys;
  control().coord_system = kCoordCartesian;
  EXPECT_EQ(edge_arc_points(10000, 1.0, 0.0, std::cos(0.3), std::sin(0.3), xs, ys), 2);
  control().coord_system = kCoordPolar;
  // An edge of 0.3 rad becomes 6 points, that is 5 chords, with the end point kept exactly. An
  // edge of 0.1 rad stays at its 2 ends, and the first argument caps the count, as the limit of 4
  // shows.
  EXPECT_EQ(edge_arc_points(10000, 1.0, 0.0, std::cos(0.3), std::sin(0.3), xs, ys), 6);
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(std::hypot(xs[i], ys[i]), 1.0, 1e-12);
  EXPECT_EQ(xs.back(), std::cos(0.3));
  EXPECT_EQ(edge_arc_points(10000, 1.0, 0.0, std::cos(0.1), std::sin(0.1), xs, ys), 2);
  EXPECT_EQ(edge_arc_points(4, 1.0, 0.0, std::cos(0.3), std::sin(0.3), xs, ys), 4);
}

TEST(PolarHelpers, AnglesComeOntoOneBranchAndTheAxisIsTheOrigin) {
  std::vector<double> a = {0.1, 6.2};
  unwrap_angles_dp(a);
  EXPECT_NEAR(a[0], 0.1 + 2 * M_PI, 1e-12);
  EXPECT_EQ(a[1], 6.2);
  std::vector<double> far = {15.0, 15.5};
  unwrap_angles_dp(far);
  EXPECT_NEAR(far[0], 15.0 - 4 * M_PI, 1e-12);
  double x = 1, y = 1;
  model::pol_to_cart_dbl(1e-16, 1.0, x, y, 1e-15);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  model::pol_to_cart_dbl(2.0, M_PI / 2, x, y, 1e-15);
  EXPECT_NEAR(x, 0.0, 1e-15);
  EXPECT_EQ(y, 2.0);
}

TEST(EleExitEdge, CentreToTargetAndTheOppositeEdgeOfAQuadrilateral) {
  evals::test::GridModel m = grid(2);
  const int e = m.cell_elements[{1, 1}][0];  // edges 1 top, 2 left, 3 bottom, 4 right
  int edge = 0, n1 = 0, n2 = 0;
  EXPECT_EQ(ele_exit_edge(e, edge, n1, n2, 0.1, 0.015), 4);
  EXPECT_EQ(n1, m.node(2, 1));
  EXPECT_EQ(n2, m.node(2, 2));
  // A negative edge number asks for the edge opposite to it and comes back positive. The target is
  // then irrelevant: (0, 0) lies down and to the left, yet the right edge is returned. With edge 0
  // the ray from the centre to the target decides.
  edge = -2;
  EXPECT_EQ(ele_exit_edge(e, edge, n1, n2, 0.0, 0.0), 4) << "opposite the left edge";
  EXPECT_EQ(edge, 2);
  edge = -3;
  EXPECT_EQ(ele_exit_edge(e, edge, n1, n2, 0.0, 0.0), 1);
}

}  // namespace
}  // namespace quelm::calc
