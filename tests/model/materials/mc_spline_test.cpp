// Reluctivity lookups from magnetisation curves: the spline inside the table, the values below
// and the Froehlich extrapolation above it, and the building rules of the table.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <vector>

#include "calc/fe/field_constants.h"
#include "model/materials/mc_spline.h"

namespace quelm::calc {
namespace {

// A soft-iron curve up to 2 T.
const std::vector<float> kB = {0.0f, 0.5f, 1.0f, 1.3f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f};
const std::vector<float> kH = {0.0f, 60.0f, 120.0f, 250.0f, 800.0f, 2000.0f, 5000.0f, 12000.0f, 25000.0f, 50000.0f};

void build_iron(int slot, int sub, float f) {
  model::mc_spline_build(20, slot, sub, static_cast<int>(kB.size()), kB.data(), kH.data(), 1, f);
}

float nu_at(int slot, int sub, float b2, float* dnu = nullptr) {
  float nu = -1, d = -1, spare = -1;
  model::mc_nu(slot, sub, b2, nu, d, spare);
  EXPECT_EQ(spare, 0.0f);
  if (dnu != nullptr) *dnu = d;
  return nu;
}

TEST(Reluctivity, SplinePassesThroughTheCurvePoints) {
  build_iron(3, 1, 2.15f);
  for (std::size_t i = 1; i < kB.size(); ++i) {
    const double expected = kMu0 * kH[i] / kB[i];
    EXPECT_NEAR(nu_at(3, 1, kB[i] * kB[i]), expected, 1e-6 * expected + 1e-9) << kB[i];
  }
}

TEST(Reluctivity, DerivativeIsTheSlopeOfTheSplineByBSquared) {
  build_iron(3, 1, 2.15f);
  for (float b2 : {0.5f, 1.2f, 2.0f, 2.5f, 3.3f}) {
    float dnu = 0;
    nu_at(3, 1, b2, &dnu);
    const double h = 1e-3;
    const double fd = (nu_at(3, 1, b2 + h) - nu_at(3, 1, b2 - h)) / (2 * h);
    EXPECT_NEAR(dnu, fd, 1e-3 * std::fabs(fd) + 1e-6) << b2;
  }
}

TEST(Reluctivity, BelowTheTableTheFirstValueWithoutDerivative) {
  build_iron(3, 1, 2.15f);
  float dnu = -1;
  const float first = nu_at(3, 1, 0.25f, &dnu);  // 0.5 T is the first table point
  EXPECT_NEAR(first, kMu0 * 60.0 / 0.5, 1e-9);
  EXPECT_EQ(nu_at(3, 1, 0.01f, &dnu), first);
  EXPECT_EQ(dnu, 0.0f);
}

TEST(Reluctivity, TheTableEndUsesTheSplineAndAboveItTheExtrapolation) {
  build_iron(2, 1, -2.15f);  // no extension: the table ends at 2 T
  const model::McCurveRecord* r = model::mc_spline_record(2, 1);
  ASSERT_NE(r, nullptr);
  ASSERT_DOUBLE_EQ(r->last_b2, 4.0);
  const float at_end = nu_at(2, 1, 4.0f);
  EXPECT_NEAR(at_end, kMu0 * 50000.0 / 2.0, 1e-6);
  EXPECT_EQ(r->max_b2_requested, 0.0);
  const float above = nu_at(2, 1, 4.0001f);
  EXPECT_NEAR(above, at_end, 2e-3 * at_end);  // the extrapolation joins the curve's end
  EXPECT_FLOAT_EQ(static_cast<float>(r->max_b2_requested), 4.0001f);
  nu_at(2, 1, 4.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(r->max_b2_requested), 4.0001f);  // only raised above
}

TEST(Reluctivity, GivenSaturationExtrapolatesFroehlichsLawExactly) {
  // Points of J = H / (a + b H) with Js = 1/b = 2 T; the builder takes b = 1/2 and a from the
  // curve's end, so the extrapolation is the law itself.
  const double a = 80.0, b = 0.5;
  std::vector<float> bb, hh;
  for (double h : {50.0, 100.0, 200.0, 500.0, 1000.0, 3000.0, 10000.0}) {
    hh.push_back(static_cast<float>(h));
    bb.push_back(static_cast<float>(kMu0 * h + h / (a + b * h)));
  }
  model::mc_spline_build(20, 5, 1, static_cast<int>(bb.size()), bb.data(), hh.data(), 0, -2.0f);
  for (double h : {3e4, 1e5, 1e6}) {
    const double bval = kMu0 * h + h / (a + b * h);
    EXPECT_NEAR(nu_at(5, 1, static_cast<float>(bval * bval)), kMu0 * h / bval, 2e-4 * kMu0 * h / bval) << h;
  }
  // For very large B the reluctivity tends to 1 from below.
  const float far = nu_at(5, 1, 1e6f);
  EXPECT_LT(far, 1.0f);
  EXPECT_GT(far, 0.99f);
}

TEST(Reluctivity, SteepCurveEndIsExtendedAboveItsLastPoint) {
  // Ends at 1.4 T while still steep: the builder appends points up to the limit of 50.
  const std::vector<float> b = {0.4f, 0.8f, 1.2f, 1.4f};
  const std::vector<float> h = {50.0f, 100.0f, 200.0f, 300.0f};
  model::mc_spline_build(20, 6, 1, 4, b.data(), h.data(), 0, 2.15f);
  const model::McCurveRecord* r = model::mc_spline_record(6, 1);
  ASSERT_NE(r, nullptr);
  EXPECT_GT(r->count, 4);
  EXPECT_LE(r->count, 50);
  EXPECT_GT(r->last_b2, 1.4 * 1.4);
  EXPECT_FLOAT_EQ(static_cast<float>(r->last_b), 1.4f);  // the caller's last point
  EXPECT_GT(r->b, 0.0);                                   // constants from the extended end
  // The table rises monotonically and the lookups stay below 1.
  for (float b2 = 0.2f; b2 < 20.0f; b2 *= 1.5f) EXPECT_LT(nu_at(6, 1, b2), 1.0f) << b2;
}

TEST(Reluctivity, FlatTailOfEqualFieldStrengthsIsSkippedForTheEnd) {
  // The last two points have the same H: the end is the last increasing pair.
  const std::vector<float> b = {0.5f, 1.0f, 1.2f, 1.2f};
  const std::vector<float> h = {100.0f, 200.0f, 300.0f, 300.0f};
  model::mc_spline_build(20, 7, 1, 4, b.data(), h.data(), 0, -2.0f);
  const model::McCurveRecord* r = model::mc_spline_record(7, 1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->count, 3);
  EXPECT_DOUBLE_EQ(r->b, 0.5);
  const double j = 1.2 - kMu0 * 300.0;
  EXPECT_NEAR(r->a, 300.0 / static_cast<double>(static_cast<float>(j)) - 300.0 / 2.0, 1e-3);
}

TEST(Reluctivity, LeadingValuesAboveTheMinimumAreLowered) {
  // Low initial permeability: the first points have a larger reluctivity than the later ones.
  const std::vector<float> b = {0.1f, 0.5f, 1.0f, 1.5f, 1.8f};
  const std::vector<float> h = {100.0f, 150.0f, 200.0f, 1000.0f, 8000.0f};
  model::mc_spline_build(20, 8, 1, 5, b.data(), h.data(), 0, -2.0f);
  const float minimum = static_cast<float>(kMu0 * 200.0 / 1.0);
  EXPECT_NEAR(nu_at(8, 1, 0.01f), minimum, 1e-9);
  EXPECT_NEAR(nu_at(8, 1, 0.25f), minimum, 1e-9);
  EXPECT_NEAR(nu_at(8, 1, 1.0f), minimum, 1e-9);
  EXPECT_GT(nu_at(8, 1, 2.25f), minimum);
}

TEST(Reluctivity, UnbuiltRecordsAreLinearAndSlotLimitsHold) {
  float nu = 0, dnu = 5, spare = 5;
  model::mc_nu(1, 1, 1.0f, nu, dnu, spare);
  EXPECT_EQ(nu, 1.0f);
  EXPECT_EQ(dnu, 0.0f);
  build_iron(0, 1, 2.15f);
  build_iron(20, 19, 2.15f);
  build_iron(21, 1, 2.15f);
  build_iron(4, 20, 2.15f);
  EXPECT_NE(model::mc_spline_record(0, 1), nullptr);
  EXPECT_NE(model::mc_spline_record(20, 19), nullptr);
  EXPECT_EQ(model::mc_spline_record(21, 1), nullptr);
  EXPECT_EQ(model::mc_spline_record(4, 20), nullptr);
  EXPECT_EQ(nu_at(0, 2, 1.0f), 1.0f);
  EXPECT_LT(nu_at(20, 19, 1.0f), 0.01f);
}

TEST(Reluctivity, RebuildReplacesTheRecord) {
  build_iron(9, 1, 2.15f);
  const float before = nu_at(9, 1, 1.0f);
  const std::vector<float> b = {0.5f, 1.0f, 1.5f};
  const std::vector<float> h = {400.0f, 800.0f, 1200.0f};
  model::mc_spline_build(20, 9, 1, 3, b.data(), h.data(), 0, -2.0f);
  EXPECT_NE(nu_at(9, 1, 1.0f), before);
  EXPECT_NEAR(nu_at(9, 1, 1.0f), kMu0 * 800.0, 1e-7);
}

TEST(Reluctivity, DegenerateCurvesGiveFiniteValues) {
  // No usable point, a single point, a curve measured only below 1.5 T without extension.
  const float zeros[2] = {0.0f, 0.0f};
  model::mc_spline_build(20, 10, 1, 2, zeros, zeros, 0, 2.0f);
  EXPECT_EQ(nu_at(10, 1, 1.0f), 1.0f);
  const float b1[1] = {1.0f}, h1[1] = {100.0f};
  model::mc_spline_build(20, 10, 2, 1, b1, h1, 0, 2.0f);
  EXPECT_NEAR(nu_at(10, 2, 0.5f), kMu0 * 100.0, 1e-9);
  EXPECT_TRUE(std::isfinite(nu_at(10, 2, 9.0f)));
  const std::vector<float> b = {0.4f, 0.8f, 1.2f, 1.4f};
  const std::vector<float> h = {50.0f, 100.0f, 2000.0f, 1e6f};  // flat end: no extension
  model::mc_spline_build(20, 10, 3, 4, b.data(), h.data(), 0, 2.0f);
  const float far = nu_at(10, 3, 16.0f);
  EXPECT_TRUE(std::isfinite(far));
  EXPECT_GT(far, 0.0f);
  EXPECT_LE(far, 1.0f);
}

TEST(Reluctivity, MaximumInductionRangeOverTheSubCurves) {
  float bmin = 7, bmax = 7;
  testing::internal::CaptureStderr();
  model::mc_print_max_induct(1, bmin, bmax);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "MC_PRINT_MAX_INDUCT: no MC\n");
  EXPECT_EQ(bmin, 7.0f);
  const std::vector<float> b1 = {0.2f, 1.5f}, h1 = {10.0f, 900.0f};
  const std::vector<float> b2 = {0.1f, 1.8f}, h2 = {10.0f, 3000.0f};
  model::mc_spline_build(20, 4, 1, 2, b1.data(), h1.data(), 0, -2.0f);
  model::mc_spline_build(20, 4, 2, 2, b2.data(), h2.data(), 0, -2.0f);
  model::mc_spline_build(20, 4, 4, 2, b2.data(), h2.data(), 0, -2.0f);  // after a gap: not counted
  model::mc_print_max_induct(4, bmin, bmax);
  EXPECT_FLOAT_EQ(bmin, 0.1f);
  EXPECT_FLOAT_EQ(bmax, 1.8f);
  model::mc_print_max_induct(5, bmin, bmax);  // slot without records
  EXPECT_EQ(bmin, 1e12f);
  EXPECT_EQ(bmax, -1e12f);
  testing::internal::CaptureStderr();
  model::mc_print_max_induct(21, bmin, bmax);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "MC_PRINT_MAX_INDUCT: no MC\n");
}

// A reader's own remembered interval (an element's, pass after pass) gives the values of the
// lookup without one, bit for bit, whatever it holds, and tells the fields above the table.
TEST(Reluctivity, AnyRememberedIntervalGivesTheSameValues) {
  build_iron(3, 1, 2.15f);
  const model::McCurveRecord* r = model::mc_spline_record(3, 1);
  ASSERT_NE(r, nullptr);
  const auto top = static_cast<float>(r->last_b2);
  struct Case {
    float b2;
    long interval;  // as the reader holds it before the lookup
  };
  const Case cases[] = {
      {0.0f, -1}, {0.8f, -1}, {0.8f, 2},  {0.8f, 7},   {1.69f, 3},      {2.9f, 0},
      {2.9f, 99}, {4.0f, -7}, {top, 1},   {top, 200},  {1.2f * top, 4}, {9.0f * top, -1},
  };
  int above = 0;
  for (const Case& c : cases) {
    float nu = 0.0f, dnu = 0.0f;
    long interval = c.interval;
    const bool is_above = static_cast<double>(c.b2) > r->last_b2;
    above += is_above ? 1 : 0;
    EXPECT_EQ(model::mc_nu_shared(3, 1, c.b2, nu, dnu, interval), is_above) << c.b2;
    float dnu_plain = 0.0f;
    EXPECT_EQ(nu, nu_at(3, 1, c.b2, &dnu_plain)) << c.b2 << " from " << c.interval;
    EXPECT_EQ(dnu, dnu_plain) << c.b2 << " from " << c.interval;
    // The interval found is the one that holds b2, kept for the next lookup; outside the
    // table the reader's interval stays.
    if (c.b2 >= r->first_b2 && !is_above) {
      EXPECT_EQ(interval, model::mc_spline_locate(r->count, r->b2.data(), c.b2, -1, -1)) << c.b2;
    } else {
      EXPECT_EQ(interval, c.interval) << c.b2;
    }
  }
  EXPECT_EQ(above, 2);
}

TEST(SplineHelpers, ClampedSplineReproducesACubic) {
  auto f = [](double x) { return x * x * x - 2.0 * x + 1.0; };
  auto df = [](double x) { return 3.0 * x * x - 2.0; };
  const std::vector<double> x = {0.0, 0.3, 1.0, 1.2, 2.0};
  std::vector<double> y, y2(5);
  for (double v : x) y.push_back(f(v));
  ASSERT_EQ(model::mc_spline_coeffs(x.data(), y.data(), 5, df(0.0), df(2.0), y2.data()), 0);
  for (double v : {0.1, 0.7, 1.1, 1.9, 2.0}) {
    EXPECT_NEAR(model::mc_spline_eval(5, x.data(), y.data(), y2.data(), v), f(v), 1e-12) << v;
    const long k = model::mc_spline_locate(5, x.data(), v, 0, 1);
    EXPECT_NEAR(model::mc_spline_slope(k, x.data(), y.data(), y2.data(), v), df(v), 1e-12) << v;
    // Value and slope at once are the two above to the last bit.
    double value = 0.0, slope = 0.0;
    model::mc_spline_value_slope(k, x.data(), y.data(), y2.data(), v, value, slope);
    EXPECT_EQ(value, model::mc_spline_value(k, x.data(), y.data(), y2.data(), v)) << v;
    EXPECT_EQ(slope, model::mc_spline_slope(k, x.data(), y.data(), y2.data(), v)) << v;
  }
  // The remembered interval is used when it holds the value, bisection otherwise.
  EXPECT_EQ(model::mc_spline_locate(5, x.data(), 1.1, 2, 3), 2);
  EXPECT_EQ(model::mc_spline_locate(5, x.data(), 1.1, 0, 1), 2);
  EXPECT_EQ(model::mc_spline_locate(5, x.data(), 2.0, 0, 1), 3);
}

TEST(SplineHelpers, NaturalEndsHaveZeroSecondDerivatives) {
  const std::vector<double> x = {0.0, 1.0, 2.0, 3.0}, y = {0.0, 1.0, 0.0, 1.0};
  std::vector<double> y2(4);
  ASSERT_EQ(model::mc_spline_coeffs(x.data(), y.data(), 4, 1e31, 1e31, y2.data()), 0);
  EXPECT_EQ(y2[0], 0.0);
  EXPECT_NEAR(y2[3], 0.0, 1e-15);
}

TEST(FloatingPoint, TrapsAreOnForInvalidDivisionAndOverflowOnly) {
  const int before = fegetexcept();
  model::set_fp_exceptions();
  const int on = fegetexcept();
  fedisableexcept(FE_ALL_EXCEPT);
  feenableexcept(before);
  EXPECT_EQ(on, FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

}  // namespace
}  // namespace quelm::calc
