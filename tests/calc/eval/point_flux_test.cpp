#include "calc/eval/point_flux.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "base/control_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/grid_model.h"
#include "list_file.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/point_search.h"
#include "qsl/backends/lua_field_values.h"

namespace quelm::calc {
namespace {

class PointFlux : public testing::Test {
 protected:
  void SetUp() override {
    evals::test::Grid g;
    g.type = 3;
    g.x1 = g.y1 = 0.04;
    g.cell_se = [](int i, int) { return i == 3 ? 1 : 0; };
    m = evals::test::make_grid(g);
    control().coord_system = kCoordCartesian;
    evals::test::set_potential([](double x, double y) { return 0.3 * y - 0.4 * x; });  // B = (0.3, 0.4)
  }
  evals::test::GridModel m;
  evals::test::ListFile file;
};

TEST_F(PointFlux, FirstPointWritesTheHeaderAndItsLine) {
  int counter = 0;
  PointInduction p;
  eval_induc_muer_n(counter, file.unit(), 0.013f, 0.027f, 0, p);
  EXPECT_EQ(p.not_found, 0);
  EXPECT_NEAR(p.b1, 0.3f, 1e-5f);
  EXPECT_NEAR(p.b2, 0.4f, 1e-5f);
  EXPECT_NEAR(p.b_abs, 0.5f, 1e-5f);
  EXPECT_EQ(p.mu_r, 1.0f);
  EXPECT_EQ(counter, 1);
  eval_induc_muer_n(counter, file.unit(), 0.02f, 0.02f, 46, p);
  EXPECT_EQ(counter, 1) << "the end key evaluates nothing";
  EXPECT_EQ(file.text(),
            "Induction B in [T]:\n"
            "-------------------\n"
            "Pos. x [mm]    y [mm]       Bx           By           Btotal      mue-rel\n"
            "   13.00    \t   27.00    \t   0.3000    \t   0.4000    \t   0.5000    \t   1.000    \n");
}

TEST_F(PointFlux, PointOutsideTheMeshWritesNothing) {
  int counter = 0;
  PointInduction p;
  eval_induc_muer_n(counter, file.unit(), 0.05f, 0.02f, 0, p);
  EXPECT_EQ(p.not_found, 1);
  EXPECT_EQ(p.b_abs, 0.0f);
  EXPECT_EQ(p.mu_r, 1.0f);
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(file.text(), "");
}

TEST_F(PointFlux, MagnetShowsItsPermeabilityAndRemanenceAndSmallComponentsVanish) {
  evals::test::set_material(m.se_keys[1], 1.0f / 1.05f, 0.6f, 0.8f);
  evals::test::set_potential([](double, double y) { return 0.3 * y + 1e-7 * y; });
  int counter = -1;
  PointInduction p;
  eval_induc_muer_n(counter, file.unit(), 0.035f, 0.015f, 0, p);
  EXPECT_NEAR(p.mu_r, 1.05f, 1e-5f);
  EXPECT_NEAR(p.remanence, 1.0f, 1e-6f);
  EXPECT_EQ(p.b2, 0.0f);
  EXPECT_EQ(counter, -1);
  EXPECT_EQ(file.text(), "");
}

TEST_F(PointFlux, MutualInductanceOfAWindingAndOfANodePair) {
  // Node pair with equal potentials: no flux, no inductance.
  MutualInductance out;
  float exc_im = 0.0f;
  const int n1 = m.node(1, 1), n2 = m.node(1, 3);
  evals::test::set_potential([](double x, double) { return 0.5 * x; });
  EXPECT_EQ(calc_mutual_ind(kRegionNode, kRegionNode, n1, n2, 2.0f, exc_im, out), 0.0f);
  EXPECT_EQ(out.ind_re, 0.0f);
  // Nodes 1 cm apart in x: 0.5 * 0.01 Vs/m, 0.001 of it per mm.
  const int n3 = m.node(2, 1);
  calc_mutual_ind(kRegionNode, kRegionNode, n3, n1, 2.0f, exc_im, out);
  EXPECT_NEAR(out.flux_re, 0.005f * 0.001f, 1e-10f);
  EXPECT_NEAR(out.ind_re, 0.005f * 0.001f / 2.0f, 1e-10f);
  calc_mutual_ind(kRegionNode, kRegionNode, n3, n1, 0.0f, exc_im, out);
  EXPECT_EQ(out.ind_re, 0.0f) << "no exciting current";
}

TEST_F(PointFlux, TimeHarmonicInductanceAtFrequencyZeroDropsTheImaginaryCurrent) {
  control().problem_type = kProblemMagnetodynamic;
  evals::test::set_potential([](double x, double) { return 0.5 * x; });
  const int n1 = m.node(1, 1), n3 = m.node(2, 1);
  MutualInductance out;
  float exc_im = 3.0f;
  calc_mutual_ind(kRegionNode, kRegionNode, n3, n1, 4.0f, exc_im, out);
  EXPECT_EQ(exc_im, 0.0f);
  EXPECT_NEAR(out.ind_re, 0.005f * 0.001f / 4.0f, 1e-10f);
  EXPECT_EQ(out.ind_im, 0.0f);
  // At 50 Hz: the induced voltage and the impedance, turned by a quarter period.
  control().field_freq = 50.0f;
  exc_im = 0.0f;
  calc_mutual_ind(kRegionNode, kRegionNode, n3, n1, 4.0f, exc_im, out);
  EXPECT_NEAR(out.flux_im, 50.0f * 0.005f * 0.001f, 1e-8f);
  EXPECT_NEAR(out.flux_re, 0.0f, 1e-12f);
  EXPECT_NEAR(out.ind_im, 50.0f * 0.005f * 0.001f / 4.0f, 1e-9f);
}

// A polar model of two large linear triangles (20 mm square at 20 to 40 mm from the axis)
// whose corner potentials are those of the uniform field (Bx, By) = (0.3, 0.4) T: linear in x
// and y, as the magnetostatic solution of a polar model is assembled. Both roads to the field
// at a point, the script's `induc_xy` and the point evaluation of the analysis menu, give that
// field as (Br, Bphi) at the element's mean angle; read as linear in (r, phi), the same
// potentials would give another field.
TEST(PointFluxPolar, InducXyAndThePointEvaluationGiveTheFieldTheSolutionHolds) {
  evals::test::Grid g;
  g.type = 1;
  g.nx = g.ny = 1;
  g.x0 = 0.02;
  g.x1 = 0.04;
  g.y0 = 0.0;
  g.y1 = 0.02;
  evals::test::make_grid(g);
  control().coord_system = kCoordPolar;
  evals::test::set_potential([](double x, double y) { return 0.3 * y - 0.4 * x; });
  for (const auto& [x, y] : {std::pair{0.035f, 0.004f}, std::pair{0.024f, 0.015f}}) {
    SCOPED_TRACE(testing::Message() << x << ", " << y);
    int element = 0, status = 1;
    model::find_ele_at_xy(x, y, element, status);
    ASSERT_EQ(status, 0);
    model::EleNodes nodes{};
    int key = element;
    const int n = model::read_ele_nd(model::kByKey, key, nodes);
    ASSERT_EQ(n, 3);
    float mx = 0, my = 0;
    for (int i = 0; i < n; ++i) {
      float nx = 0, ny = 0;
      model::node_xy(nodes[static_cast<std::size_t>(i)], nx, ny);
      mx += nx / 3.0f;
      my += ny / 3.0f;
    }
    const double phi = std::atan2(my, mx);
    const double br = 0.3 * std::cos(phi) + 0.4 * std::sin(phi);
    const double bphi = 0.4 * std::cos(phi) - 0.3 * std::sin(phi);

    float b1 = 0, b2 = 0;
    std::string message;
    qsl::lua_induc_xy(x, y, b1, b2, status, message);
    ASSERT_EQ(status, 0) << message;
    EXPECT_NEAR(b1, br, 1e-5);
    EXPECT_NEAR(b2, bphi, 1e-5);

    int counter = -1;
    PointInduction p;
    eval_induc_muer_n(counter, -1, x, y, 0, p);
    ASSERT_EQ(p.not_found, 0);
    EXPECT_EQ(p.element, element);
    EXPECT_NEAR(p.b1, br, 1e-5);
    EXPECT_NEAR(p.b2, bphi, 1e-5);
    EXPECT_NEAR(p.b_abs, 0.5, 1e-5);
  }
}

// A cartesian grid of quadrilaterals and six-node triangles carrying the potential A = x y
// (held exactly by their shape functions), whose field (x, -y) changes across every element:
// the script's `induc_xy` and the point evaluation of the analysis menu both give the field at
// the point, not that of the element's centre.
TEST(PointFluxInElements, InducXyAndThePointEvaluationGiveTheFieldAtThePoint) {
  struct Case {
    int type;
  };
  for (const Case& c : {Case{2}, Case{3}, Case{4}}) {
    SCOPED_TRACE(c.type);
    evals::test::Grid g;
    g.type = c.type;
    g.nx = g.ny = 2;
    g.x0 = 0.02;
    g.x1 = 0.06;
    g.y0 = 0.01;
    g.y1 = 0.05;
    evals::test::make_grid(g);
    control().coord_system = kCoordCartesian;
    evals::test::set_potential([](double x, double y) { return x * y; });
    for (const auto& [x, y] : {std::pair{0.023f, 0.013f}, std::pair{0.038f, 0.027f},
                               std::pair{0.057f, 0.046f}}) {
      SCOPED_TRACE(testing::Message() << x << ", " << y);
      float bx = 0, by = 0;
      int status = 1;
      std::string message;
      qsl::lua_induc_xy(x, y, bx, by, status, message);
      ASSERT_EQ(status, 0) << message;
      EXPECT_NEAR(bx, x, 1e-5);
      EXPECT_NEAR(by, -y, 1e-5);
      int counter = -1;
      PointInduction p;
      eval_induc_muer_n(counter, -1, x, y, 0, p);
      ASSERT_EQ(p.not_found, 0);
      EXPECT_FLOAT_EQ(p.b1, bx);
      EXPECT_FLOAT_EQ(p.b2, by);
    }
  }
}

TEST(FluxMask, MaskFollowsTheKindOfSolution) {
  struct Case {
    int problem;
    float freq;
    const char* mask;
  } cases[] = {{kProblemMagnetostatic, 50.0f, "MFFLUX"}, {kProblemTransient, 0.0f, "MFFLUX"},
               {kProblemMagnetodynamic, 50.0f, "C_MFFLAC"}, {kProblemMagnetodynamic, 0.0f, "C_MFFLUX"}};
  for (const Case& c : cases) {
    control().problem_type = c.problem;
    control().field_freq = c.freq;
    EXPECT_EQ(flux_mask_name(), c.mask);
  }
}

}  // namespace
}  // namespace quelm::calc
