/*
 * Walks polylines through small generated meshes and compares the elements crossed, and the local
 * edges by which each is entered and left, with those known from the grid. Most tests set the
 * coordinate mode, build a grid, run the trace and look up the expected keys by cell column and
 * row. The mesh and the coordinate mode live in the shared program state, so both must be in place
 * before a trace. One test passes the traced lists on to the joining step, which closes gaps at
 * nodes. The last tests call the geometric helpers directly, without a walk.
 */
#include "calc/eval/path_trace.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/eval/mesh_walk.h"
#include "calc/grid_model.h"
#include "model/db_test_helpers.h"

namespace quelm::calc {
namespace path_trace_test {
namespace {

using evals::test::Grid;
using evals::test::GridModel;
using evals::test::make_grid;

using Pairs = std::vector<std::array<std::int32_t, 2>>;
using Keys = std::vector<std::int32_t>;

// A 4 x 4 grid of 1 cm cells.
GridModel grid(int type, std::function<int(int, int)> cells = [](int, int) { return 0; }) {
  Grid g;
  g.type = type;
  g.x1 = 0.04;
  g.y1 = 0.04;
  // The function gives the region index of the cell at column i and row j; -1 leaves the cell out
  // and makes a hole.
  g.cell_se = std::move(cells);
  return make_grid(g);
}

// Result of one walk. Entry k of edges belongs to entry k of elements and holds the entry edge,
// then the exit edge.
struct Trace {
  int count = 0;
  int air = 0;
  Keys elements;
  Pairs edges;
};

Trace trace(const std::vector<float>& x, const std::vector<float>& y, int air = 0) {
  Trace t;
  // The air value is input and output at once: it carries the filter switch into the walk and the
  // class flag out of it, so it must be set before the call.
  t.air = air;
  t.count = trace_polyline_mesh(t.air, x, y, t.edges, t.elements);
  return t;
}

// Quadrilateral edges of the grid cells (node 1 upper right): 1 top, 2 left, 3 bottom, 4 right.
constexpr int kTop = 1, kLeft = 2, kBottom = 3, kRight = 4;

TEST(TracePolyline, StraightLineListsTheCrossedElementsInOrder) {
  control().coord_system = kCoordCartesian;
  GridModel m = grid(2);
  // The line at y = 0.005 stays in the bottom row and runs from column 0 to column 3. Both ends
  // lie inside a cell, yet the first and last elements are expected with a full pair of edges too.
  Trace t = trace({0.002f, 0.038f}, {0.005f, 0.005f});
  ASSERT_EQ(t.count, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t.elements[static_cast<std::size_t>(i)], (m.cell_elements[{i, 0}][0]));
    EXPECT_EQ(t.edges[static_cast<std::size_t>(i)], (std::array<std::int32_t, 2>{kLeft, kRight}));
  }
  EXPECT_EQ(t.air, 0);
  EXPECT_EQ(control().coord_system, kCoordCartesian);
}

TEST(TracePolyline, PathAlongElementEdgesTakesTheElementsOnItsLeft) {
  control().coord_system = kCoordPolar;  // the walk runs in cartesian and gives the mode back
  GridModel m = grid(2);
  // At y = 0.01 the line lies on the border of rows 0 and 1. Going right, the left-hand side is
  // above, hence row 1; the reverse path below has row 0 on its left and meets the columns from 3
  // down to 0.
  Trace right = trace({0.002f, 0.038f}, {0.01f, 0.01f});
  ASSERT_EQ(right.count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(right.elements[static_cast<std::size_t>(i)], (m.cell_elements[{i, 1}][0]));
  Trace left = trace({0.038f, 0.002f}, {0.01f, 0.01f});
  ASSERT_EQ(left.count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(left.elements[static_cast<std::size_t>(i)], (m.cell_elements[{3 - i, 0}][0]));
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

TEST(TracePolyline, DiagonalThroughNodesPassesFromCellToCell) {
  control().coord_system = kCoordCartesian;
  GridModel quads = grid(2);
  Trace t = trace({0.001f, 0.039f}, {0.001f, 0.039f});
  ASSERT_EQ(t.count, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t.elements[static_cast<std::size_t>(i)], (quads.cell_elements[{i, i}][0]));
  }
  // Entered and left through the corners: the edges at the lower left and upper right corner.
  EXPECT_EQ(t.edges[1][0] == kLeft || t.edges[1][0] == kBottom, true);
  EXPECT_EQ(t.edges[1][1] == kTop || t.edges[1][1] == kRight, true);
}

TEST(TracePolyline, AntiDiagonalCrossesBothTrianglesOfEachCell) {
  control().coord_system = kCoordCartesian;
  GridModel m = grid(1);  // cells split along their lower-left to upper-right diagonal
  // The line keeps x + y = 0.04 and begins and ends outside the mesh. It enters each cell (i, 3 -
  // i) at the upper left corner, crosses the diagonal in the middle and leaves at the lower right:
  // four cells of two triangles make 8.
  Trace t = trace({-0.005f, 0.045f}, {0.045f, -0.005f});
  ASSERT_EQ(t.count, 8);
  for (int i = 0; i < 4; ++i) {
    const auto& cell = m.cell_elements[{i, 3 - i}];
    EXPECT_EQ(t.elements[static_cast<std::size_t>(2 * i)], cell[1]) << "upper triangle first";
    EXPECT_EQ(t.elements[static_cast<std::size_t>(2 * i + 1)], cell[0]);
  }
}

TEST(TracePolyline, TrianglesAlongTheirDiagonalsTakeTheUpperOnes) {
  control().coord_system = kCoordCartesian;
  GridModel m = grid(1);
  Trace t = trace({0.001f, 0.039f}, {0.001f, 0.039f});
  // The path starts inside the lower triangle of the first cell, then runs along diagonals.
  ASSERT_GE(t.count, 4);
  // Heading up to the right, the left-hand side of a diagonal is the upper triangle, index 1 in
  // the cell's list.
  EXPECT_EQ(t.elements.back(), (m.cell_elements[{3, 3}][1]));
  for (std::size_t k = 1; k < t.elements.size(); ++k) {
    EXPECT_NE(t.elements[k], t.elements[k - 1]);
  }
}

TEST(TracePolyline, ClosedPathHasNoTrailingRepeatAndItsFirstEntryFacesTheLast) {
  control().coord_system = kCoordCartesian;
  GridModel m = grid(2);
  // The square runs through the centres of the outer cells, 12 of the 16, and its fifth point
  // repeats the first.
  const std::vector<float> x = {0.005f, 0.035f, 0.035f, 0.005f, 0.005f};
  const std::vector<float> y = {0.005f, 0.005f, 0.035f, 0.035f, 0.005f};
  Trace t = trace(x, y);
  const std::vector<std::pair<int, int>> ring = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2},
                                                 {3, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 2}, {0, 1}};
  ASSERT_EQ(t.count, 12);
  for (std::size_t k = 0; k < ring.size(); ++k) EXPECT_EQ(t.elements[k], m.cell_elements[ring[k]][0]);
  // The walk ends in the cell it began in. That second visit is not listed; instead the first
  // entry gets the edge by which the path returns, the top one, coming down from cell (0, 1).
  EXPECT_EQ(t.edges[0], (std::array<std::int32_t, 2>{kTop, kRight}));
  EXPECT_EQ(t.edges[3], (std::array<std::int32_t, 2>{kLeft, kTop}));
  EXPECT_EQ(t.edges[11], (std::array<std::int32_t, 2>{kTop, kBottom}));
}

// The corner nodes of the side with the local edge number, in ascending order.
std::array<int, 2> side_nodes(int element, int edge) {
  EleOutline o;
  if (!load_outline(element, o)) return {0, 0};
  // Position j of the outline holds a corner and the local number of the edge that starts there;
  // the modulo lets the last edge end at the first corner. Sorting the two nodes makes a side
  // equal for both neighbours, which run along it in opposite directions.
  for (int j = 0; j < o.nc; ++j) {
    if (o.pos[j] == edge) {
      const int a = o.node[j], b = o.node[(j + 1) % o.nc];
      return {std::min(a, b), std::max(a, b)};
    }
  }
  return {0, 0};
}

// After the join every listed element is left through the side the next one is entered by
// (round the end of a closed path as well), whether the path runs along sides, through
// vertices or along the mesh boundary the other way round.
TEST(TracePolyline, JoinedPathsLeaveEachElementThroughTheSideOfTheNext) {
  control().coord_system = kCoordCartesian;
  struct Case {
    const char* what;
    int type;
    std::vector<float> x, y;
    std::size_t min_count;
  };
  // The last number is a lower bound, as joining may insert elements round a node. The diagonal
  // through quadrilaterals crosses 4 cells and needs one more at each of the 3 inner nodes, so at
  // least 7. A closed square of 2 cells a side passes 8 element sides, the whole boundary 16.
  const std::vector<Case> cases{
      {"triangles, along a grid line", 1, {0.005f, 0.035f}, {0.02f, 0.02f}, 4},
      {"quadrilaterals, diagonal through nodes", 2, {0.001f, 0.039f}, {0.001f, 0.039f}, 7},
      {"triangles, along their diagonals", 1, {0.001f, 0.039f}, {0.001f, 0.039f}, 4},
      {"triangles, anti-diagonal through nodes", 1, {0.001f, 0.039f}, {0.039f, 0.001f}, 8},
      {"triangles, closed on sides", 1, {0.01f, 0.03f, 0.03f, 0.01f, 0.01f},
       {0.01f, 0.01f, 0.03f, 0.03f, 0.01f}, 8},
      {"six-node triangles, closed on sides", 3, {0.01f, 0.03f, 0.03f, 0.01f, 0.01f},
       {0.01f, 0.01f, 0.03f, 0.03f, 0.01f}, 8},
      {"triangles, clockwise along the boundary", 1, {0.0f, 0.0f, 0.04f, 0.04f, 0.0f},
       {0.0f, 0.04f, 0.04f, 0.0f, 0.0f}, 16},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case needs a mesh of its own; the coordinate mode is set again after the reset, before
    // the grid is built.
    quelm::reset_state();
    control().coord_system = kCoordCartesian;
    grid(k.type);
    Trace t = trace(k.x, k.y);
    // Exact comparison is enough here, since the closed cases repeat the same literals at both
    // ends.
    const bool closed = k.x.front() == k.x.back() && k.y.front() == k.y.back();
    join_path_at_nodes(t.elements, t.edges, closed);
    ASSERT_EQ(t.elements.size(), t.edges.size());
    ASSERT_GE(t.elements.size(), k.min_count);
    const std::size_t n = t.elements.size();
    // An open path of n elements has n - 1 transitions. A closed one has n, the last leading from
    // element n - 1 back to element 0 by the modulo.
    for (std::size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i) {
      const std::size_t j = (i + 1) % n;
      SCOPED_TRACE(testing::Message() << "element " << i);
      EXPECT_NE(t.edges[i][0], t.edges[i][1]);
      // The sides are compared by their nodes, because neighbours may number the shared side
      // differently: the exit may be edge 4 of one quadrilateral and the entry edge 2 of the next.
      EXPECT_EQ(side_nodes(t.elements[i], t.edges[i][1]), side_nodes(t.elements[j], t.edges[j][0]));
    }
  }
}

TEST(TracePolyline, PathFromOutsideEntersAcrossTheNodeChain) {
  control().coord_system = kCoordCartesian;
  GridModel m = grid(2);
  // The start lies 0.01 to the left of the mesh, the end inside column 1. The part outside adds no
  // element, and the first one listed has the boundary side as its entry edge.
  Trace t = trace({-0.01f, 0.015f}, {0.005f, 0.005f});
  ASSERT_EQ(t.count, 2);
  EXPECT_EQ(t.elements[0], (m.cell_elements[{0, 0}][0]));
  EXPECT_EQ(t.edges[0], (std::array<std::int32_t, 2>{kLeft, kRight}));
  EXPECT_EQ(t.elements[1], (m.cell_elements[{1, 0}][0]));
}

TEST(TracePolyline, HoleInTheMeshIsCrossedByTheChainsAroundIt) {
  control().coord_system = kCoordCartesian;
  // Columns 1 and 2 of the bottom row are left out, so the line finds elements in columns 0 and 3
  // alone, two triangles in each.
  GridModel m = grid(3, [](int i, int j) { return (j == 0 && (i == 1 || i == 2)) ? -1 : 0; });
  Trace t = trace({0.002f, 0.038f}, {0.003f, 0.003f});
  // Six-node triangles: the line runs through the upper, then the lower triangle of a cell.
  // Upper (corners a, e, d): edges 1 diagonal, 3 top, 5 left; lower (a, b, e): 1 bottom,
  // 3 right, 5 diagonal.
  ASSERT_EQ(t.count, 4);
  const Keys expected = {m.cell_elements[{0, 0}][1], m.cell_elements[{0, 0}][0],
                         m.cell_elements[{3, 0}][1], m.cell_elements[{3, 0}][0]};
  EXPECT_EQ(t.elements, expected);
  // Just the exit is checked for the first element, since the path starts inside it.
  EXPECT_EQ(t.edges[0][1], 1);
  EXPECT_EQ(t.edges[1], (std::array<std::int32_t, 2>{5, 3}));
  EXPECT_EQ(t.edges[2], (std::array<std::int32_t, 2>{5, 1})) << "entered across the chain";
  EXPECT_EQ(t.edges[3], (std::array<std::int32_t, 2>{5, 3}));
}

TEST(TracePolyline, PointCountsOutsideTheLimitsAndModelsWithoutChainsTraceNothing) {
  control().coord_system = kCoordCartesian;
  // No grid has been built yet at this point, so this call must stay ahead of the one below that
  // makes the mesh and its chains.
  Trace none = trace({0.0f, 0.01f}, {0.0f, 0.0f});
  EXPECT_EQ(none.count, 0) << "no node chains";
  grid(2);
  EXPECT_EQ(trace({0.005f}, {0.005f}).count, 0);
  // One point more than the walk accepts. The points lie 3e-6 apart, so the line ends near x =
  // 0.031.
  std::vector<float> many(10001, 0.005f), xs(10001);
  for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = 0.001f + 3e-6f * static_cast<float>(i);
  testing::internal::CaptureStderr();
  EXPECT_EQ(trace(xs, many).count, 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(" Number of points too large !!"),
            std::string::npos)
      << "refused with a message, not walked";
  // With 10000 points the limit is met but not passed: the same line is now walked and reaches
  // column 3, giving 4 elements.
  xs.resize(10000);
  many.resize(10000);
  EXPECT_EQ(trace(xs, many).count, 4);
}

TEST(TracePolyline, DuplicatePointsAreDroppedBeforeTheWalk) {
  control().coord_system = kCoordCartesian;
  GridModel m = grid(2);
  // Both ends are given twice. A repeated point would make a segment without length or direction;
  // with the repeats gone, the line from 0.002 to 0.018 crosses columns 0 and 1.
  Trace t = trace({0.002f, 0.002f, 0.018f, 0.018f}, {0.005f, 0.005f, 0.005f, 0.005f});
  ASSERT_EQ(t.count, 2);
  EXPECT_EQ(t.elements[1], (m.cell_elements[{1, 0}][0]));
}

TEST(TracePolyline, ClassFilterListsOnlyTheFirstElementsClassAndFlagsIron) {
  control().coord_system = kCoordCartesian;
  GridModel m = grid(2, [](int i, int) { return i == 2 ? 1 : 0; });
  evals::test::set_material(m.se_keys[1], 0.001f);  // iron in column 2
  // The incoming value switches the filter, the outgoing one reports the class. It comes back as 2
  // when the filter meets iron or when the path starts in iron, and as 0 in the first row,
  // although that path crosses the iron column as well.
  struct Case {
    float x0, x1;
    int air_in;
    int count;
    int air_out;
  } cases[] = {
      {0.002f, 0.038f, 0, 4, 0},  // filter off: only the first element's class counts
      {0.002f, 0.038f, 1, 3, 2},  // filter on: the iron element is walked, not listed
      {0.025f, 0.038f, 0, 2, 2},  // starting in iron
  };
  for (const Case& c : cases) {
    Trace t = trace({c.x0, c.x1}, {0.005f, 0.005f}, c.air_in);
    EXPECT_EQ(t.count, c.count) << c.x0 << " " << c.air_in;
    EXPECT_EQ(t.air, c.air_out) << c.x0 << " " << c.air_in;
  }
}

TEST(TracePolyline, WalkedPointsComeBackWhenAskedFor) {
  control().coord_system = kCoordCartesian;
  grid(2);
  int air = 0;
  Pairs edges;
  Keys elements;
  std::vector<std::array<float, 2>> walked;
  const std::vector<float> x = {-0.01f, 0.015f}, y = {0.005f, 0.005f};
  trace_polyline_mesh(air, x, y, edges, elements, &walked);
  // Refined: the start, five points inside the segment, the end; the start lies outside, so
  // the midpoint of the first two is put in; walked are the points from the last outside one.
  ASSERT_FALSE(walked.empty());
  EXPECT_FLOAT_EQ(walked.back()[0], 0.015f);
  // Strictly rising x shows that the refined points keep the order of the path and that none is
  // repeated.
  for (std::size_t k = 1; k < walked.size(); ++k) EXPECT_GT(walked[k][0], walked[k - 1][0]);
  EXPECT_LT(walked.front()[0], 0.0f) << "the point before the entry";
  // A path that ends in its first element: the caller keeps its points.
  trace_polyline_mesh(air, std::vector<float>{0.002f, 0.038f, 0.038f, 0.003f},
                      std::vector<float>{0.002f, 0.002f, 0.038f, 0.003f}, edges, elements,
                      &walked);
  // The vector still held the points of the first call, so an empty one shows that old contents do
  // not survive.
  EXPECT_TRUE(walked.empty());
  EXPECT_GT(elements.size(), 3u);
  // The end (0.003, 0.003) differs from the start but lies in the same cell. The closing repeat is
  // thus dropped by element, not by equal coordinates.
  EXPECT_NE(elements.back(), elements.front());
}

TEST(TraceHelpers, ElementClassByMaterial) {
  using model::test::add_element;
  using model::test::add_node;
  const int a = add_node(0, 0), b = add_node(1, 0), c = add_node(0, 1);
  const int se = model::test::add_se();
  // Class 1 needs nu = 1 with m1 and m2 both zero. Any other nu without them gives 2, the negative
  // one included, and a value other than zero in either m1 or m2 gives 3 whatever nu is.
  struct Case {
    float nu, m1, m2;
    int cls;
  } cases[] = {{1.0f, 0, 0, 1}, {0.001f, 0, 0, 2}, {0.95f, 0.0f, -1.1f, 3}, {1.0f, 0.5f, 0, 3},
               {-0.5f, 0, 0, 2}};
  for (const Case& cs : cases) {
    const int e = add_element(1, se, {a, b, c}, cs.nu, cs.m1, cs.m2);
    EXPECT_EQ(ele_class(e), cs.cls) << cs.nu << " " << cs.m2;
    float cx, cy;
    int cls;
    ele_centre_class(e, cx, cy, cls);
    EXPECT_EQ(cls, cs.cls);
    EXPECT_FLOAT_EQ(cx, 1.0f / 3.0f);
  }
  // Key 0 stands for no element. The outputs start at 5 so that the zeros expected below must have
  // been written by the call.
  float cx = 5, cy = 5;
  int cls = 5;
  ele_centre_class(0, cx, cy, cls);
  EXPECT_EQ(cls, 0);
  EXPECT_EQ(cx, 0.0f);
}

TEST(TraceHelpers, EdgeNumbersCountCornerPositions) {
  GridModel m = grid(4);
  const int e = (m.cell_elements[{1, 1}][0]);
  // Eight-node quadrilateral {UR, ., UL, ., LL, ., LR, .}: edges 1, 3, 5, 7.
  const int ur = m.node(2, 2), ul = m.node(1, 2), ll = m.node(1, 1), lr = m.node(2, 1);
  EXPECT_EQ(ele_edge_number(e, ur, ul), 1);
  // The nodes are passed against the direction of the outline, which runs from upper left to lower
  // left: their order does not matter. Edge numbers go up in twos because a side node sits between
  // each two corners.
  EXPECT_EQ(ele_edge_number(e, ll, ul), 3);
  EXPECT_EQ(ele_edge_number(e, ll, lr), 5);
  EXPECT_EQ(ele_edge_number(e, ur, lr), 7) << "the last corner's edge closes the outline";
  EXPECT_EQ(ele_edge_number(e, ur, ll), 0) << "a diagonal is no edge";
}

TEST(TraceHelpers, EdgeCrossingFindsTheFirstEdgeInNodeOrder) {
  const std::vector<std::int32_t> nodes = {11, 12, 13};
  const std::vector<double> x = {0.0, 1.0, 0.0}, y = {0.0, 0.0, 1.0};
  const double seg[4] = {0.2, 0.2, 0.2, -1.0};  // down through edge 1
  EdgeCrossing c;
  EXPECT_EQ(ele_edge_crossing(1, nodes, x, y, seg, 0, c), 1);
  EXPECT_EQ(c.node1, 11);
  EXPECT_EQ(c.node2, 12);
  EXPECT_DOUBLE_EQ(c.x, 0.2);
  EXPECT_DOUBLE_EQ(c.y, 0.0);
  // The line at y = 0.5 runs from left to right and meets edge 3 at x = 0 before edge 2 at x =
  // 0.5. Edge 2 is still returned, as the edges are tried by number and not by distance along the
  // segment.
  const double through[4] = {-1.0, 0.5, 2.0, 0.5};
  EXPECT_EQ(ele_edge_crossing(1, nodes, x, y, through, 0, c), 2);
  // Leaving out the edge just entered by is what lets a walk find the way out of an element
  // instead of the same crossing again.
  EXPECT_EQ(ele_edge_crossing(1, nodes, x, y, through, 2, c), 3) << "edge 2 skipped";
  const double away[4] = {2.0, 2.0, 3.0, 3.0};
  c = EdgeCrossing{};
  EXPECT_EQ(ele_edge_crossing(1, nodes, x, y, away, 0, c), 0);
  EXPECT_EQ(c.edge, 0);
}

TEST(TraceHelpers, SegmentCrossingTestsAllButTheLastListedElement) {
  GridModel m = grid(2);
  const Keys list = {(m.cell_elements[{0, 0}][0]), (m.cell_elements[{3, 3}][0])};
  const double in_first[4] = {0.005, -0.01, 0.005, 0.005};
  const double in_last[4] = {0.035, 0.05, 0.035, 0.035};
  // The count n covers the first n - 1 entries. With 2 just the first cell is tested, with 3 both
  // entries of this list are reached, and with 1 none is, so even a segment through the first cell
  // gives 0.
  EXPECT_EQ(seg_crosses_elements(list, 2, in_first), 1);
  EXPECT_EQ(seg_crosses_elements(list, 2, in_last), 0);
  EXPECT_EQ(seg_crosses_elements(list, 3, in_last), 1);
  EXPECT_EQ(seg_crosses_elements(list, 1, in_first), 0);
}

}  // namespace
}  // namespace path_trace_test
}  // namespace quelm::calc
