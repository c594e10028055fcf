/*
 * Checks the induction readout at a point, the mutual inductance of node pairs and the choice of
 * the flux mask. The fixture builds a small square grid and each of its tests writes a linear
 * potential into the nodes, so the expected field and flux follow by hand from the slopes. Problem
 * type, frequency and coordinate system are set through the shared control state, which has to be
 * right before the calls that read it.
 */
#include "calc/eval/point_flux.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/control_state.h"
#include "calc/eval/flux_linkage.h"
#include "grid_model.h"
#include "list_file.h"
#include "model/db/db_subregions_windings.h"

namespace quelm::calc {
namespace {

class PointFlux : public testing::Test {
 protected:
  void SetUp() override {
    evals::test::Grid g;
    g.type = 3;
    g.x1 = g.y1 = 0.04;
    // The column i = 3 gets the second subregion, reached as se_keys[1]; the magnet test places
    // its point there, at x = 0.035.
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
  // Positions go in as metres and are listed in millimetres: 0.013 becomes 13.00. The counter of 0
  // brings the header and is then 1.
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
  // The reluctivity is relative, so 1 / 1.05 reads back as mu_r 1.05; the remanence is the
  // magnitude of its components, sqrt(0.36 + 0.64) = 1.
  evals::test::set_material(m.se_keys[1], 1.0f / 1.05f, 0.6f, 0.8f);
  evals::test::set_potential([](double, double y) { return 0.3 * y + 1e-7 * y; });
  // With a counter of -1 the point is evaluated but nothing is listed, and the counter stays as it
  // is.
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
  // The node with the larger potential comes first, which makes the flux positive; at 2 A the
  // inductance is 5e-6 / 2 = 2.5e-6.
  calc_mutual_ind(kRegionNode, kRegionNode, n3, n1, 2.0f, exc_im, out);
  EXPECT_NEAR(out.flux_re, 0.005f * 0.001f, 1e-10f);
  EXPECT_NEAR(out.ind_re, 0.005f * 0.001f / 2.0f, 1e-10f);
  calc_mutual_ind(kRegionNode, kRegionNode, n3, n1, 0.0f, exc_im, out);
  EXPECT_EQ(out.ind_re, 0.0f) << "no exciting current";
}

TEST_F(PointFlux, TimeHarmonicInductanceAtFrequencyZeroDropsTheImaginaryCurrent) {
  // The first call needs field_freq to be 0; 50 Hz is set only after it.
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
  // The factor is the plain frequency, without 2 pi: 50 * 5e-6 = 2.5e-4, and at 4 A 6.25e-5.
  EXPECT_NEAR(out.flux_im, 50.0f * 0.005f * 0.001f, 1e-8f);
  EXPECT_NEAR(out.flux_re, 0.0f, 1e-12f);
  EXPECT_NEAR(out.ind_im, 50.0f * 0.005f * 0.001f / 4.0f, 1e-9f);
}

// The frequency matters only to the magnetodynamic problem: the magnetostatic case keeps MFFLUX
// even at 50 Hz.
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
