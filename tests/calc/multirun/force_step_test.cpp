#include "calc/multirun/force_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/eval/path_trace.h"
#include "calc/fe/field_constants.h"
#include "calc/grid_model.h"

namespace quelm::calc {
namespace force_step_test {
namespace {

constexpr double kB0 = 0.5;   // T, a uniform field along x: A = B0 y
constexpr double kC = 0.01;   // T m, a line current at the origin: A = -c ln r
const double kCurrent = 2.0 * M_PI * kC * kNu0;  // A

// An 80 mm square of 2.5 mm cells (nodes every 2.5 mm from -40 mm), with or without a hole of
// 10 mm round the origin.
void build(int type, bool hole) {
  evals::test::Grid g;
  g.type = type;
  g.nx = g.ny = 32;
  g.x0 = g.y0 = -0.04;
  g.x1 = g.y1 = 0.04;
  if (hole) g.cell_se = [](int i, int j) { return (i >= 14 && i < 18 && j >= 14 && j < 18) ? -1 : 0; };
  evals::test::make_grid(g);
  control().coord_system = kCoordCartesian;
}

// The force step of the runs on the path: traced through the mesh as the runs trace their
// force paths, the Maxwell stress summed element by element (method 1) or the virtual work of
// the part inside the path (method 0).
StepForce step(const std::vector<float>& x, const std::vector<float>& y, int method = 1) {
  int air = 0;
  std::vector<std::array<std::int32_t, 2>> edges;
  std::vector<std::int32_t> elements;
  trace_polyline_mesh(air, x, y, edges, elements);
  StepForce f;
  int error = 0;
  calc_force_step(x, y, elements, edges, method, f, error, 0);
  EXPECT_EQ(error, 0);
  return f;
}

// A line current in a uniform field feels I B0 along y (per mm of depth here) on a closed path
// round it, whether the path runs along the rows and columns of the nodes, through nodes on
// the diagonals, or off them, by the Maxwell stress and by virtual work. Before, a path along
// element sides or through vertices skipped the elements round each node it passed from
// element to element: the square along node rows of triangles gave half the force, the
// diamond through nodes 0.44 to 0.57 of it. The virtual work lacked the same elements (and,
// along a row, those on the path's inner side): 0.49 to 0.50 of the force on the squares
// along the node rows of triangles, 0.40 to 0.56 on the diamonds through the nodes.
TEST(ForceStep, ClosedPathsAlongSidesAndThroughNodesFeelTheForceOfTheCurrentInside) {
  const double expected = kCurrent * kB0 * 1e-3;
  struct Case {
    const char* what;
    float h;       // half side (square) or half diagonal (diamond), metres
    bool diamond;  // corners on the axes: sides through the nodes of the cell diagonals
  };
  const Case cases[] = {
      {"square along node rows and columns", 0.0175f, false},
      {"square off the nodes", 0.0176f, false},
      {"square along other rows and columns", 0.02f, false},
      {"diamond through the nodes", 0.0175f, true},
      {"diamond off the nodes", 0.0176f, true},
      {"larger diamond through the nodes", 0.02f, true},
  };
  for (const int type : {1, 2, 3, 4}) {
    reset_state();
    build(type, true);
    evals::test::set_potential(
        [](double x, double y) { return kB0 * y - kC * std::log(std::hypot(x, y)); });
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", type " << type);
      const float h = c.h;
      const std::vector<float> x = c.diamond ? std::vector<float>{-h, 0.0f, h, 0.0f, -h}
                                             : std::vector<float>{-h, h, h, -h, -h};
      const std::vector<float> y = c.diamond ? std::vector<float>{0.0f, -h, 0.0f, h, 0.0f}
                                             : std::vector<float>{-h, -h, h, h, -h};
      for (const int method : {1, 0}) {
        SCOPED_TRACE(method == 0 ? "virtual work" : "Maxwell stress");
        const StepForce f = step(x, y, method);
        EXPECT_NEAR(f.fy, expected, 0.01 * expected);
        EXPECT_NEAR(f.fx, 0.0, 0.01 * expected);
        EXPECT_NEAR(f.torque, 0.0, 0.01 * expected * h);
      }
    }
  }
}

// A uniform field across the whole mesh: a straight path from outside to outside carries the
// stress B0^2 / (2 mu0) over the mesh's width, whether it runs along a node row (in and out
// through nodes of the boundary) or off it, and a path down a column none across. Before, a
// path along a row of triangles began its stress at the middle of the first element's inner
// side but ended on the boundary: the force lacked half a cell of the width (1.6 %).
TEST(ForceStep, StraightPathsThroughBoundaryNodesSpanTheMesh) {
  const double across = 0.5 * kB0 * kB0 * kNu0 * 0.08 * 1e-3;  // along y, per mm
  struct Case {
    const char* what;
    std::vector<float> x, y;
    double fx, fy;
  };
  const std::vector<Case> cases{
      {"along a row", {-0.06f, 0.06f}, {0.01f, 0.01f}, 0.0, across},
      {"just off the row", {-0.06f, 0.06f}, {0.0101f, 0.0101f}, 0.0, across},
      {"along a row the other way", {0.06f, -0.06f}, {0.01f, 0.01f}, 0.0, -across},
      {"down a column", {0.015f, 0.015f}, {0.06f, -0.06f}, -across, 0.0},
      {"beside a column", {0.0151f, 0.0151f}, {0.06f, -0.06f}, -across, 0.0},
  };
  for (const int type : {1, 2, 3, 4}) {
    reset_state();
    build(type, false);
    evals::test::set_potential([](double, double y) { return kB0 * y; });
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", type " << type);
      const StepForce f = step(c.x, c.y);
      EXPECT_NEAR(f.fx, c.fx, 1e-4 * across);
      EXPECT_NEAR(f.fy, c.fy, 1e-4 * across);
    }
  }
}

// The part of the mesh below a row in a uniform field along x: a closed path round it, from
// outside the mesh along the row (or just off it) and back outside, feels the pull of the
// field's pressure, B0^2 / (2 mu0) over the mesh's width, downwards, by both methods. Before,
// the virtual work of the path along the row gave nothing: it summed only the elements the
// trace lists, on the row's upper side, whose corners all stay.
TEST(ForceStep, APartBelowANodeRowFeelsThePressureOfTheFieldAlongIt) {
  const double across = 0.5 * kB0 * kB0 * kNu0 * 0.08 * 1e-3;  // per mm
  for (const int type : {1, 2, 3, 4}) {
    reset_state();
    build(type, false);
    evals::test::set_potential([](double, double y) { return kB0 * y; });
    for (const float row : {0.01f, 0.0101f}) {
      // Counter-clockwise: down the left, along the bottom, up the right, back along the row.
      const std::vector<float> x{-0.06f, -0.06f, 0.06f, 0.06f, -0.06f};
      const std::vector<float> y{row, -0.06f, -0.06f, row, row};
      for (const int method : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "type " << type << ", row " << row << ", method "
                                        << method);
        const StepForce f = step(x, y, method);
        EXPECT_NEAR(f.fy, -across, 1e-3 * across);
        EXPECT_NEAR(f.fx, 0.0, 1e-3 * across);
      }
    }
  }
}

}  // namespace
}  // namespace force_step_test
}  // namespace quelm::calc
