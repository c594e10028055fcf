#include "model/mesh/mesh_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/db_test_helpers.h"
#include "mesh_test_helpers.h"

namespace quelm::model {
namespace {

using test::add_se;
using test::check_mesh;
using test::polygon_ring;

// The clockwise ring of a four-sided region from its corners (side 1 from the first corner to
// the second) with n_a segments on sides 1 and 3 and n_b on sides 2 and 4.
BoundaryRing four_sided(const std::vector<std::pair<double, double>>& corners, int n_a, int n_b) {
  return polygon_ring(corners, {n_a, n_b, n_a, n_b});
}

const std::vector<std::pair<double, double>> kUnitSquare{{0, 0}, {0, 1}, {1, 1}, {1, 0}};

int nodes_of(int element, EleNodes& nodes) {
  int key = element;
  return read_ele_nd(2, key, nodes);
}

TEST(RowMesh, FillsAUnitSquareWithTrianglesWhoseDiagonalsAlternateByColumn) {
  const int se = add_se();
  BoundaryRing ring = four_sided(kUnitSquare, 2, 2);
  int n_a = 2, n_b = 2;
  ASSERT_EQ(mesh_rows(se, 1, n_a, n_b, ring), 0);
  EXPECT_EQ(n_a, 2);  // the pairs of sides are equally long: no rotation
  EXPECT_EQ(get_numnd(), 9);
  float x = 0, y = 0;
  node_xy(9, x, y);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  EXPECT_EQ(get_numel(), 8);
  // The first row: B = (1, 2, 3), T = (8, 9, 4). Column 1 is cut from B_0 to T_1, column 2
  // from B_2 to T_1.
  const std::vector<std::vector<int>> expected{{2, 1, 9}, {1, 8, 9}, {3, 2, 9}, {9, 4, 3}};
  for (int e = 1; e <= 4; ++e) {
    EleNodes nodes{};
    ASSERT_EQ(nodes_of(e, nodes), 3);
    const auto& want = expected[static_cast<std::size_t>(e - 1)];
    EXPECT_EQ(std::vector<int>(nodes.begin(), nodes.begin() + 3), want) << "element " << e;
  }
  EXPECT_TRUE(check_mesh(se, ring).valid());
}

TEST(RowMesh, FillsAUnitSquareWithFourQuadrilaterals) {
  const int se = add_se();
  BoundaryRing ring = four_sided(kUnitSquare, 2, 2);
  int n_a = 2, n_b = 2;
  ASSERT_EQ(mesh_rows(se, 2, n_a, n_b, ring), 0);
  const test::MeshReport r = check_mesh(se, ring);
  EXPECT_EQ(r.quads, 4);
  EXPECT_TRUE(r.valid());
}

TEST(RowMesh, LaysTheRowsAlongTheShorterSidesOutsideThePolarSystem) {
  struct Case {
    std::string name;
    std::vector<std::pair<double, double>> corners;
    int n_a, n_b;
    int rotated_a, rotated_b;
  };
  const Case cases[] = {
      // Side 1 runs up the long left side: the ring is turned to start at the top side.
      {"long side first", {{0, 0}, {0, 3}, {1, 3}, {1, 0}}, 3, 1, 1, 3},
      {"short side first", {{0, 0}, {0, 1}, {3, 1}, {3, 0}}, 1, 3, 1, 3},
      {"one row", {{0, 0}, {0, 3}, {0.5, 3}, {0.5, 0}}, 3, 1, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    control().coord_system = kCoordCartesian;
    const int se = add_se();
    BoundaryRing ring = four_sided(c.corners, c.n_a, c.n_b);
    const int boundary = ring.size();
    int n_a = c.n_a, n_b = c.n_b;
    ASSERT_EQ(mesh_rows(se, 2, n_a, n_b, ring), 0);
    EXPECT_EQ(n_a, c.rotated_a);
    EXPECT_EQ(n_b, c.rotated_b);
    EXPECT_EQ(get_numnd(), boundary);  // one cell per row: no new node
    const test::MeshReport r = check_mesh(se, ring);
    EXPECT_EQ(r.quads, 3);
    EXPECT_TRUE(r.valid());
  }
}

TEST(RowMesh, KeepsTheSidesInThePolarSystemWhenSideOneIsRadial) {
  ASSERT_EQ(control().coord_system, kCoordPolar);
  const int se = add_se();
  // Side 1 runs outward from radius 0.1 to 0.13: its ends differ in radius by far more than
  // ten per cent of their sum, so the rows keep their direction although side 1 is long.
  BoundaryRing ring = four_sided({{0.1, 0}, {0.13, 0}, {0.13, -0.01}, {0.1, -0.01}}, 3, 1);
  int n_a = 3, n_b = 1;
  ASSERT_EQ(mesh_rows(se, 1, n_a, n_b, ring), 0);
  EXPECT_EQ(n_a, 3);
  EXPECT_TRUE(check_mesh(se, ring).valid());
}

TEST(RowMesh, FillsACurvedFourSidedRegion) {
  // A sector of an annulus: the rows follow the arcs.
  control().coord_system = kCoordCartesian;
  const int se = add_se();
  BoundaryRing ring;
  const int n = 6, m = 4;
  const double r0 = 0.05, r1 = 0.06, a0 = 1.2, a1 = 1.9;
  for (int k = 0; k < n; ++k) test::push_arc(ring, r0 + (r1 - r0) * k / n, a1, a1, 1);
  test::push_arc(ring, r1, a1, a0, m);
  for (int k = 0; k < n; ++k) test::push_arc(ring, r1 - (r1 - r0) * k / n, a0, a0, 1);
  test::push_arc(ring, r0, a0, a1, m);
  int n_a = n, n_b = m;
  ASSERT_EQ(mesh_rows(se, 1, n_a, n_b, ring), 0);
  const test::MeshReport r = check_mesh(se, ring);
  EXPECT_EQ(r.triangles, 2 * n * m);
  EXPECT_TRUE(r.valid());
}

TEST(RowMesh, RefusesBadShapesCountsAndOrientationWithoutElements) {
  struct Case {
    std::string name;
    std::vector<std::pair<double, double>> corners;
    int shape, n_a, n_b;
    int status;
  };
  const Case cases[] = {
      {"counter-clockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 2, 2, 69},
      {"no segments on side 2", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 2, 0, 68},
      {"second-order shape", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 3, 2, 2, 1},
      {"shape wins over orientation", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0, 2, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const int se = add_se();
    BoundaryRing ring = four_sided(c.corners, std::max(c.n_a, 1), std::max(c.n_b, 1));
    int n_a = c.n_a, n_b = c.n_b;
    EXPECT_EQ(mesh_rows(se, c.shape, n_a, n_b, ring), c.status);
    EXPECT_EQ(get_numel(), 0);
    BoundaryRing again = four_sided(c.corners, std::max(c.n_a, 1), std::max(c.n_b, 1));
    EXPECT_EQ(mesh_step_avg(se, c.shape, c.n_a, c.n_b, again), c.status);
    EXPECT_EQ(get_numel(), 0);
  }
}

TEST(RowMesh, RemovesWhatItMadeWhenARowNodeFallsOutside) {
  // Side 3 bows deep into the region: the straight rows between bottom and top leave it.
  ASSERT_EQ(control().coord_system, kCoordPolar);  // no rotation: side 1 is radial
  const int se = add_se();
  BoundaryRing ring;
  const int n = 4, m = 4;
  for (int k = 0; k < n; ++k) ring.push(0, 0.0f, static_cast<float>(k) / n);
  for (int k = 0; k < m; ++k) ring.push(0, static_cast<float>(k) / m, 1.0f);
  for (int k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / n;
    ring.push(0, static_cast<float>(1.0 - 0.7 * std::sin(3.14159265 * t)),
              static_cast<float>(1.0 - t));
  }
  for (int k = 0; k < m; ++k) ring.push(0, static_cast<float>(1.0 - static_cast<double>(k) / m), 0.0f);
  ASSERT_EQ(ring_not_clockwise(ring.x, ring.y), 0);
  int n_a = n, n_b = m;
  EXPECT_EQ(mesh_rows(se, 1, n_a, n_b, ring), 1);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(get_numnd(), 2 * (n + m));  // the boundary nodes stay, the row nodes are gone
  for (std::int32_t key : ring.keys) EXPECT_NE(key, 0);
  EXPECT_EQ(n_a, n);
}

TEST(RowMesh, RefusesAQuadrilateralCornerAboveTheAngleLimitAndLeavesNoElement) {
  // The corner at the first position is nearly flat (177 degrees).
  const std::vector<std::pair<double, double>> corners{{0, 0}, {0, 1}, {1, 1}, {0.05, -1}};
  ASSERT_EQ(control().coord_system, kCoordPolar);  // no rotation: side 1 is radial
  {
    const int se = add_se();
    BoundaryRing ring = four_sided(corners, 1, 1);
    int n_a = 1, n_b = 1;
    EXPECT_EQ(mesh_rows(se, 2, n_a, n_b, ring), 54);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(mesh_rows(se, 1, n_a, n_b, ring), 0);  // triangles have no angle limit
  }
  reset_state();
  {
    const int se = add_se();
    BoundaryRing ring = four_sided(corners, 1, 1);
    EXPECT_EQ(mesh_step_avg(se, 2, 1, 1, ring), 54);
    EXPECT_EQ(get_numel(), 0);
  }
}

TEST(StepAverageMesh, PutsTheNodesOfAStraightSquareOnItsGrid) {
  const int se = add_se();
  BoundaryRing ring = four_sided(kUnitSquare, 3, 3);
  ASSERT_EQ(mesh_step_avg(se, 2, 3, 3, ring), 0);
  EXPECT_EQ(get_numnd(), 16);
  for (int key = 13; key <= 16; ++key) {
    float x = 0, y = 0;
    node_xy(key, x, y);
    EXPECT_NEAR(x * 3.0f, std::round(x * 3.0f), 1e-5f) << key;
    EXPECT_NEAR(y * 3.0f, std::round(y * 3.0f), 1e-5f) << key;
  }
  const test::MeshReport r = check_mesh(se, ring);
  EXPECT_EQ(r.quads, 9);
  EXPECT_TRUE(r.valid());
}

TEST(StepAverageMesh, MakesNoNodeForASingleRow) {
  const int se = add_se();
  BoundaryRing ring = four_sided({{0, 0}, {0, 1}, {0.2, 1}, {0.2, 0}}, 5, 1);
  ASSERT_EQ(mesh_step_avg(se, 1, 5, 1, ring), 0);
  EXPECT_EQ(get_numnd(), 12);
  EXPECT_EQ(check_mesh(se, ring).triangles, 10);
}

TEST(StepAverageMesh, MeshesManyRowsWithoutLeavingTheRangeOfTheReals) {
  // Sixty rows: weights kept as plain powers of the row count would overflow long before.
  const int se = add_se();
  BoundaryRing ring = four_sided({{0, 0}, {0, 0.01}, {0.6, 0.01}, {0.6, 0}}, 3, 60);
  ASSERT_EQ(mesh_step_avg(se, 2, 3, 60, ring), 0);
  const test::MeshReport r = check_mesh(se, ring);
  EXPECT_EQ(r.quads, 180);
  EXPECT_TRUE(r.valid());
}

TEST(StepAverageMesh, RefusesARegionWhoseStepsHaveNoLengthWithoutWritingANode) {
  // The sides next to the first corners have zero-length first segments: the step up is 0.
  const int se = add_se();
  BoundaryRing ring;
  const std::vector<std::pair<float, float>> points{{0, 0},      {0, 0.5f}, {0, 1}, {0, 1},
                                                    {1, 1},      {1, 0.5f}, {1, 0}, {0, 0}};
  for (auto [x, y] : points) ring.push(0, x, y);
  ASSERT_EQ(ring_not_clockwise(ring.x, ring.y), 0);
  EXPECT_EQ(mesh_step_avg(se, 1, 2, 2, ring), 1);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(get_numnd(), 8);
  for (int key = 1; key <= 8; ++key) {
    float x = 0, y = 0;
    ASSERT_TRUE(node_xy(key, x, y));
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
  }
}

TEST(SignedDistToLine, IsPositiveLeftOfTheDirectionAndTheDistanceToAPointLine) {
  EXPECT_FLOAT_EQ(signed_dist_to_line({0, 0}, {2, 0}, {1, 3}), 3.0f);
  EXPECT_FLOAT_EQ(signed_dist_to_line({0, 0}, {2, 0}, {1, -3}), -3.0f);
  EXPECT_FLOAT_EQ(signed_dist_to_line({0, 0}, {2, 0}, {5, 0}), 0.0f);
  EXPECT_FLOAT_EQ(signed_dist_to_line({1, 1}, {1, 1}, {4, 5}), -5.0f);
}

}  // namespace
}  // namespace quelm::model
