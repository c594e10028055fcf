// Iron losses of a region: the Steinmetz model on the present solution, the harmonics of the
// stored positions, the superelements that count as iron, mass and inertia, and the
// coefficients recorded as in effect.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/losses/region_iron_losses.h"
#include "loss_fixture.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_key_curves.h"
#include "run_fixture.h"

namespace quelm::calc::test {
namespace region_iron_losses_test {

class RegionIronLosses : public ::testing::Test {
 protected:
  void SetUp() override { control().coord_system = kCoordCartesian; }
  // An iron square of side 2 m in the uniform field (bx, 0).
  Region iron(float bx, float rlength = 1.0f, float nu = 0.5f, float x0 = 0.0f) {
    RegionSpec spec;
    spec.x0 = x0;
    spec.nu = nu;
    spec.se.rlength = rlength;
    return add_region(spec, uniform_field(bx, 0.0f));
  }
  model::FeLossCoeffs& fe() { return *state().model.fe_loss; }
  float density(int e) const {
    return model::db().ele_table.loss_density[static_cast<std::size_t>(e)];
  }
};

TEST_F(RegionIronLosses, OnePositionUsesThePresentFluxDensity) {
  state().model.mc_key_curves->mck_fillf[1] = 1.8f;  // ffactor of set 1
  fe().fillfact[1] = 0.95f;
  const Region r = iron(1.35f, 0.9f);  // 1.5 T: the flux density divides by rlength
  const RegionIronLoss out = fe_losses_el(r.elements, 1, 1, 1, 1);
  const float want = 7650.0f * 6.0f * 1.8f;  // 82 620 W/m^3
  for (int e : r.elements) EXPECT_NEAR(density(e), want, 2e-4f * want);
  EXPECT_NEAR(out.area, 4.0f, 1e-5f);
  EXPECT_NEAR(out.p_fe, want * 4.0f * 0.95f * 0.9f * 0.001f, 2e-4f * out.p_fe);
  EXPECT_NEAR(out.p_hyst[0], out.p_fe * 4.0f / 6.0f, 2e-4f * out.p_fe);
  EXPECT_EQ(out.freq[0], 1);  // the pole-pair count, at least 1
  // Mass per mm: area x fill x rlength x 7650 kg/m^3 / 1000.
  EXPECT_NEAR(out.mass, 4.0f * 0.95f * 0.9f * 7.65f, 1e-3f);
  EXPECT_EQ(out.region_name, "----");
  const model::FeLossInEffect& used = fe().in_effect[0];
  EXPECT_EQ(used.coeffs.ch, 4.0f);
  EXPECT_EQ(used.coeffs.ffactor, 1.8f);
  EXPECT_EQ(used.mcvtype, 0);
}

TEST_F(RegionIronLosses, StoredPositionsGiveTheHarmonicTables) {
  RotationRun run;
  run.pole_pairs = 2;
  const Region r = iron(0.0f);
  run.elements = r.elements.back();
  run.start();
  for (int e : r.elements) run.store(e, alternating(1.5f));
  const RegionIronLoss out = fe_losses_el(r.elements, 1, 1, 1, 1);
  // The mechanical order of each harmonic: its electrical order times the two pole pairs.
  EXPECT_EQ(out.freq[0], 2);
  EXPECT_EQ(out.freq[1], 4);
  EXPECT_EQ(out.freq[2], 6);
  EXPECT_NEAR(out.p_fe, 45900.0f * 4.0f * 0.001f, 0.5f);
  EXPECT_NEAR(out.p_hyst[0], 30600.0f * 4.0f * 0.001f, 0.5f);
  EXPECT_NEAR(out.p_eddy[0], 15300.0f * 4.0f * 0.001f, 0.5f);
  for (int e : r.elements) EXPECT_NEAR(density(e), 45900.0f, 100.0f);
}

TEST_F(RegionIronLosses, TwoStoredStepsGiveOnlyAreaAndMass) {
  state().calc.loss_lists->loss_pos_count = 2;
  const Region r = iron(1.5f);
  const RegionIronLoss out = fe_losses_el(r.elements, 1, 1, 1, 1);
  EXPECT_EQ(out.p_fe, 0.0f);
  EXPECT_NEAR(out.area, 4.0f, 1e-5f);
  EXPECT_GT(out.mass, 0.0f);
  EXPECT_GT(out.inertia, 0.0f);
}

TEST_F(RegionIronLosses, OnlyIronSuperelementsCountWithAllTheirElements) {
  const Region air = iron(1.5f, 1.0f, 1.0f);
  const Region steel = iron(1.5f, 1.0f, 0.5f, 10.0f);
  struct Case {
    const char* what;
    std::vector<std::int32_t> list;
    float want_area;
  };
  const Case cases[] = {
      {"air only", air.elements, 0.0f},
      {"one element", {steel.elements[0]}, 0.0f},
      // Two elements of the iron square bring in the whole square.
      {"part of the iron", {air.elements[0], steel.elements[0], steel.elements[1]}, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RegionIronLoss out = fe_losses_el(c.list, 1, 1, 1, 1);
    EXPECT_NEAR(out.area, c.want_area, 1e-5f);
    EXPECT_EQ(out.p_fe > 0.0f, c.want_area > 0.0f);
  }
  EXPECT_EQ(fe_losses_el(steel.elements, 1, 0, 1, 1).area, 0.0f);  // not enabled
}

TEST_F(RegionIronLosses, ACurveWithoutCoefficientsReportsItsKeyButUsesTheSet) {
  state().model.mc_key_curves->mck_ch[3] = 0.0f;
  state().model.mc_key_curves->mck_cw[3] = 0.0f;
  RegionSpec spec;
  spec.nu = 0.5f;
  spec.se.mcv_typ = 3;
  const Region r = add_region(spec, uniform_field(1.5f, 0.0f));
  const RegionIronLoss out = fe_losses_el(r.elements, 2, 1, 1, 1);
  EXPECT_EQ(out.curve_key, 3);
  EXPECT_NEAR(out.p_fe, 45900.0f * 4.0f * 0.001f, 0.05f);
  // The override: curve key 0.
  fe().override_on = 1;
  EXPECT_EQ(fe_losses_el(r.elements, 2, 1, 1, 1).curve_key, 0);
}

// One position with a curve that carries a loss table: the curve's induction exponent is
// fitted to the table (2.5 here, the curve's own 2 before).
TEST_F(RegionIronLosses, OnePositionFitsTheExponentsOfACurvesLossTable) {
  model::McKeyCurves& mc = *state().model.mc_key_curves;
  control().ctrl_word_block.set_integer(model::kWordCurvesLoaded, 1);
  mc.mck_base_freq[3] = 50.0f;
  mc.mck_base_ind[3] = 1.5f;
  mc.mck_ch[3] = 4.0f;
  mc.mck_cw[3] = 2.0f;
  mc.mck_hyst_fcoef[3] = 1.0f;
  mc.mck_eddy_fcoef[3] = 2.0f;
  mc.mck_ind_coef[3] = 2.0f;
  mc.mck_nfreq[3] = 2;
  mc.mck_nind[3] = 3;
  const float fs[] = {50.0f, 200.0f}, bs[] = {0.5f, 1.0f, 1.5f};
  for (std::size_t j = 0; j < 2; ++j) {
    mc.mck_loss_freq[3][j] = fs[j];
    for (std::size_t i = 0; i < 3; ++i) {
      mc.mck_loss_ind[3][i] = bs[i];
      mc.mck_loss[3][i][j] = 6.0f * std::pow(fs[j] / 50.0f, 1.5f) * std::pow(bs[i] / 1.5f, 2.5f);
    }
  }
  mc.mck_loss_ok[3] = true;
  RegionSpec spec;
  spec.nu = 0.5f;
  spec.se.mcv_typ = 3;
  const Region r = add_region(spec, uniform_field(0.75f, 0.0f));
  const RegionIronLoss out = fe_losses_el(r.elements, 1, 1, 1, 1);
  const float want = 45900.0f * std::pow(0.5f, 2.5f);
  EXPECT_NEAR(density(r.elements.front()), want, 1e-3f * want);
  EXPECT_NEAR(fe().in_effect[0].coeffs.indcoef, 2.5f, 1e-4f);
  EXPECT_EQ(fe().in_effect[0].mcvtype, 3);
  EXPECT_EQ(out.curve_key, 3);
}

TEST_F(RegionIronLosses, MassAndInertiaWeighEveryElementByItsOwnLength) {
  // Two squares of 4 m^2, relative lengths 0.5 and 1: each counts with its own.
  const Region a = iron(1.5f, 0.5f, 0.5f, 0.0f);
  const Region b = iron(1.5f, 1.0f, 0.5f, 10.0f);
  std::vector<std::int32_t> list = a.elements;
  list.insert(list.end(), b.elements.begin(), b.elements.end());
  const RegionIronLoss out = fe_losses_el(list, 1, 1, 1, 1);
  EXPECT_NEAR(out.mass, (4.0f * 0.5f + 4.0f * 1.0f) * 7.65f, 1e-3f);
}

// A full iron ring about the origin, radii 0.95 m and 1.05 m, of 36 sectors of two linear
// triangles each.
Region iron_ring() {
  constexpr int kSectors = 36;
  constexpr float kInner = 0.95f, kOuter = 1.05f;
  Region r;
  model::SeFields f;
  f.col = 1;
  f.rlength = 1.0f;
  model::nxt_sekey(r.se);
  model::writ_se(r.se, f);
  for (int k = 0; k < kSectors; ++k) {
    const float phi = 2.0f * 3.14159265f * static_cast<float>(k) / kSectors;
    for (float radius : {kInner, kOuter}) {
      int key;
      model::nxt_nkey(key);
      model::writ_nod(key, 0, 0, 0, 0, radius * std::cos(phi), radius * std::sin(phi), 0.0f, 0.0f);
      r.nodes.push_back(key);
    }
  }
  const auto node = [&](int k, int outer) {
    return r.nodes[static_cast<std::size_t>(2 * (k % kSectors) + outer)];
  };
  for (int k = 0; k < kSectors; ++k) {
    for (const std::vector<std::int32_t>& list :
         {std::vector<std::int32_t>{node(k, 0), node(k, 1), node(k + 1, 1)},
          std::vector<std::int32_t>{node(k, 0), node(k + 1, 1), node(k + 1, 0)}}) {
      int key;
      model::nxt_ekey(key);
      model::writ_ele(key, 1, r.se, 0.5f, 0.5f, 0.0f, 0.0f);
      model::writ_ele_nd(key, list);
      for (int n : list) model::add_el_to_nd(n, key);
      model::add_el_to_se(r.se, key);
      r.elements.push_back(key);
    }
  }
  return r;
}

// The inertia weighs each element with the square of its distance from the origin, whatever
// the coordinate system: the ring's inertia over its mass is the mean of r^2 over its area,
// (0.95^2 + 1.05^2) / 2 = 1.0025 m^2 (the mean of x^2 would be half that).
TEST_F(RegionIronLosses, TheInertiaOfARingIsThatOfItsRadius) {
  for (int coord : {kCoordCartesian, kCoordPolar}) {
    SCOPED_TRACE(coord);
    reset_state();
    control().coord_system = coord;
    const Region ring = iron_ring();
    const RegionIronLoss out = fe_losses_el(ring.elements, 1, 1, 1, 1);
    ASSERT_GT(out.mass, 0.0f);
    EXPECT_NEAR(out.inertia / out.mass, 1.0025f, 0.01f);
  }
}

TEST_F(RegionIronLosses, TheSpecificWeightIsDefaultedInTheRecord) {
  fe().spweight[2] = 0.0f;
  const Region r = iron(1.5f);
  fe_losses_el(r.elements, 2, 1, 1, 1);
  EXPECT_EQ(fe().spweight[2], 7.6f);
}

}  // namespace region_iron_losses_test
}  // namespace quelm::calc::test
