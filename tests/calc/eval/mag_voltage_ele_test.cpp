/*
 * Checks the magnetic voltage across one element: reluctivity times flux density, less
 * magnetisation, integrated from the middle of the entry edge to the middle of the exit edge. The
 * fixture lays a uniform field over a triangle mesh, so each expected value is a plain product.
 * The last test adds the element values along a traced path.
 */
#include "calc/eval/mag_voltage_ele.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/control_state.h"
#include "calc/eval/path_trace.h"
#include "calc/grid_model.h"

namespace quelm::calc {
namespace {

class MagVoltage : public testing::Test {
 protected:
  void SetUp() override {
    evals::test::Grid g;
    g.type = 1;
    g.x1 = g.y1 = 0.04;
    m = evals::test::make_grid(g);
    control().coord_system = kCoordCartesian;
    evals::test::set_potential([](double, double y) { return 0.5 * y; });  // B = (0.5, 0)
    key = m.cell_elements[{0, 0}][0];  // {a, b, e}: edge 1 (0.005, 0), edge 2 (0.01, 0.005)
  }
  evals::test::GridModel m;
  int key = 0;
};

// The chord runs from (0.005, 0) to (0.01, 0.005), and only its x part of 0.005 counts because the
// field has no y component. This gives 0.0025, and a reluctivity of -0.5 halves it without turning
// the sign.
TEST_F(MagVoltage, UniformFieldGivesNuBDotTheChordForAnyStepCount) {
  for (int s : {1, 3, 8}) {
    float v = 0.0f;
    mag_voltage_ele(key, 1, 2, s, v);
    EXPECT_NEAR(v, 0.5f * 0.005f, 1e-8f) << s;
  }
  model::db().ele_table.reluc_1[static_cast<std::size_t>(key)] = -0.5f;
  float v = 0.0f;
  mag_voltage_ele(key, 1, 2, 2, v);
  EXPECT_NEAR(v, 0.25f * 0.005f, 1e-8f) << "the magnitude of the reluctivity";
}

TEST_F(MagVoltage, MagnetisationIsSubtractedUnlessItsSuperelementSaysOtherwise) {
  // The magnetisation of 0.2 leaves 0.3 of the 0.5 field, hence 0.0015. With the curve type at -1
  // the full 0.0025 returns.
  evals::test::set_material(m.se_keys[0], 1.0f, 0.2f, 0.0f);
  float v = 0.0f;
  mag_voltage_ele(key, 1, 2, 2, v);
  EXPECT_NEAR(v, 0.3f * 0.005f, 1e-8f);
  model::db().se_table.mcv_typ[static_cast<std::size_t>(m.se_keys[0])] = -1;
  mag_voltage_ele(key, 1, 2, 2, v);
  EXPECT_NEAR(v, 0.5f * 0.005f, 1e-8f);
}

TEST_F(MagVoltage, MissingEdgesOrStepsGiveZero) {
  struct Case {
    int key, in, out, steps;
  } cases[] = {{key, 0, 2, 2}, {key, 1, 0, 2}, {0, 1, 2, 2}, {-3, 1, 2, 2}, {key, 1, 2, 0}};
  for (const Case& c : cases) {
    // The start value of 9 shows that the output is really set to zero and not merely left alone.
    float v = 9.0f;
    mag_voltage_ele(c.key, c.in, c.out, c.steps, v);
    EXPECT_EQ(v, 0.0f);
  }
}

TEST_F(MagVoltage, PolarElementAtTheOriginIsIntegratedInXyAndTheModeStays) {
  // The polar angle is undefined at the origin, so this element must give the Cartesian value, and
  // the shared coordinate mode must be unchanged afterwards.
  control().coord_system = kCoordPolar;
  float v = 0.0f;
  mag_voltage_ele(key, 1, 2, 4, v);  // node a lies at the origin
  EXPECT_NEAR(v, 0.5f * 0.005f, 1e-7f);
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

TEST_F(MagVoltage, SumAlongATracedLineIsTheMagneticVoltageOfThePath) {
  int air = 0;
  std::vector<std::array<std::int32_t, 2>> edges;
  std::vector<std::int32_t> elements;
  const std::vector<float> x = {0.001f, 0.039f}, y = {0.013f, 0.013f};
  ASSERT_GT(trace_polyline_mesh(air, x, y, edges, elements), 0);
  double sum = 0.0;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    float v = 0.0f;
    // Each element's exit edge is the next one's entry edge, so the chords join at edge middles
    // and their x parts add up to 0.04, giving 0.02 in total.
    mag_voltage_ele(elements[i], edges[i][0], edges[i][1], 2, v);
    sum += v;
  }
  // From the middle of the left boundary edge it enters by to the middle of the right one.
  EXPECT_NEAR(sum, 0.5 * 0.04, 1e-6);
}

}  // namespace
}  // namespace quelm::calc
