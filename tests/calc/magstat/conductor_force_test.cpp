// Two long parallel conductors carrying opposite currents repel each other with
// mu0 I^2 / (2 pi d) per metre. The force by the Maxwell stress on paths round one of them
// agrees with that value whether the path runs through the cells, exactly along element sides
// (either way round) or diagonally through the mesh's vertices, on triangles and on
// quadrilaterals; the magnetic voltage round it is its current on all of these paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/control_state.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/eval/mag_voltage.h"
#include "calc/eval/maxwell_force.h"
#include "calc/solver/solver_control.h"
#include "calc/field_models.h"
#include "grf/view_state.h"

namespace quelm::magstat {
namespace conductor_force_test {
namespace {

constexpr float kJ = 1e7f;        // A/m^2
constexpr double kSide = 0.01;    // square conductors
constexpr double kDistance = 0.04;
constexpr double kCurrent = kJ * kSide * kSide;
const double kAnalytic = 2e-7 * kCurrent * kCurrent / kDistance;  // N/m, repulsive

enum { kAir, kPlus, kMinus };

int material(double x, double y) {
  if (std::fabs(y) < kSide / 2) {
    if (std::fabs(x + kDistance / 2) < kSide / 2) return kPlus;
    if (std::fabs(x - kDistance / 2) < kSide / 2) return kMinus;
  }
  return kAir;
}

// Grid lines: 2.5 mm cells round the conductors, coarser ones out to a boundary far enough
// for its images to matter little.
std::vector<double> lines() {
  std::vector<double> v = test::grid_lines({-0.6, -0.12, -0.04}, 0.04);
  for (const auto& zone : {std::pair{std::vector<double>{-0.12, -0.04}, 0.02},
                           std::pair{std::vector<double>{-0.04, 0.04}, 0.0025},
                           std::pair{std::vector<double>{0.04, 0.12}, 0.02},
                           std::pair{std::vector<double>{0.12, 0.6}, 0.04}}) {
    const std::vector<double> l = test::grid_lines(zone.first, zone.second);
    const double from = zone.first[0];
    v.erase(std::remove_if(v.begin(), v.end(), [&](double x) { return x >= from - 1e-12; }),
            v.end());
    v.insert(v.end(), l.begin(), l.end());
  }
  return v;
}

void build(bool quads) {
  const std::vector<double> xs = lines();
  test::grid_model(xs, xs, {{1.0f}, {1.0f, kJ}, {1.0f, -kJ}}, material, quads);
  grf::view().graphics_on = 0;
  ASSERT_EQ(test::solve_linear(kCoordCartesian), 0);
}

struct Path {
  const char* what;
  std::vector<float> x, y;
  float sense;  // +1 counter-clockwise round the conductor, -1 clockwise
};

// Closed paths round the right-hand conductor (centre (0.02, 0)); every corner listed lies on a
// grid line of the fine zone unless the path runs through the cells.
const std::vector<Path> kPaths{
    {"through the cells", {0.01125f, 0.02875f, 0.02875f, 0.01125f, 0.01125f},
     {-0.00875f, -0.00875f, 0.00875f, 0.00875f, -0.00875f}, 1.0f},
    {"along sides, counter-clockwise", {0.01f, 0.03f, 0.03f, 0.01f, 0.01f},
     {-0.01f, -0.01f, 0.01f, 0.01f, -0.01f}, 1.0f},
    {"along sides, clockwise", {0.01f, 0.01f, 0.03f, 0.03f, 0.01f},
     {-0.01f, 0.01f, 0.01f, -0.01f, -0.01f}, -1.0f},
    {"diagonals through vertices", {0.02f, 0.035f, 0.02f, 0.005f, 0.02f},
     {-0.015f, 0.0f, 0.015f, 0.0f, -0.015f}, 1.0f},
    {"along sides, many points", {0.01f, 0.015f, 0.02f, 0.025f, 0.03f, 0.03f, 0.03f, 0.03f, 0.03f,
                                  0.025f, 0.02f, 0.015f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f},
     {-0.01f, -0.01f, -0.01f, -0.01f, -0.01f, -0.005f, 0.0f, 0.005f, 0.01f, 0.01f, 0.01f, 0.01f,
      0.01f, 0.005f, 0.0f, -0.005f, -0.01f}, 1.0f},
};

// The force comes with the sense of the path (the stress is taken on the path's right-hand
// normal). Paths along sides or through vertices used to lose the elements round the nodes
// they pass and gave about half the force.
TEST(ConductorForce, PathsOnSidesThroughCellsAndVerticesGiveTheAnalyticForce) {
  for (const bool quads : {false, true}) {
    reset_state();
    build(quads);
    float through_cells = 0.0f;
    for (const Path& p : kPaths) {
      SCOPED_TRACE(testing::Message() << (quads ? "quadrilaterals, " : "triangles, ") << p.what);
      calc::PathForce f;
      std::vector<std::int32_t> elements;
      std::vector<std::array<std::int32_t, 2>> edges;
      int error = 0;
      calc::calc_force_torque_path(0.02f, 0.0f, p.x, p.y, f, elements, edges, error);
      EXPECT_EQ(error, 0);
      const float fx = p.sense * f.force[0];
      if (through_cells == 0.0f) through_cells = fx;
      EXPECT_NEAR(fx, kAnalytic, 0.04 * kAnalytic);
      EXPECT_NEAR(fx, through_cells, 0.01 * kAnalytic);
      EXPECT_NEAR(f.force[1], 0.0, 0.01 * kAnalytic);
      EXPECT_NEAR(f.torque, 0.0, 0.01 * kAnalytic * kSide);
      // Round the conductor the magnetic voltage is its current (flowing into the plane).
      std::vector<std::int32_t> crossed;
      EXPECT_NEAR(p.sense * calc::mag_voltage(0, p.x, p.y, crossed), -kCurrent, 0.01 * kCurrent);
    }
  }
}

}  // namespace
}  // namespace conductor_force_test
}  // namespace quelm::magstat
