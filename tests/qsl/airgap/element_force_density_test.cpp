// Maxwell stress and virtual-work force density on segments, the flux density of an element at
// its own nodes and its printout, and the arrows drawn for force vectors.
#include "qsl/airgap/element_force_density.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/control_state.h"
#include "base/errors.h"
#include "calc/eval/virtual_work_force.h"
#include "calc/grid_model.h"
#include "qsl/airgap/force_arrows.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl {
namespace element_force_density_test {

// Enters only the expected stresses: at 1.2 T the reference b²/(2µ0) is about 5.73e5 Pa, so a
// tolerance of 2e-6 of it allows roughly 1.1 Pa.
constexpr double kMu0 = 1.2566370614359173e-6;

// A potential A = a·x + b·y gives the uniform flux density (b, −a).
constexpr double kA = -0.3, kB = 0.8;

// Tests that need a mesh call make() before they touch `grid`; the stress and arrow tests work on
// plain numbers and skip it.
class ElementForceDensity : public test::QslFixture {
 protected:
  // Builds a 20 mm square of 2 by 2 cells, so nodes lie 10 mm apart. The default x0 keeps every
  // node off the origin, where radial and tangential directions are undefined. The potential is
  // linear in x and y, so the expected flux density is the same in every element and at every
  // node.
  void make(int type, double x0 = 0.01, double y0 = 0.0) {
    control().coord_system = kCoordCartesian;
    evals::test::Grid g;
    g.type = type;
    g.nx = 2;
    g.ny = 2;
    g.x0 = x0;
    g.x1 = x0 + 0.02;
    g.y0 = y0;
    g.y1 = y0 + 0.02;
    grid = evals::test::make_grid(g);
    evals::test::set_potential([](double x, double y) { return kA * x + kB * y; });
  }
  evals::test::GridModel grid;
};

TEST_F(ElementForceDensity, MaxwellStressOnASegmentFollowsTheFieldDirection) {
  const double b = 1.2, b2 = b * b / (2.0 * kMu0);
  struct Case {
    const char* what;
    float bx, by;              // on the segment (0,0)-(0.003,0.004), direction t = (0.6, 0.8)
    double shear, normal;
  };
  const double s = b / std::numbers::sqrt2;
  // The expected values follow σt = Bt·Bn/µ0 and σn = (Bn² − Bt²)/(2µ0): a field along the segment
  // gives −b2, one across it +b2.
  const Case cases[] = {
      {"along", static_cast<float>(0.6 * b), static_cast<float>(0.8 * b), 0.0, -b2},
      {"across", static_cast<float>(-0.8 * b), static_cast<float>(0.6 * b), 0.0, b2},
      // B = (t + n)/√2·b: Bt = Bn, all shear and no normal stress
      {"diagonal", static_cast<float>((0.6 - 0.8) * s), static_cast<float>((0.8 + 0.6) * s), b2, 0.0},
  };
  for (const Case& c : cases) {
    // Starting from 7 shows that the outputs are really written, also where the expected stress is
    // 0.
    float shear = 7, normal = 7, fx = 7, fy = 7;
    fdens_mws1(c.bx, c.by, 0.0f, 0.0f, 0.003f, 0.004f, shear, normal, 1);
    fdens_mws1(c.bx, c.by, 0.0f, 0.0f, 0.003f, 0.004f, fx, fy, 2);
    EXPECT_NEAR(shear, c.shear, 2e-6 * b2) << c.what;
    EXPECT_NEAR(normal, c.normal, 2e-6 * b2) << c.what;
    // f = σt·t + σn·n with n = (−0.8, 0.6)
    EXPECT_NEAR(fx, 0.6 * c.shear - 0.8 * c.normal, 2e-6 * b2) << c.what;
    EXPECT_NEAR(fy, 0.8 * c.shear + 0.6 * c.normal, 2e-6 * b2) << c.what;
  }
}

TEST_F(ElementForceDensity, ADegenerateSegmentCarriesNoStressAndAnUnknownModeIsRefused) {
  for (int mode : {1, 2}) {
    float a = 7, b = 7;
    // The ends differ by 5e-7 m, which a float near 0.02 still resolves (spacing about 2e-9), so
    // this exercises a length threshold and not just coincident points.
    fdens_mws1(1.0f, 0.5f, 0.02f, 0.01f, 0.02f + 5e-7f, 0.01f, a, b, mode);
    EXPECT_EQ(a, 0.0f) << mode;
    EXPECT_EQ(b, 0.0f) << mode;
  }
  float a = 7, b = 7;
  testing::internal::CaptureStdout();
  EXPECT_THROW(fdens_mws1(1.0f, 0.5f, 0.0f, 0.0f, 0.01f, 0.0f, a, b, 3), ProgramExit);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("fdens_mws1: mode supported not yet"),
            std::string::npos);
  // The refusal comes before any output is written.
  EXPECT_EQ(a, 7.0f);
  EXPECT_EQ(b, 7.0f);
}

TEST_F(ElementForceDensity, FluxDensityAtTheListedNodesOfAnElementInCartesianComponents) {
  make(1);
  const int e = grid.cell_elements.at({0, 0})[0];  // nodes (0,0), (1,0), (1,1)
  // The middle entry is a foreign node: the call returns 2 matches, and results stay at the
  // position of their node in the list, so slot 1 keeps its 9.
  const std::int32_t nodes[] = {grid.node(1, 1), grid.node(2, 2), grid.node(0, 0)};
  float bx[3] = {9, 9, 9}, by[3] = {9, 9, 9};
  control().coord_system = kCoordPolar;  // the routine works in x-y and gives the system back
  EXPECT_EQ(ele_induc_nds_xy(e, nodes, bx, by), 2);
  EXPECT_EQ(control().coord_system, kCoordPolar);
  for (int i : {0, 2}) {
    EXPECT_NEAR(bx[i], kB, 1e-5) << i;
    EXPECT_NEAR(by[i], -kA, 1e-5) << i;
  }
  EXPECT_EQ(bx[1], 9.0f);  // (2,2) is not a node of the element
  EXPECT_EQ(by[1], 9.0f);
  float b1 = 0, b2 = 0;
  dev_ele_induc_xy(e, b1, b2);
  EXPECT_NEAR(b1, kB, 1e-5);
  EXPECT_NEAR(b2, -kA, 1e-5);
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

TEST_F(ElementForceDensity, ThePrintoutGivesRadialAndTangentialPartsAndNoneAtTheOrigin) {
  make(1, 0.0, 0.0);
  // The point (2 mm, 1 mm) lies below the diagonal of the first cell, hence in its first triangle,
  // the one with nodes (0,0), (1,0), (1,1).
  const std::string text = ele_induc_xy_text(0.002f, 0.001f);
  const int e = grid.cell_elements.at({0, 0})[0];
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "# elkey: " + std::to_string(e) + "\n");
  EXPECT_NE(text.find("# induc at (0 mm, 0 mm): Bx=0.8 T, By=0.3, Br=0 T, Bt=0 T\n"),
            std::string::npos)
      << text;
  // Node (10 mm, 0): Br = Bx, Bt = By.
  EXPECT_NE(text.find("# induc at (10 mm, 0 mm): Bx=0.8 T, By=0.3, Br=0.8 T, Bt=0.3 T\n"),
            std::string::npos)
      << text;
  // A point outside the 20 mm grid yields element key 0 and no node rows.
  EXPECT_EQ(ele_induc_xy_text(0.5f, 0.5f), "# elkey: 0\n");
}

TEST_F(ElementForceDensity, VirtualWorkDensityDividesByTheSegmentAndDoublesForOddTypes) {
  struct Case {
    int type;
    double factor;
  };
  for (const Case c : {Case{1, 2.0}, Case{2, 1.0}}) {
    // Clears the model of the previous type so that make() starts from an empty one.
    reset_state();
    make(c.type);
    const int e = grid.cell_elements.at({0, 0})[0];
    const std::int32_t nodes[] = {grid.node(0, 0), grid.node(1, 0)};
    std::array<float, 2> force{};
    int error = 0;
    calc::calc_force_dens_vw(force, e, nodes, error);
    ASSERT_EQ(error, 0);
    float fx = 0, fy = 0;
    fdens_vwm2(e, nodes, fx, fy);
    // The chosen edge runs along x, so its length is the cell width of 10 mm: the density is 200
    // times the nodal force for type 1 and 100 times for type 2.
    const double length = grid.hx();
    EXPECT_NEAR(fx, c.factor * force[0] / length, 1e-6 * (1 + std::abs(fx))) << c.type;
    EXPECT_NEAR(fy, c.factor * force[1] / length, 1e-6 * (1 + std::abs(fy))) << c.type;
    // Without this, a zero force on both sides would satisfy the comparisons above.
    EXPECT_GT(std::hypot(fx, fy), 0.0f) << c.type;
  }
}

TEST_F(ElementForceDensity, ArrowLengthFollowsTheScaleOrIsFixedBelowIt) {
  struct Case {
    float vx, vy, scale, length;
    bool drawn;
    float tip_distance;  // |P3 - P0|
  };
  // The vector (3, 4) has magnitude 5 and direction (0.6, 0.8). A tiny positive scale selects the
  // fixed length, whereas a scale of exactly zero draws nothing, so the two must stay distinct.
  const Case cases[] = {
      {3.0f, 4.0f, 10.0f, 0.002f, true, 0.001f},    // |v|/scale = 0.5 of the length
      {3.0f, 4.0f, 1e-6f, 0.002f, true, 0.002f},    // scale below 1e-5: the length itself
      {3e-6f, 4e-6f, 10.0f, 0.002f, false, 0.0f},   // vector below 1e-5
      {3.0f, 4.0f, 0.0f, 0.002f, false, 0.0f},
      {3.0f, 4.0f, 10.0f, 0.0f, false, 0.0f},
  };
  for (const Case& c : cases) {
    ArrowPoints p;
    ASSERT_EQ(arrow_points(c.vx, c.vy, c.scale, 0.05f, 0.02f, c.length, p), c.drawn) << c.scale;
    // For an arrow that is not drawn only the return value is checked, not the points.
    if (!c.drawn) continue;
    EXPECT_FLOAT_EQ(p.x[0], 0.05f);
    EXPECT_FLOAT_EQ(p.y[0], 0.02f);
    EXPECT_NEAR(p.x[3] - 0.05f, 0.6f * c.tip_distance, 1e-8);
    EXPECT_NEAR(p.y[3] - 0.02f, 0.8f * c.tip_distance, 1e-8);
    // The shaft ends at three quarters; the barbs stand 0.15 of the head aside.
    EXPECT_NEAR(std::hypot(p.x[1] - 0.05f, p.y[1] - 0.02f), 0.75f * c.tip_distance, 1e-8);
    // The head is the last quarter of the arrow: with a 1 mm arrow it is 0.25 mm long and the barb
    // stands 0.0375 mm off the shaft end.
    EXPECT_NEAR(std::hypot(p.x[2] - p.x[1], p.y[2] - p.y[1]), 0.15f * 0.25f * c.tip_distance, 1e-8);
  }
}

}  // namespace element_force_density_test
}  // namespace quelm::qsl
