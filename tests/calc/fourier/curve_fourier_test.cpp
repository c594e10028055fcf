// Curves of the evaluation replaced by their Fourier series: point counts and order limits,
// the single-order and mirror modes, the normal flux density from the potential, the amplitude
// table, and the coefficients against the exact integrals of the fixture.
#include "calc/fourier/curve_fourier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "exact_integrals.h"

namespace quelm::calc {
namespace curve_fourier_test {
namespace {

using fourier_test::ExactCurve;
using fourier_test::exact_curve;

constexpr double kTwoPi = 6.283185307179586;
constexpr float kUnset = -99.0f;

// One curve of a plot slot: room for 4000 points, the first n holding f at x = 0 .. length.
struct Slot {
  std::vector<float> x = std::vector<float>(4000, 0.0f), y = std::vector<float>(4000, 0.0f);
  std::vector<float> table = std::vector<float>(kAmplitudeTable, kUnset);
  int count = 0;
  template <class F>
  Slot(int n, double length, F f) : count(n) {
    for (int i = 0; i < n; ++i) {
      const double xi = length * i / (n - 1);
      x[static_cast<std::size_t>(i)] = static_cast<float>(xi);
      y[static_cast<std::size_t>(i)] = static_cast<float>(f(xi / length));
    }
  }
};

double wave(double z) { return 0.5 + std::sin(kTwoPi * z) + 0.2 * std::sin(3 * kTwoPi * z); }

TEST(CurveFourier, PointCountsOfTheDerivedCurves) {
  struct Case {
    bool flux;  // calc_bn_from_vp, else calc_four_curve
    int last, points, last_back;
  };
  const Case cases[] = {
      {true, 280, 3000, 280},  {true, 281, 3000, 279},  {true, 1500, 3000, 279},
      {true, 10, 300, 10},     {false, 80, 1000, 80},   {false, 100, 1000, 100},
      {false, 50, 700, 50},    {false, 2000, 1000, 1000},
  };
  for (const Case& c : cases) {
    Slot s(41, 0.05, wave);
    int last = c.last;
    if (c.flux) {
      calc_bn_from_vp(41, 0, 0, s.x, 0.02f, s.y, 1, last, kPeriodWhole, s.count, s.table);
    } else {
      calc_four_curve(41, 0, s.x, s.y, 1, last, kPeriodWhole, s.count, s.table);
    }
    EXPECT_EQ(s.count, c.points) << c.last;
    EXPECT_EQ(last, c.last_back) << c.last;
    EXPECT_FLOAT_EQ(s.x[0], 0.0f);
    EXPECT_NEAR(s.x[static_cast<std::size_t>(c.points - 1)], 0.05f, 1e-7f) << c.last;
  }
}

TEST(CurveFourier, TheSeriesCurveFollowsTheSamplesAndFillsTheTable) {
  Slot s(81, 2.0, wave);
  int last = 5;
  calc_four_curve(81, 0, s.x, s.y, 1, last, kPeriodWhole, s.count, s.table);
  ASSERT_EQ(s.count, 250);
  for (int j = 0; j < s.count; j += 31) {
    const auto i = static_cast<std::size_t>(j);
    EXPECT_NEAR(s.y[i], wave(s.x[i] / 2.0), 0.005) << j;
  }
  EXPECT_NEAR(s.table[0], 0.5f, 1e-6f);  // the mean of all 81 values
  EXPECT_NEAR(s.table[1], 1.0f, 0.002f);
  EXPECT_NEAR(s.table[3], 0.2f, 0.002f);
  EXPECT_LT(s.table[2], 1e-5f);
  EXPECT_EQ(s.table[6], kUnset);  // orders beyond the last do not enter
}

TEST(CurveFourier, ASingleOrderHasNoMean) {
  Slot s(81, 2.0, wave);
  int last = 3;
  calc_four_curve(81, 0, s.x, s.y, 3, last, kPeriodWhole, s.count, s.table);
  const auto [lo, hi] = std::minmax_element(s.y.begin(), s.y.begin() + s.count);
  EXPECT_NEAR(*hi, 0.2f, 0.003f);
  EXPECT_NEAR(*lo, -0.2f, 0.003f);
}

TEST(CurveFourier, TheMirrorModeHasOddOrdersOnlyOverHalfThePeriod) {
  Slot s(21, 0.03, [](double z) { return std::sin(kTwoPi * z / 2.0) + 0.3; });
  int last = 6;
  calc_four_curve(21, 0, s.x, s.y, 1, last, kPeriodMirror, s.count, s.table);
  EXPECT_EQ(s.table[0], 0.0f);
  for (int m : {2, 4, 6}) EXPECT_EQ(s.table[static_cast<std::size_t>(m)], 0.0f) << m;
  EXPECT_GT(s.table[1], 1.0f);  // the offset leaks into the odd orders
  EXPECT_NEAR(s.x[static_cast<std::size_t>(s.count - 1)], 0.03f, 1e-7f);
}

TEST(CurveFourier, CoefficientsAreTheExactIntegrals) {
  const ExactCurve c = exact_curve("uneven12");
  CurveCoefficients k;
  calc_four_coeff_curve(12, 0, 10, kPeriodWhole, c.x, c.y, k);
  EXPECT_DOUBLE_EQ(k.period, 1.0);
  for (std::size_t m = 0; m < 10; ++m) {
    EXPECT_NEAR(k.a[m], c.a[m], 1e-11) << m + 1;
    EXPECT_NEAR(k.b[m], c.b[m], 1e-11) << m + 1;
  }
  double sum = 0.0;
  for (float v : c.y) sum += v;
  EXPECT_NEAR(k.a0, sum / 12.0, 1e-12);
  // The points start + 1 .. start + n of longer arrays.
  std::vector<float> x(5, 9.0f), y(5, 9.0f);
  x.insert(x.end(), c.x.begin(), c.x.end());
  y.insert(y.end(), c.y.begin(), c.y.end());
  CurveCoefficients shifted;
  calc_four_coeff_curve(12, 5, 10, kPeriodWhole, x, y, shifted);
  EXPECT_EQ(shifted.a, k.a);
  // A curve without length gives zeros.
  calc_four_coeff_curve(12, 0, 10, kPeriodWhole, std::vector<float>(12, 0.0f), c.y, k);
  EXPECT_EQ(k.a0, 0.0);
  EXPECT_EQ(k.a[0], 0.0);
}

TEST(CurveFourier, TheNormalFluxDensityIsMinusTheSlopeOfThePotential) {
  // A = 0.01 sin(2 pi x / L) + 0.002 x / L over L = 0.1 m: Bn = -0.2 pi cos(2 pi x / L) - 0.02.
  const double length = 0.1;
  Slot s(101, length, [](double z) { return 0.01 * std::sin(kTwoPi * z) + 0.002 * z; });
  Slot arc = s;
  int last = 10;
  calc_bn_from_vp(101, 0, 0, s.x, 0.05f, s.y, 1, last, kPeriodWhole, s.count, s.table);
  ASSERT_EQ(s.count, 300);
  for (int j = 0; j < s.count; j += 23) {
    const auto i = static_cast<std::size_t>(j);
    const double want = -0.01 * kTwoPi / length * std::cos(kTwoPi * s.x[i] / length) - 0.02;
    EXPECT_NEAR(s.y[i], want, 0.004) << j;
  }
  // On an arc in degrees the values are scaled by -180 / (r pi).
  last = 10;
  calc_bn_from_vp(101, 0, 1, arc.x, 0.05f, arc.y, 1, last, kPeriodWhole, arc.count, arc.table);
  const double f = -180.0 / (0.05 * 3.1415927410125732);
  for (int j = 0; j < s.count; j += 37) {
    const auto i = static_cast<std::size_t>(j);
    EXPECT_NEAR(arc.y[i], f * s.y[i], 1e-4 * std::fabs(f * s.y[i]) + 1e-6) << j;
  }
  // A radius of 0 changes nothing.
  Slot kept(101, length, [](double z) { return z; });
  const Slot before = kept;
  last = 10;
  calc_bn_from_vp(101, 0, 0, kept.x, 0.0f, kept.y, 1, last, kPeriodWhole, kept.count, kept.table);
  EXPECT_EQ(kept.y, before.y);
  EXPECT_EQ(kept.count, before.count);
  EXPECT_EQ(kept.table, before.table);
}

TEST(CurveFourier, TheDerivedCurveStopsAtTheArrays) {
  Slot s(41, 0.05, wave);
  std::vector<float> x(s.x.begin(), s.x.begin() + 500), y(s.y.begin(), s.y.begin() + 500);
  int last = 280, count = 0;
  calc_bn_from_vp(41, 0, 0, x, 0.02f, y, 1, last, kPeriodWhole, count, s.table);
  EXPECT_EQ(count, 500);
}

TEST(CurveFourier, TheDiffusionReferenceIsZeroAtTheOrigin) {
  for (float t : {0.0f, 0.5f, 3.0f}) EXPECT_EQ(calc_diffusion_ref(0.0f, t), 0.0f) << t;
  EXPECT_NE(calc_diffusion_ref(0.3f, 0.5f), 0.0f);
}

// Once t has damped the low orders the hundred terms cancel to a few parts in 1e9 of their size:
// the values (summed by hand in extended precision) keep their sign and size.
TEST(CurveFourier, TheDiffusionReferenceKeepsItsValueWhereTheTermsCancel) {
  struct Case {
    float x, t;
    double expected;
  };
  const Case cases[] = {
      {0.3f, 0.3f, 6.85938040098e-09},   {0.25f, 0.3f, 1.65051439982e-10},
      {1.7f, 0.3f, -6.86979606757e-09},  {1.7f, 0.5f, -9.14011586995e-05},
      {0.5f, 0.3f, 0.00140508570985},    {0.3f, 0.001f, -52.857512903},
      {0.25f, 0.001f, 42.9675724451},
  };
  for (const Case& c : cases) {
    const double got = calc_diffusion_ref(c.x, c.t);
    EXPECT_NEAR(got, c.expected, 1e-4 * std::fabs(c.expected)) << "x " << c.x << ", t " << c.t;
  }
}

}  // namespace
}  // namespace curve_fourier_test
}  // namespace quelm::calc
