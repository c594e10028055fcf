// The per-element rules of the nonlinear passes and the magnet curve tables.
#include <gtest/gtest.h>

#include <cmath>

#include "base/program_state.h"
#include "calc/fe/field_constants.h"
#include "calc/magstat/reluctivity_update.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/pm_curve.h"

namespace quelm::calc {
namespace {

TEST(RelaxationFactor, ReductionStartsAbove4Point3AndTheSaturatedRangeKeepsIt) {
  struct Case {
    float b2;
    int pass;
    float expected;  // times relax_fact
  };
  // At pass 3 a b2 of 4.31 is cut to a tenth (0.5 becomes 0.05), while 4.3 and 8.0 keep the full
  // factor. At passes 26 and 51 b2 = 9.0 is cut too, to 0.2 and 0.4 times; b2 = 1.0 stays uncut
  // even at pass 80.
  for (const Case c : {Case{4.3f, 3, 1.0f}, Case{4.31f, 3, 0.1f}, Case{8.0f, 3, 1.0f},
                       Case{7.9f, 26, 0.2f}, Case{9.0f, 26, 0.2f}, Case{9.0f, 51, 0.4f},
                       Case{5.0f, 51, 0.4f}, Case{1.0f, 80, 1.0f}}) {
    EXPECT_FLOAT_EQ(soft_iron_relax_factor(c.b2, c.pass, 0.5f), 0.5f * c.expected)
        << c.b2 << " pass " << c.pass;
  }
}

TEST(RelaxationOfDerivative, FarValuesAreAveragedAndSaturationDropsIt) {
  // |d - dnu| = 3 > 2 * 1: first (4 + 1) / 2 = 2.5, then (1 - 0.2) 1 / 2 + 0.2 * 2.5.
  EXPECT_FLOAT_EQ(relax_dnu(4.0f, 1.0f, 0.2f, 1.0f), 0.4f + 0.5f);
  // Close values: only the blend.
  EXPECT_FLOAT_EQ(relax_dnu(1.5f, 1.0f, 0.2f, 1.0f), 0.4f + 0.3f);
  // The fourth argument alone switches the derivative off: the same values with 1.0 there gave 0.7
  // above.
  EXPECT_EQ(relax_dnu(1.5f, 1.0f, 0.2f, 4.8f), 0.0f);
  // A new derivative of zero is taken at once; the blend would have left 0.8 * 1 / 2 = 0.4.
  EXPECT_EQ(relax_dnu(0.0f, 1.0f, 0.2f, 1.0f), 0.0f);
}

TEST(RelaxationOfReluctivity, ResidualAndDirectForms) {
  // With r = 0.25 the residual form's weights are 0.8 r = 0.2 and 1.6 r = 0.4, and r stays below
  // the 0.35 that the three-value mean needs.
  const float r = 0.25f;
  // Residual form: toward a larger value harmonically with 0.8 r, toward a smaller linearly
  // with 1.6 r.
  EXPECT_FLOAT_EQ(relax_nu(0.02f, 0.01f, 0.0f, r, 0), 1.0f / (0.2f / 0.02f + 0.8f / 0.01f));
  EXPECT_FLOAT_EQ(relax_nu(0.005f, 0.01f, 0.0f, r, 0), 0.6f * 0.01f + 0.4f * 0.005f);
  // Direct form: an oscillation with r >= 0.35 takes the weighted mean of the three values.
  EXPECT_FLOAT_EQ(relax_nu(0.004f, 0.01f, 0.002f, 0.4f, 1), 0.25f * 0.002f + 0.5f * 0.01f + 0.25f * 0.004f);
  // The values still swing (0.002, 0.01, 0.004), but r is too small for the mean, so the step is
  // linear with r itself, not 1.6 r: 0.0085.
  EXPECT_FLOAT_EQ(relax_nu(0.004f, 0.01f, 0.002f, r, 1), 0.75f * 0.01f + 0.25f * 0.004f);
  EXPECT_FLOAT_EQ(relax_nu(0.02f, 0.01f, 0.002f, r, 1), 1.0f / (0.2f / 0.02f + 0.8f / 0.01f));
  // Magnets: harmonic toward a smaller value.
  EXPECT_FLOAT_EQ(relax_magnet_nu(0.5f, 1.0f, 0.1f), 1.0f / (0.1f / 0.5f + 0.9f / 1.0f));
  // Toward a larger value the magnet step is linear, 0.45 + 0.1 = 0.55, the reverse of the iron
  // rule.
  EXPECT_FLOAT_EQ(relax_magnet_nu(1.0f, 0.5f, 0.1f), 0.9f * 0.5f + 0.1f);
}

TEST(AngleFolding, FieldAnglesFoldOntoTheFamilysRange) {
  // Angles repeat after 2 tm = 180 degrees and are mirrored about tm: 280 first becomes 100, then
  // 180 - 100 = 80.
  const float tm = 90.0f;
  EXPECT_FLOAT_EQ(fold_angle(100.0f, tm), 80.0f);
  EXPECT_FLOAT_EQ(fold_angle(190.0f, tm), 10.0f);
  EXPECT_FLOAT_EQ(fold_angle(280.0f, tm), 80.0f);
  EXPECT_FLOAT_EQ(fold_angle(45.0f, tm), 45.0f);
  EXPECT_FLOAT_EQ(fold_angle(180.0f, tm), 0.0f);
}

TEST(MagnetUpdate, ReversedFieldMakesTheWorkingPointNegative) {
  float pm, pb;
  // The first pair is the magnetisation, the second the flux density. With the flag false the
  // result is |B| signed by its direction against M; with true it is the projection on M, so (0.3,
  // 0.4) gives 0.5 or 0.3.
  EXPECT_FLOAT_EQ(magnet_flux_along(1.0f, 0.0f, -0.5f, 0.0f, false, pm, pb), -0.5f);
  EXPECT_FLOAT_EQ(magnet_flux_along(1.0f, 0.0f, 0.3f, 0.4f, false, pm, pb), 0.5f);
  EXPECT_FLOAT_EQ(magnet_flux_along(1.0f, 0.0f, 0.3f, 0.4f, true, pm, pb), 0.3f);
  EXPECT_FLOAT_EQ(pm, 0.0f);
  EXPECT_NEAR(pb, std::atan2(0.4f, 0.3f), 1e-6f);
  magnet_flux_along(0.0f, -1.0f, 1.0f, 0.0f, false, pm, pb);
  EXPECT_NEAR(pm, 1.5f * 3.14159265f, 1e-6f);  // angles in [0, 2 pi)
}

TEST(MagnetUpdate, RecoilLineAndItsLimit) {
  // (1 - rm) (mu_rec |H| / nu0 + bp) + rm |M|.
  const float h = -100000.0f;
  EXPECT_FLOAT_EQ(demagnetised_magnitude(1.2f, 0.2f, h, 1.05f, 1.3f, 0.1f),
                  0.9f * (1.05f * 100000.0f / kNu0 + 0.2f) + 0.12f);
  // With rm = 0 nothing of the old magnitude is mixed in, and the sum above 5 is cut to the limit
  // 1.3. The limit holds for both signs, as the next case shows.
  EXPECT_FLOAT_EQ(demagnetised_magnitude(1.2f, 5.0f, h, 1.05f, 1.3f, 0.0f), 1.3f);
  EXPECT_FLOAT_EQ(demagnetised_magnitude(1.2f, -5.0f, 0.0f, 1.05f, 1.3f, 0.0f), -1.3f);
}

TEST(MagnetUpdate, AnisotropicMagnetsKeepTheirAxisUnlessDemagnetisationIsAllowed) {
  const float phi_m = 0.0f, phi_b = 1.0f;
  // Start values that no case expects, so the checks prove that both components were written.
  float m1 = 9, m2 = 9;
  turn_magnetisation(1.1f, phi_m, phi_b, true, 0.0f, m1, m2);
  EXPECT_FLOAT_EQ(m1, 1.1f);
  EXPECT_FLOAT_EQ(m2, 0.0f);
  // The magnitude 1.1 is kept and only the direction turns, by 0.15 of the 1 radian between phi_m
  // and phi_b.
  turn_magnetisation(1.1f, phi_m, phi_b, true, 1.0f, m1, m2);
  EXPECT_FLOAT_EQ(m1, 1.1f * std::cos(0.15f));
  EXPECT_FLOAT_EQ(m2, 1.1f * std::sin(0.15f));
  m1 = 0.3f;
  m2 = 0.4f;
  turn_magnetisation(1.1f, phi_m, phi_b, false, 0.0f, m1, m2);  // isotropic, no demagnetisation
  EXPECT_EQ(m1, 0.3f);
  EXPECT_EQ(m2, 0.4f);
  // The threshold 1.01 itself counts as anisotropic.
  EXPECT_TRUE(anisotropic_marker(1.01f));
  EXPECT_TRUE(anisotropic_marker(1.011f));
  EXPECT_FALSE(anisotropic_marker(1.0099f));
}

// A magnet curve key with a linear table: slope 0 and base value `base` on every interval.
void make_magnet_key(int key, int members, float base, float last_base) {
  model::McKeyEntry* e = model::mc_key_curves().key(key);
  e->kind = 4;
  e->ncurv = members;
  for (int c = 1; c <= members; ++c) {
    model::McKeyCurve* m = model::mc_key_curves().curve(key, c);
    m->npts = 10;
    m->ntab = 10;
    m->dtab = 0.1f;
    // The offset differs per member (1.1 for the first, 1.2 for the second), so a result shows
    // which member was used.
    m->par = 1.0f + 0.1f * c;
    for (int i = 0; i < 10; ++i) m->nua[i] = base;
    // Ten points bound nine intervals, so index 8 is the last one; it must be set after the loop,
    // which would overwrite it.
    m->nua[8] = last_base;
  }
}

TEST(MagnetCurves, MemberIsLoweredAndTheOffsetReturned) {
  make_magnet_key(3, 2, 0.95f, 0.95f);
  // The key has two members, so a request for the fifth falls to the second. b goes in as the flux
  // density and comes back as the offset 1.0 + 0.1 * 2.
  int member = 5;
  float b = 1.0f, nu = 0, dnu = 7;
  int status = -1;
  model::pm_curve_nu(3, member, b, nu, dnu, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(member, 2);
  EXPECT_FLOAT_EQ(b, 1.2f);  // the member's offset
  EXPECT_FLOAT_EQ(nu, 0.95f);
  EXPECT_EQ(dnu, 0.0f);
}

TEST(MagnetCurves, FarAboveTheTableTheLastBaseValueOr098) {
  // A last base value of 1.3 or 0.05 is replaced by 0.98, whereas 0.6 is used as it stands.
  for (const auto& [last, expected] : {std::pair{1.3f, 0.98f}, std::pair{0.05f, 0.98f}, std::pair{0.6f, 0.6f}}) {
    make_magnet_key(4, 1, 0.95f, last);
    int member = 1;
    float b = 50.0f, nu = 0, dnu = 0;
    int status = -1;
    model::pm_curve_nu(4, member, b, nu, dnu, status);
    EXPECT_FLOAT_EQ(nu, expected) << last;
  }
  // The field strength of the saturated magnet: H = 0.98 * 795774.688 (B - Br).
  make_magnet_key(4, 1, 0.95f, 1.2f);
  // Set 3 is lowered to the key's single member, whose offset 1.1 is the Br of the expected line.
  int set = 3;
  float h = 0, nu = 0, dnu = 0;
  int status = -1;
  model::pm_curve_h(4, set, 50.0f, h, nu, dnu, status);
  EXPECT_EQ(set, 1);
  EXPECT_FLOAT_EQ(nu, 0.98f);
  EXPECT_FLOAT_EQ(h, 779859.188f * (50.0f - 1.1f));
}

TEST(MagnetCurves, MissingCurveGivesStatusOneAndTheMessage) {
  int member = 1;
  float b = 1.0f, nu = 0, dnu = 0;
  int status = 0;
  testing::internal::CaptureStderr();
  model::pm_curve_nu(6, member, b, nu, dnu, status);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " Magnetic curve B(H) does not exist\n");
  EXPECT_EQ(status, 1);
  // Without a curve the reluctivity falls back to 1 and b keeps its input instead of turning into
  // an offset.
  EXPECT_EQ(nu, 1.0f);
  EXPECT_EQ(b, 1.0f);
  // A marker value: on failure the field strength must stay as the caller left it.
  float h = 42.0f;
  testing::internal::CaptureStderr();
  model::pm_curve_h(0, member, 1.0f, h, nu, dnu, status);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " Magnetic curve B(H) does not exist\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(h, 42.0f);
}

}  // namespace
}  // namespace quelm::calc
