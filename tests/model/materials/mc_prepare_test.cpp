// Curve preparation: the reluctivity tables of soft-iron and magnet curves, their saturation
// treatment, and the order of a curve family.
#include "model/materials/mc_prepare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/program_state.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_eval.h"
#include "model/mc_test_helpers.h"

namespace quelm::model {
namespace mc_prepare_test {
namespace {

constexpr double kMu0 = 1.2566371196953696e-6;

void set_curve(int k, std::initializer_list<std::pair<float, float>> bh, int ntab = 0) {
  McCurveData& d = mc_curve_data();
  const auto c = static_cast<std::size_t>(k);
  d.mc_b[c].fill(0.0f);
  d.mc_h[c].fill(0.0f);
  std::size_t i = 0;
  for (auto [b, h] : bh) {
    d.mc_b[c][i] = b;
    d.mc_h[c][i] = h;
    ++i;
  }
  d.mc_npts[c] = static_cast<int>(bh.size());
  d.mc_ntab[c] = ntab;
}

// H at B on the polyline of the points of curve 1.
double h_on_curve(const McCurveData& d, double b) {
  for (int i = 1; i < d.mc_npts[0]; ++i) {
    const double b0 = d.mc_b[0][static_cast<std::size_t>(i - 1)],
                 b1 = d.mc_b[0][static_cast<std::size_t>(i)];
    if (b <= b1) {
      const double h0 = d.mc_h[0][static_cast<std::size_t>(i - 1)],
                   h1 = d.mc_h[0][static_cast<std::size_t>(i)];
      return h0 + (b - b0) * (h1 - h0) / (b1 - b0);
    }
  }
  return d.mc_h[0][static_cast<std::size_t>(d.mc_npts[0] - 1)];
}

TEST(CurvePreparation, SteelCurveGetsChordReluctivityTableOverBSquared) {
  ASSERT_EQ(test::load_curve_file(quelm::test::fixture("curves/M330.MC"), kMcFormBinary), 0);
  calc_mc_nu_tab();
  const McCurveData& d = mc_curve_data();
  const int m = d.mc_ntab[0];
  EXPECT_EQ(m, 45);
  // Entry 1 holds 1/µr,max: the steepest chord of M330 is at 0.85 T, 130 A/m.
  EXPECT_NEAR(d.mc_nur[0][0], kMu0 * 130.0 / 0.85, 1e-9);
  const double bmax = d.mc_b[0][static_cast<std::size_t>(d.mc_npts[0] - 1)];
  EXPECT_NEAR(d.mc_dtab[0], bmax * bmax / (m - 1), 1e-5);
  // Every further entry is µ0 H/B on the curve at its B², and the interval line meets it.
  for (int k = 2; k < m; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    const double x = d.mc_xtab[0][i], b = std::sqrt(x);
    EXPECT_NEAR(d.mc_nur[0][i], kMu0 * h_on_curve(d, b) / b, 2e-6 * (1.0 + d.mc_nur[0][i] * 1e3))
        << k;
    EXPECT_NEAR(d.mc_nua[0][i - 1] + d.mc_nub[0][i - 1] * x, d.mc_nur[0][i],
                1e-4 * d.mc_nur[0][i] + 1e-7)
        << k;
  }
  // Above entry 1 (1/µr,max) the chord reluctivity falls to its smallest value, then only rises.
  int lowest = 2;
  for (int k = 3; k < m; ++k)
    if (d.mc_nur[0][static_cast<std::size_t>(k - 1)] <
        d.mc_nur[0][static_cast<std::size_t>(lowest - 1)])
      lowest = k;
  for (int k = lowest + 1; k < m; ++k)
    EXPECT_GT(d.mc_nur[0][static_cast<std::size_t>(k - 1)],
              d.mc_nur[0][static_cast<std::size_t>(k - 2)])
        << k;
  // Soft iron: the saturation entry is the vacuum-slope line through the last point.
  const auto last = static_cast<std::size_t>(d.mc_npts[0] - 1);
  EXPECT_FLOAT_EQ(d.mc_nua[0][static_cast<std::size_t>(m - 1)], 1.0f);
  EXPECT_NEAR(d.mc_nub[0][static_cast<std::size_t>(m - 1)],
              kMu0 * d.mc_h[0][last] - d.mc_b[0][last], 1e-5);
}

TEST(CurvePreparation, UnsaturatedSteelCurveIsFittedAndExtendedTowardsVacuumSlope) {
  ASSERT_EQ(test::load_curve_file(quelm::test::fixture("curves/M330.MC"), kMcFormBinary), 0);
  calc_mc_nu_tab();
  const McCurveData& d = mc_curve_data();
  const int n = d.mc_npts[0];
  EXPECT_GT(n, 20);
  EXPECT_LE(n, 50);
  for (int i = 1; i < n; ++i) {
    EXPECT_GT(d.mc_b[0][static_cast<std::size_t>(i)], d.mc_b[0][static_cast<std::size_t>(i - 1)])
        << i;
    EXPECT_GT(d.mc_h[0][static_cast<std::size_t>(i)], d.mc_h[0][static_cast<std::size_t>(i - 1)])
        << i;
  }
  // The measured points up to 2.1 T stay; the polarisation levels off near 2 T.
  EXPECT_FLOAT_EQ(d.mc_b[0][19], 2.10f);
  const auto last = static_cast<std::size_t>(n - 1);
  const double j_last = d.mc_b[0][last] - kMu0 * d.mc_h[0][last];
  EXPECT_NEAR(j_last, 2.03, 0.03);
  // The extension ends where the slope reaches 1.01 µ0.
  const double slope =
      (d.mc_b[0][last] - d.mc_b[0][last - 1]) / (d.mc_h[0][last] - d.mc_h[0][last - 1]);
  EXPECT_LE(slope, 1.02 * kMu0);
  EXPECT_NEAR(d.mc_js[0], 2.03, 0.03);
}

TEST(CurvePreparation, TableSizeIsRaisedTo45AndToThePointCount) {
  struct Case {
    int points, ntab, expected;
  };
  for (const Case& c : {Case{5, 10, 45}, Case{5, 48, 48}}) {
    reset_state();
    McCurveData& d = mc_curve_data();
    d.mcrtyp = kCurveSoftIron;
    // Saturated straight curve: no fit, no extension.
    d.mc_npts[0] = c.points;
    for (int i = 0; i < c.points; ++i) {
      d.mc_b[0][static_cast<std::size_t>(i)] = 0.4f * static_cast<float>(i);
      d.mc_h[0][static_cast<std::size_t>(i)] = 1000.0f * static_cast<float>(i);
    }
    d.mc_ntab[0] = c.ntab;
    calc_mc_nu_tab();
    EXPECT_EQ(d.mc_ntab[0], c.expected);
  }
}

TEST(CurvePreparation, SaturatedCurveGetsNeitherFitNorExtension) {
  // The polarisation changes by less than 1 % between the last two points.
  set_curve(0,
            {{0.0f, 0.0f}, {1.0f, 200.0f}, {1.8f, 5000.0f}, {2.0f, 40000.0f}, {2.04f, 70000.0f}});
  mc_curve_data().mcrtyp = kCurveSoftIron;
  calc_mc_nu_tab();
  EXPECT_EQ(mc_curve_data().mc_npts[0], 5);
  EXPECT_FLOAT_EQ(mc_curve_data().mc_b[0][4], 2.04f);
}

TEST(CurvePreparation, TwoPointCurveIsExtendedWithoutFit) {
  set_curve(0, {{0.5f, 100.0f}, {1.0f, 300.0f}});
  mc_curve_data().mcrtyp = kCurveSoftIron;
  calc_mc_nu_tab();
  const McCurveData& d = mc_curve_data();
  EXPECT_GT(d.mc_npts[0], 2);
  // The first added point: dB = max(0.05, 0.03 B) = 0.05, H step dB / (µ0 (1 + 0.1/sqrt(1.5))).
  EXPECT_NEAR(d.mc_b[0][2], 1.05f, 1e-6);
  EXPECT_NEAR(d.mc_h[0][2], 300.0 + 0.05 / 1.3592411353278808e-6, 1.0);
}

TEST(CurvePreparation, FlatLastSegmentIsCorrectedToVacuumSlopeWithMessage) {
  set_curve(0, {{1.9f, 20000.0f}, {1.91f, 100000.0f}});
  mc_curve_data().mcrtyp = kCurveSoftIron;
  testing::internal::CaptureStderr();
  calc_mc_nu_tab();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, " dB/dH < mueo in saturation range\n");
  const McCurveData& d = mc_curve_data();
  EXPECT_NEAR(d.mc_b[0][1], 1.9 + kMu0 * 80000.0, 1e-6);
}

TEST(CurvePreparation, CurveWithOnePointEndsThePreparation) {
  McCurveData& d = mc_curve_data();
  d.mc_ncurv = 2;
  set_curve(0, {{1.0f, 100.0f}}, 7);
  set_curve(1, {{0.0f, 0.0f}, {1.0f, 100.0f}, {2.0f, 90000.0f}}, 7);
  calc_mc_nu_tab();
  EXPECT_EQ(d.mc_ntab[0], 7);
  EXPECT_EQ(d.mc_ntab[1], 7);  // the later curve stays unprepared too
}

TEST(CurvePreparation, AcCurveContinuesItsLastSegmentAboveTheTable) {
  set_curve(0,
            {{0.0f, 0.0f}, {1.0f, 200.0f}, {1.8f, 5000.0f}, {2.0f, 40000.0f}, {2.04f, 70000.0f}});
  McCurveData& d = mc_curve_data();
  d.mcrtyp = kCurveSoftIronAc;
  calc_mc_nu_tab();
  const double sigma = (70000.0 - 40000.0) / (2.04 - 2.0);
  EXPECT_NEAR(d.mc_nua[0][44], kMu0 * sigma, 1e-5 * kMu0 * sigma);
  EXPECT_NEAR(d.mc_nub[0][44], kMu0 * (70000.0 - sigma * 2.04), 1e-3);
}

TEST(CurvePreparation, MagnetCurveIsNormalisedAndTabulatedOverBMinusRemanence) {
  // A ferrite-like curve from -900 kA/m to +100 kA/m, in falling order.
  McCurveData& d = mc_curve_data();
  d.mcrtyp = kCurveMagnet;
  set_curve(0, {{1.3f, 100000.0f}, {0.65f, -400000.0f}, {0.0f, -900000.0f}}, 20);
  calc_mc_nu_tab_pm();
  // Rising B, cut at H = 0 with the interpolated remanence.
  EXPECT_EQ(d.mc_npts[0], 3);
  const float br = 0.65f + 0.65f * 400000.0f / 500000.0f;
  EXPECT_NEAR(d.mc_par[0], br, 1e-5);
  EXPECT_NEAR(d.mc_br_last, br, 1e-5);
  EXPECT_FLOAT_EQ(d.mc_h[0][2], 0.0f);
  EXPECT_FLOAT_EQ(d.mc_b[0][0], 0.0f);
  // The table runs over B - Br from below -Br (the curve extended into the third quadrant for
  // the table) up to 0 and one entry beyond.
  const int n = d.mc_ntab[0];
  EXPECT_GT(n, 2);
  EXPECT_LT(d.mc_xtab[0][0], -br);
  EXPECT_GT(d.mc_xtab[0][static_cast<std::size_t>(n - 1)], 0.0f);
  EXPECT_LE(d.mc_xtab[0][static_cast<std::size_t>(n - 2)], 1e-6f);
  // On the straight demagnetisation line the reluctivity is that of its slope, 1.3e-6 T m/A.
  const double step = d.mc_dtab[0];
  for (int k = 2; k < n; ++k) {
    const double x = d.mc_xtab[0][static_cast<std::size_t>(k - 1)];
    if (x > -br + step && x < -step) {
      EXPECT_NEAR(d.mc_nur[0][static_cast<std::size_t>(k - 1)], kMu0 / 1.3e-6, 1e-3) << k;
    }
  }
}

TEST(CurvePreparation, MagnetCurveReachingMinusRemanenceIsNotExtended) {
  McCurveData& d = mc_curve_data();
  d.mcrtyp = kCurveMagnet;
  set_curve(0, {{-1.2f, -1900000.0f}, {0.0f, -950000.0f}, {1.2f, 0.0f}}, 10);
  calc_mc_nu_tab_pm();
  EXPECT_EQ(d.mc_npts[0], 3);
  EXPECT_NEAR(d.mc_xtab[0][0], -2.4f, 1e-5);
}

TEST(CurvePreparation, MagnetCurveStartingInTheFirstQuadrantEndsTheOperation) {
  // A soft-iron shape taken as a magnet curve: the cut at H = 0 leaves its first point only.
  McCurveData& d = mc_curve_data();
  d.mcrtyp = kCurveMagnet;
  set_curve(0, {{0.0f, 0.0f}, {1.0f, 200.0f}, {1.5f, 2000.0f}}, 45);
  const auto table = d.mc_xtab[0];
  calc_mc_nu_tab_pm();
  EXPECT_EQ(d.mc_npts[0], 1);
  EXPECT_EQ(d.mc_xtab[0], table) << "no table from a single point";
  EXPECT_EQ(d.mc_ntab[0], 45);
}

TEST(CurvePreparation, FamilyIsSortedByParameterAndEqualOnesLastFirst) {
  McCurveData& d = mc_curve_data();
  d.mc_ncurv = 3;
  d.mc_par = {2.0f, 1.0f, 1.0f};
  d.mc_b[0][0] = 20.0f;
  d.mc_b[1][0] = 10.0f;
  d.mc_b[2][0] = 11.0f;
  sort_mc_curves();
  EXPECT_EQ(d.mc_par[0], 1.0f);
  EXPECT_EQ(d.mc_b[0][0], 11.0f);  // the later of the equal ones first
  EXPECT_EQ(d.mc_b[1][0], 10.0f);
  EXPECT_EQ(d.mc_b[2][0], 20.0f);
  d.mc_par = {3.0f, 3.0f, 3.0f};
  sort_mc_curves();
  EXPECT_EQ(d.mc_b[0][0], 11.0f);  // all equal: unchanged
}

}  // namespace
}  // namespace mc_prepare_test
}  // namespace quelm::model
