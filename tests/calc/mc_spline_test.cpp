// The reluctivity spline of a magnetisation curve: the table over B², the lookup inside it,
// below it and above it (Fröhlich's law).
#include "calc/mc_spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quelm::calc {
namespace {

constexpr double kMu0 = 1.2566370614359173e-06;

struct Curve {
  std::vector<float> b, h;
};

// A soft-iron curve whose permeability falls from the first point on.
Curve steel() {
  return {{0.0f, 0.8f, 1.2f, 1.5f, 1.7f, 1.9f}, {0.0f, 200.0f, 500.0f, 2000.0f, 8000.0f, 30000.0f}};
}

float nu_at(int slot, int sub, float b2, float* dnu = nullptr) {
  float nu = 0.0f, d = 0.0f;
  mc_nu(slot, sub, b2, nu, d);
  if (dnu) *dnu = d;
  return nu;
}

TEST(ReluctivitySpline, CurveNeverBuiltIsLinearAir) {
  float dnu = -1.0f;
  EXPECT_EQ(nu_at(3, 1, 1.0f, &dnu), 1.0f);
  EXPECT_EQ(dnu, 0.0f);
}

TEST(ReluctivitySpline, PassesThroughThePointsOfTheCurve) {
  const Curve c = steel();
  mc_spline_build(20, 1, 1, 6, c.b.data(), c.h.data(), 1, -2.0f);
  for (std::size_t i = 1; i < c.b.size(); ++i) {
    EXPECT_NEAR(nu_at(1, 1, c.b[i] * c.b[i]), kMu0 * c.h[i] / c.b[i], 1e-7) << i;
  }
}

TEST(ReluctivitySpline, BelowTheTableTheFirstValue) {
  const Curve c = steel();
  mc_spline_build(20, 1, 1, 6, c.b.data(), c.h.data(), 1, -2.0f);
  float dnu = -1.0f;
  EXPECT_NEAR(nu_at(1, 1, 0.1f, &dnu), kMu0 * 200.0 / 0.8, 1e-9);
  EXPECT_EQ(dnu, 0.0f);
}

TEST(ReluctivitySpline, GivenSaturationLevelsOffTowardsVacuum) {
  const Curve c = steel();
  mc_spline_build(20, 1, 1, 6, c.b.data(), c.h.data(), 1, -2.0f);
  // Far above the curve: nu = µ0 H / B with J = 2 T: 1 - 2/B.
  EXPECT_NEAR(nu_at(1, 1, 400.0f * 400.0f), 1.0 - 2.0 / 400.0, 1e-3);
  EXPECT_LT(nu_at(1, 1, 1000.0f * 1000.0f), 1.0f);
  // At the last point the spline, just above it the law: both close to each other.
  const float last = 1.9f * 1.9f;
  float d1 = 0.0f;
  EXPECT_NEAR(nu_at(1, 1, last), kMu0 * 30000.0 / 1.9, 1e-7);
  EXPECT_NEAR(nu_at(1, 1, last + 1e-4f, &d1), kMu0 * 30000.0 / 1.9, 2e-3);
  EXPECT_GT(d1, 0.0f);
}

TEST(ReluctivitySpline, LeadingValuesAreLoweredToTheSmallest) {
  // The chord reluctivity falls from 0.2 T to 0.8 T, then rises.
  const std::vector<float> b{0.2f, 0.5f, 0.8f, 1.4f, 1.8f},
      h{100.0f, 150.0f, 200.0f, 1000.0f, 10000.0f};
  mc_spline_build(20, 2, 1, 5, b.data(), h.data(), 1, -2.0f);
  const double smallest = kMu0 * 200.0 / 0.8;
  EXPECT_NEAR(nu_at(2, 1, 0.04f), smallest, 1e-10);
  EXPECT_NEAR(nu_at(2, 1, 0.25f), smallest, 1e-10);
}

TEST(ReluctivitySpline, UnsaturatedCurveIsExtendedAndRebuiltInPlace) {
  const Curve c = steel();
  mc_spline_build(20, 4, 1, 6, c.b.data(), c.h.data(), 1, 2.15f);
  float previous = 0.0f;
  for (int i = 0; i <= 400; ++i) {
    const float v = nu_at(4, 1, 0.05f * static_cast<float>(i));
    EXPECT_GE(v, previous - 1e-7f) << i;
    previous = v;
  }
  // A rebuild replaces the curve.
  const std::vector<float> b{0.0f, 1.0f, 2.0f}, h{0.0f, 1000.0f, 900000.0f};
  mc_spline_build(20, 4, 1, 3, b.data(), h.data(), 1, -2.0f);
  EXPECT_NEAR(nu_at(4, 1, 1.0f), kMu0 * 1000.0, 1e-9);
}

TEST(ReluctivitySpline, WorkingCurveAndLastKeyAreValidSlots) {
  const Curve c = steel();
  mc_spline_build(20, 0, 1, 6, c.b.data(), c.h.data(), 1, -2.0f);
  mc_spline_build(20, 20, 1, 6, c.b.data(), c.h.data(), 1, -2.0f);
  EXPECT_TRUE(mc_spline_exists(0, 1));
  EXPECT_TRUE(mc_spline_exists(20, 1));
  mc_spline_build(20, 21, 1, 6, c.b.data(), c.h.data(), 1, -2.0f);
  EXPECT_FALSE(mc_spline_exists(21, 1));
}

TEST(ReluctivitySpline, RangeOfTheInputInductions) {
  const Curve c = steel();
  mc_spline_build(20, 5, 1, 6, c.b.data(), c.h.data(), 1, -2.0f);
  const std::vector<float> b{0.1f, 2.2f}, h{50.0f, 90000.0f};
  mc_spline_build(20, 5, 2, 2, b.data(), h.data(), 1, -2.0f);
  float lo = 0.0f, hi = 0.0f;
  mc_print_max_induct(5, lo, hi);
  EXPECT_FLOAT_EQ(lo, 0.0f);
  EXPECT_FLOAT_EQ(hi, 2.2f);
  mc_print_max_induct(6, lo, hi);
  EXPECT_EQ(lo, 1e12f);
  EXPECT_EQ(hi, -1e12f);
  testing::internal::CaptureStderr();
  mc_print_max_induct(21, lo, hi);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "MC_PRINT_MAX_INDUCT: no MC\n");
}

}  // namespace
}  // namespace quelm::calc
