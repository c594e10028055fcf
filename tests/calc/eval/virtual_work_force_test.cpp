#include "calc/eval/virtual_work_force.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "calc/grid_model.h"

namespace quelm::calc {
namespace {

// 4 x 4 grid of 1 cm cells with a non-uniform field.
class VirtualWork : public testing::Test {
 protected:
  void SetUp() override { build(1); }
  void build(int type) {
    evals::test::Grid g;
    g.type = type;
    g.x1 = g.y1 = 0.04;
    m = evals::test::make_grid(g);
    control().coord_system = kCoordCartesian;
    // The x^2 term matters: with 0.5 y + 20 x y alone the discrete energy is stationary in the
    // position of the node (1 cm, 1 cm), and its force is zero but for rounding.
    evals::test::set_potential(
        [](double x, double y) { return 0.5 * y + 20.0 * x * y + 100.0 * x * x; });
  }
  std::vector<std::int32_t> all_of(std::initializer_list<std::pair<int, int>> cells) {
    std::vector<std::int32_t> v;
    for (const auto& c : cells) {
      for (int e : m.cell_elements[c]) v.push_back(e);
    }
    return v;
  }
  evals::test::GridModel m;
  const float centre[2] = {0.0f, 0.0f};
  // A polygon round the node (1 cm, 1 cm) only.
  const std::vector<float> px = {0.005f, 0.015f, 0.015f, 0.005f, 0.005f};
  const std::vector<float> py = {0.005f, 0.005f, 0.015f, 0.015f, 0.005f};
};

TEST_F(VirtualWork, FewerThanTwoElementsGiveTheDefaults) {
  VwForce out;
  int error = 5;
  calc_force_path_vw(out, centre, 1, px, py, std::vector<std::int32_t>{m.cell_elements[{0, 0}][0]},
                     error, 0);
  EXPECT_EQ(error, 5);
  EXPECT_EQ(out.force[0], 0.0f);
  EXPECT_EQ(out.force_min[0], 1e20f);
  EXPECT_EQ(out.torque_max, 0.0f);
}

TEST_F(VirtualWork, OnlyElementsWithNodesOnBothSidesCarryForce) {
  VwForce out;
  int error = 5;
  // Cells far from the polygon: nothing moves.
  calc_force_path_vw(out, centre, 1, px, py, all_of({{3, 3}, {3, 2}}), error, 0);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(out.force[0], 0.0f);
  EXPECT_EQ(out.force[1], 0.0f);
  EXPECT_EQ(out.torque, 0.0f);
  // The four cells round the node: a force, and per element extremes.
  calc_force_path_vw(out, centre, 1, px, py, all_of({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), error, 0);
  EXPECT_NE(out.force[0], 0.0f);
  EXPECT_LE(out.force_min[0], out.force_max[0]);
  EXPECT_GT(out.torque_max, 0.0f);
  // Without the rotation there is no torque at all.
  calc_force_path_vw(out, centre, 0, px, py, all_of({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), error, 0);
  EXPECT_EQ(out.torque, 0.0f);
  EXPECT_EQ(out.torque_min, 0.0f);
  EXPECT_EQ(out.torque_max, 0.0f);
}

TEST_F(VirtualWork, ANodeOnThePolygonStaysWhicheverSideItLiesOn) {
  // Squares of half a cell with the node (1 cm, 1 cm) on one of their sides or at a corner and
  // no node inside: nothing moves, so no element gives a force, whatever the side.
  float nx = 0.0f, ny = 0.0f;
  model::node_xy(m.node(1, 1), nx, ny);
  const float h = 0.005f;
  struct Case {
    const char* where;
    float x0, y0;  // lower left corner of the square
  };
  const Case cases[] = {
      {"bottom side", nx - h / 2, ny},  {"top side", nx - h / 2, ny - h},
      {"left side", nx, ny - h / 2},    {"right side", nx - h, ny - h / 2},
      {"lower left corner", nx, ny},    {"lower right corner", nx - h, ny},
      {"upper left corner", nx, ny - h}, {"upper right corner", nx - h, ny - h},
  };
  const std::vector<std::int32_t> around = all_of({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  for (const Case& c : cases) {
    const std::vector<float> sx = {c.x0, c.x0 + h, c.x0 + h, c.x0, c.x0};
    const std::vector<float> sy = {c.y0, c.y0, c.y0 + h, c.y0 + h, c.y0};
    VwForce out;
    int error = 5;
    calc_force_path_vw(out, centre, 1, sx, sy, around, error, 0);
    EXPECT_EQ(error, 0) << c.where;
    EXPECT_EQ(out.force[0], 0.0f) << c.where;
    EXPECT_EQ(out.force[1], 0.0f) << c.where;
    EXPECT_EQ(out.torque, 0.0f) << c.where;
  }
}

TEST_F(VirtualWork, NodeSetForceAddsUpToThePathForce) {
  // The force on the node (1 cm, 1 cm) from each element around it, chosen by key, equals the
  // force on the polygon round it.
  const std::vector<std::int32_t> around = all_of({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  VwForce path;
  int error = 0;
  calc_force_path_vw(path, centre, 0, px, py, around, error, 0);
  const std::int32_t node[] = {m.node(1, 1)};
  float fx = 0, fy = 0;
  for (std::int32_t e : around) {
    std::array<float, 2> f;
    calc_force_dens_vw(f, e, node, error);
    EXPECT_EQ(error, 0);
    fx += f[0];
    fy += f[1];
  }
  EXPECT_NEAR(fx, path.force[0], 1e-4f * std::fabs(path.force[0]));
  EXPECT_NEAR(fy, path.force[1], 1e-4f * std::fabs(path.force[1]) + 1e-6f);
}

TEST_F(VirtualWork, NodeSetsThatMoveNothingOrEverythingGiveNoForce) {
  const int e = m.cell_elements[{1, 1}][0];
  std::array<float, 2> f;
  int error = 0;
  calc_force_dens_vw(f, e, std::vector<std::int32_t>{}, error);
  EXPECT_EQ(f, (std::array<float, 2>{0.0f, 0.0f}));
  calc_force_dens_vw(f, e, std::vector<std::int32_t>{m.node(4, 4)}, error);
  EXPECT_EQ(f, (std::array<float, 2>{0.0f, 0.0f})) << "a node of another element";
  model::EleNodes nodes{};
  int k = e;
  const int n = model::read_ele_nd(2, k, nodes);
  calc_force_dens_vw(f, e, std::span<const std::int32_t>(nodes.data(), static_cast<std::size_t>(n)), error);
  EXPECT_NEAR(f[0], 0.0f, 1e-3f);
  EXPECT_NEAR(f[1], 0.0f, 1e-3f);
}

TEST_F(VirtualWork, MiddleNodeAloneMovesNothing) {
  build(3);
  const int e = m.cell_elements[{1, 1}][0];
  model::EleNodes nodes{};
  int k = e;
  model::read_ele_nd(2, k, nodes);
  std::array<float, 2> f;
  int error = 0;
  calc_force_dens_vw(f, e, std::vector<std::int32_t>{nodes[1]}, error);
  EXPECT_EQ(f, (std::array<float, 2>{0.0f, 0.0f}));
  calc_force_dens_vw(f, e, std::vector<std::int32_t>{nodes[0]}, error);
  EXPECT_NE(f[0], 0.0f);
}

TEST_F(VirtualWork, AxisymmetricModelsHaveOnlyTheAxialForce) {
  control().coord_system = kCoordRz;
  VwForce out;
  int error = 0;
  calc_force_path_vw(out, centre, 1, px, py, all_of({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), error, 0);
  EXPECT_EQ(out.force[0], 0.0f);
  EXPECT_EQ(out.torque, 0.0f);
  EXPECT_NE(out.force[1], 0.0f);
  std::array<float, 2> f;
  const std::int32_t node[] = {m.node(1, 1)};
  calc_force_dens_vw(f, m.cell_elements[{1, 1}][0], node, error);
  EXPECT_EQ(f[0], 0.0f);
}

TEST_F(VirtualWork, MagnetisedElementsAreFlaggedAndTheRestSummed) {
  const std::vector<std::int32_t> around = all_of({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  VwForce clean, flagged;
  int error = 0;
  calc_force_path_vw(clean, centre, 0, px, py, around, error, 0);
  const auto k = static_cast<std::size_t>(around[0]);
  model::db().ele_table.mag_1[k] = 0.9f;
  testing::internal::CaptureStderr();
  calc_force_path_vw(flagged, centre, 0, px, py, around, error, 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                " The polyline for force calculation goes out of air space!"),
            std::string::npos);
  EXPECT_EQ(error, 1);
  EXPECT_NE(flagged.force[0], 0.0f);
  EXPECT_NE(flagged.force, clean.force) << "without the flagged element";
  // The node-set force refuses it with its own message.
  std::array<float, 2> f{7, 7};
  testing::internal::CaptureStderr();
  calc_force_dens_vw(f, around[0], std::vector<std::int32_t>{m.node(1, 1)}, error);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Force calculation only in air elements!"),
            std::string::npos);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(f, (std::array<float, 2>{0.0f, 0.0f}));
}

}  // namespace
}  // namespace quelm::calc
