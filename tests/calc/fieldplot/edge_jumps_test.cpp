// Edge jumps: a uniform field has none on the inner edges; across an interface where the
// permeability changes, the tangential H of a field that meets the interface conditions is
// continuous while the tangential B jumps; boundary edges give no value.
#include "calc/fieldplot/edge_jumps.h"

#include <gtest/gtest.h>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/grid_model.h"

namespace quelm::calc::edge_jumps_test {
namespace {

class EdgeJumps : public ::testing::Test {
 protected:
  void SetUp() override {
    control().coord_system = kCoordCartesian;
    control().field_freq = 0.0f;
  }
};

TEST_F(EdgeJumps, UniformFieldGivesNoJumpOnAnyInnerEdge) {
  evals::test::Grid g;
  g.nx = g.ny = 4;
  evals::test::make_grid(g);
  evals::test::set_potential([](double x, double y) { return 0.3 * y - 0.7 * x; });
  for (const int q : {kEdgeJumpHt, kEdgeJumpBt}) {
    EdgePoints p;
    plot3d_edge_values(p, -1.0f, -1.0f, 2.0f, 2.0f, q);
    // Inner edges of 4 x 4 cells of two triangles: 3 x 4 vertical, 4 x 3 horizontal, 16 diagonal.
    EXPECT_EQ(p.value.size(), 40u) << q;
    for (const float v : p.value) EXPECT_NEAR(v, 0.0f, q == kEdgeJumpHt ? 0.5f : 1e-6f) << q;
  }
  EdgePoints none;
  plot3d_edge_values(none, 5.0f, 5.0f, 6.0f, 6.0f, kEdgeJumpBt);
  EXPECT_TRUE(none.value.empty());
}

TEST_F(EdgeJumps, TangentialHIsContinuousWhereTheReluctivityJumps) {
  // Left half nu_r = 1, right half 0.5; B = (1, 1) left and (1, 2) right: the normal part Bx and
  // the tangential H = nu By agree on the interface x = 0.5.
  evals::test::Grid g;
  g.nx = 2;
  g.ny = 2;
  g.cell_se = [](int i, int) { return i; };
  const evals::test::GridModel m = evals::test::make_grid(g);
  evals::test::set_material(m.se_keys[1], 0.5f);
  evals::test::set_potential([](double x, double y) {
    return x <= 0.5 ? y - x : y - 0.5 - 2.0 * (x - 0.5);
  });
  EdgePoints ht, bt;
  plot3d_edge_values(ht, 0.4f, -1.0f, 0.6f, 2.0f, kEdgeJumpHt);  // only the interface edges
  plot3d_edge_values(bt, 0.4f, -1.0f, 0.6f, 2.0f, kEdgeJumpBt);
  ASSERT_EQ(ht.value.size(), 2u);
  ASSERT_EQ(bt.value.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_NEAR(ht.x[k], 0.5f, 1e-6f);
    EXPECT_NEAR(ht.value[k], 0.0f, 1.0f);  // A/m, against 795774.7 A/m of the field
    EXPECT_NEAR(bt.value[k], 1.0f, 1e-5f);
  }
  EdgePoints other;
  plot3d_edge_values(other, 0.4f, -1.0f, 0.6f, 2.0f, 13);
  EXPECT_TRUE(other.value.empty());
}

}  // namespace
}  // namespace quelm::calc::edge_jumps_test
