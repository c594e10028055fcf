// Fourier analysis of sampled curves: order counts, extension modes, correction factors, the
// removal of negligible orders, degenerate curves and the synthesis, against the exact
// integrals of the fixture and the machine engineer's known values.
#include "calc/fourier/sampled_fourier.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "exact_integrals.h"

namespace quelm::calc {
namespace sampled_fourier_test {
namespace {

using fourier_test::ExactCurve;
using fourier_test::exact_curve;

// Prefilled into outputs before a call, so a test can tell an output that was written as 0 from
// one that was left alone.
constexpr float kSentinel = 7.0f;

// Output of one analysis. Order k sits at a[k - 1] and b[k - 1] but at amp[k], because amp[0]
// holds the magnitude of the mean. The 60 entries leave room for 59 orders, more than the largest
// count expected here (50), so these arrays do not decide the counts under test.
struct Result {
  int orders = 0;
  float mean = kSentinel;
  std::array<float, 60> a, b, amp;
  Result() {
    a.fill(kSentinel);
    b.fill(kSentinel);
    amp.fill(kSentinel);
  }
};

Result analyse(const std::vector<float>& x, const std::vector<float>& y, int request,
               int extension = kFourWholePeriod, int n = -1) {
  Result r;
  // The count is passed both ways: the requested orders go in and the orders actually delivered
  // come back.
  r.orders = request;
  four_coeff(n < 0 ? static_cast<int>(x.size()) : n, r.orders, extension, x, y, r.mean, r.a, r.b,
             r.amp);
  return r;
}

// n positions from 0 to last, both ends included. n must be at least 2, since the step divides by
// n - 1.
std::vector<float> equal_steps(int n, float last) {
  std::vector<float> x;
  for (int i = 0; i < n; ++i) x.push_back(last * static_cast<float>(i) / static_cast<float>(n - 1));
  return x;
}

TEST(FourCoeff, ACosineAtNinePointsGivesFourOrdersTheFirstRaisedToItsAmplitude) {
  const ExactCurve c = exact_curve("cosine9");
  const Result r = analyse(c.x, c.y, 20);
  // Nine samples allow lround(9 / 2 - 1) = lround(3.5) = 4 orders, fewer than the 20 requested.
  // The assertion stops the test on another count, as the checks below rely on it.
  ASSERT_EQ(r.orders, 4);
  // The factor sqrt(0.98 * 9 / 8) is 1.05, which lifts the integral of the nine-point polygon from
  // about 0.9496 to 0.9971.
  EXPECT_NEAR(r.a[0], 0.9971f, 5e-5f);
  EXPECT_NEAR(r.amp[1], 0.9971f, 5e-5f);
  // The attenuated integral raised by sqrt(0.98 * 9 / 8).
  EXPECT_NEAR(r.a[0], c.a[0] * std::sqrt(0.98 * 9.0 / 8.0), 1e-6);
  EXPECT_LT(std::fabs(r.b[0]), 1e-6f);
  EXPECT_LT(std::fabs(r.mean), 1e-6f);
  for (int k = 2; k <= 4; ++k) {
    // Compared for equality, not nearness: negligible orders are replaced by exact zeros rather
    // than left as rounding residue.
    EXPECT_EQ(r.a[k - 1], 0.0f) << k;
    EXPECT_EQ(r.b[k - 1], 0.0f) << k;
    EXPECT_EQ(r.amp[k], 0.0f) << k;
  }
}

TEST(FourCoeff, AHalfSineExtendedAntiperiodicallyGivesItsFundamental) {
  const ExactCurve c = exact_curve("halfsine17");
  // Nine samples reach up to and including the middle of the curve. The extension shares that
  // sample between both halves, giving 2 * 9 - 1 = 17.
  const std::vector<float> x(c.x.begin(), c.x.begin() + 9), y(c.y.begin(), c.y.begin() + 9);
  const Result r = analyse(x, y, 20, kFourAntiperiodic);
  // The 17 extended samples would allow lround(7.5) = 8 orders, so a count of 4 shows that it is
  // fixed before the extension, while the factor below uses the extended number.
  ASSERT_EQ(r.orders, 4);  // counted from the 9 samples
  EXPECT_NEAR(r.b[0], 1.0074f, 5e-5f);
  EXPECT_NEAR(r.amp[1], 1.0074f, 5e-5f);
  EXPECT_NEAR(r.b[0], c.b[0] * std::sqrt(0.98 * 17.0 / 16.0), 1e-6);  // 17 samples after extension
  EXPECT_LT(std::fabs(r.a[0]), 1e-6f);
  for (int k = 2; k <= 4; ++k) EXPECT_EQ(r.amp[k], 0.0f) << k;
}

// Recomputes each coefficient from the quadrature integrals and the sample count. The fixture must
// hold at least as many orders as the analysis returns, since c.a and c.b are indexed without a
// check.
TEST(FourCoeff, CoefficientsAreTheExactIntegralsTimesTheirFactors) {
  for (const char* name : {"uneven12", "harmonics65"}) {
    const ExactCurve c = exact_curve(name);
    const Result r = analyse(c.x, c.y, 50);
    const int n = c.n();
    ASSERT_EQ(r.orders, std::min(50, static_cast<int>(std::lround(n / 2.0 - 1.0)))) << name;
    const double m = n;
    double largest = 0.0;
    for (int k = 1; k <= r.orders; ++k)
      largest = std::max(largest, std::hypot(c.a[k - 1], c.b[k - 1]));
    for (int k = 1; k <= r.orders; ++k) {
      // The first order has its own factor. With 12 samples it is sqrt(0.98 * 12 / 11) = 1.034,
      // against 1.01 * 12 / 11 = 1.102 for the higher orders.
      const double f = k == 1 ? std::sqrt(0.98 * m / (m - 1)) : 1.01 * m / (m - 1);
      const double amp = std::hypot(c.a[k - 1], c.b[k - 1]) * f;
      // The limit is relative to the largest amplitude before correction, whereas amp already
      // carries its factor.
      if (amp < 0.9e-4 * largest) {
        EXPECT_EQ(r.amp[k], 0.0f) << name << " order " << k;  // negligible: an exact zero
        EXPECT_EQ(r.a[k - 1], 0.0f) << name << " order " << k;
      } else {
        EXPECT_NEAR(r.a[k - 1], c.a[k - 1] * f, 2e-6) << name << " order " << k;
        EXPECT_NEAR(r.b[k - 1], c.b[k - 1] * f, 2e-6) << name << " order " << k;
        EXPECT_NEAR(r.amp[k], amp, 2e-6) << name << " order " << k;
      }
    }
  }
}

TEST(FourCoeff, TheMeanLeavesOutTheClosingSampleAndTheCoefficientsAreOfTheMeanFreeCurve) {
  const ExactCurve c = exact_curve("uneven12");
  const Result r = analyse(c.x, c.y, 5);
  double sum = 0.0;
  // A plain average over the first 11 samples, not weighted by the uneven spacing. The closing
  // sample stands for the same point of the period as the first and would count twice.
  for (int i = 0; i + 1 < c.n(); ++i) sum += c.y[static_cast<std::size_t>(i)];
  EXPECT_NEAR(r.mean, sum / (c.n() - 1), 1e-6);
  EXPECT_FLOAT_EQ(r.amp[0], std::fabs(r.mean));
}

TEST(FourCoeff, AConstantGivesItsMeanAndZeroCoefficients) {
  const Result r = analyse(equal_steps(7, 1.0f), std::vector<float>(7, -2.5f), 10);
  EXPECT_EQ(r.orders, 3);
  // The mean keeps its sign, while amp[0] takes its magnitude.
  EXPECT_FLOAT_EQ(r.mean, -2.5f);
  EXPECT_FLOAT_EQ(r.amp[0], 2.5f);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(r.a[k - 1], 0.0f);
    EXPECT_EQ(r.b[k - 1], 0.0f);
    EXPECT_EQ(r.amp[k], 0.0f);
  }
}

TEST(FourCoeff, TheOrderCountFollowsTheSamples) {
  struct Case {
    int n, request, orders;
  };
  // The count is the smallest of the request, lround(n / 2 - 1) and 50, with halves rounded up: 5
  // samples give lround(1.5) = 2, and 6 also give 2. For 200 samples the formula allows 99 and the
  // request 80, so 50 is the limit. In the last case the request of 3 undercuts the 4 that nine
  // samples allow.
  const Case cases[] = {{3, 10, 1}, {4, 10, 1}, {5, 10, 2}, {5, 99, 2}, {6, 10, 2},
                        {7, 10, 3}, {200, 80, 50}, {9, 3, 3}};
  for (const Case& c : cases) {
    std::vector<float> y(static_cast<std::size_t>(c.n));
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = std::sin(static_cast<float>(i));
    EXPECT_EQ(analyse(equal_steps(c.n, 1.0f), y, c.request).orders, c.orders) << c.n;
  }
}

TEST(FourCoeff, NoOrdersGiveTheMeanAndAZeroFirstOrder) {
  const Result r = analyse(equal_steps(5, 1.0f), {1.0f, 2.0f, 3.0f, 2.0f, 1.0f}, 0);
  EXPECT_EQ(r.orders, 0);
  // (1 + 2 + 3 + 2) / 4 = 2; including the closing 1 would give 1.8.
  EXPECT_FLOAT_EQ(r.mean, 2.0f);
  EXPECT_FLOAT_EQ(r.amp[0], 2.0f);
  // The first order is cleared even though the count is 0, so a caller reading it finds zeros;
  // amp[2] shows that the clearing goes no further.
  EXPECT_EQ(r.amp[1], 0.0f);
  EXPECT_EQ(r.a[0], 0.0f);
  EXPECT_EQ(r.b[0], 0.0f);
  EXPECT_EQ(r.amp[2], kSentinel);
}

TEST(FourCoeff, TheRaisedRepeatContinuesTheCurveByItsRise) {
  // A ramp over half the period, repeated one step up, is a ramp over the whole period.
  const std::vector<float> half = {0.0f, 0.25f, 0.5f}, y_half = {0.0f, 1.0f, 2.0f};
  // The repeat adds the rise of 2 to the samples after the first: 0, 1, 2 continues with 3 and 4.
  // The count still comes from the 3 given samples, which is 1 against 2 for the whole ramp, so
  // order 1 is the one compared.
  const Result r = analyse(half, y_half, 2, kFourRaisedRepeat);
  const Result whole = analyse({0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, {0.0f, 1.0f, 2.0f, 3.0f, 4.0f}, 2);
  EXPECT_EQ(r.orders, 1);
  EXPECT_FLOAT_EQ(r.mean, whole.mean);
  EXPECT_FLOAT_EQ(r.b[0], whole.b[0]);
  EXPECT_FLOAT_EQ(r.a[0], whole.a[0]);
}

TEST(FourCoeff, DegenerateCurvesEndEarlyWithTheirDefinedOutputs) {
  // The last position at 0: only the order count.
  Result r = analyse({0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, 9);
  // The count is set before the position test ends the analysis, hence lround(1.5) = 2 beside an
  // untouched mean.
  EXPECT_EQ(r.orders, 2);
  EXPECT_EQ(r.mean, kSentinel);
  EXPECT_EQ(r.a[0], kSentinel);
  // A zero span: mean 0 and zero coefficients, amp[0] not written.
  r = analyse({1.0f, 2.0f, 3.0f, 1.0f}, {1.0f, 2.0f, 3.0f, 4.0f}, 9);
  EXPECT_EQ(r.orders, 1);
  EXPECT_EQ(r.mean, 0.0f);
  EXPECT_EQ(r.a[0], 0.0f);
  EXPECT_EQ(r.amp[1], 0.0f);
  EXPECT_EQ(r.amp[0], kSentinel);
  // Two samples: mean 0, nothing else.
  r = analyse({0.0f, 1.0f}, {1.0f, 2.0f}, 9);
  EXPECT_EQ(r.orders, 0);
  EXPECT_EQ(r.mean, 0.0f);
  EXPECT_EQ(r.amp[0], kSentinel);
}

TEST(FourCoeff, MoreSamplesThanTheWorkCopiesHoldAreRefused) {
  struct Case {
    int n, extension;
    bool taken;
  };
  // The limit of 20000 applies after extension: 10000 samples become 19999 and fit, 10001 become
  // 20001 and do not.
  const Case cases[] = {{20000, kFourWholePeriod, true},   {20001, kFourWholePeriod, false},
                        {10000, kFourAntiperiodic, true}, {10001, kFourAntiperiodic, false},
                        {10001, kFourRaisedRepeat, false}};
  for (const Case& c : cases) {
    const std::vector<float> x = equal_steps(c.n, 1.0f);
    std::vector<float> y(x.size());
    // The offset of 1 gives the curve a mean near 1, so the mean of 0 expected from a refusal
    // cannot be mistaken for a computed one.
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = 1.0f + std::sin(6.2831855f * x[i]);
    const Result r = analyse(x, y, 3, c.extension);
    if (c.taken) {
      EXPECT_EQ(r.orders, 3) << c.n;
      EXPECT_NE(r.a[0], kSentinel) << c.n;
    } else {
      EXPECT_EQ(r.orders, 0) << c.n;
      EXPECT_EQ(r.mean, 0.0f) << c.n;
      EXPECT_EQ(r.a[0], kSentinel) << c.n;
    }
  }
}

TEST(FourCoeff, ACountBeyondTheArraysIsCutToThem) {
  const ExactCurve c = exact_curve("harmonics65");
  std::array<float, 3> a{}, b{}, amp{};
  int orders = 30;
  float mean = 0;
  // Two limits act at once. The count of 500 is cut to the 65 samples present, which the factor 65
  // / 64 below confirms, and amp with 3 entries holds the mean and 2 orders.
  four_coeff(500, orders, 0, c.x, c.y, mean, a, b, amp);  // 65 samples given, arrays of 2 orders
  EXPECT_EQ(orders, 2);
  EXPECT_NEAR(amp[1], 0.9992f * std::sqrt(0.98f * 65 / 64), 1e-4f);
}

TEST(FourSynth, TheSeriesOfTheCoefficientsReproducesTheSamples) {
  const ExactCurve c = exact_curve("harmonics65");
  const Result r = analyse(c.x, c.y, 32);
  // A copy is needed because four_synth writes to the positions as well as to the values.
  std::vector<float> x = c.x, v(x.size(), kSentinel);
  x[0] = 0.5f;  // set back to 0
  four_synth(v, x, c.period, c.n(), r.mean, r.a, r.b, r.orders);
  EXPECT_EQ(x[0], 0.0f);
  for (std::size_t i = 0; i < v.size(); ++i)
    EXPECT_NEAR(v[i], c.y[i], 0.01f) << i;  // up to the correction factors
}

TEST(FourSynth, TheFirstOrderAlwaysEntersAndAZeroPeriodGivesZeros) {
  const std::vector<float> a = {2.0f}, b = {0.0f};
  std::vector<float> x = {0.0f, 0.25f}, v(2, kSentinel);
  // A count of 0 still adds order 1: 0.5 + 2 cos 0 = 2.5 at the start, and 0.5 a quarter period
  // later, where the cosine vanishes.
  four_synth(v, x, 1.0f, 2, 0.5f, a, b, 0);
  EXPECT_FLOAT_EQ(v[0], 2.5f);
  EXPECT_NEAR(v[1], 0.5f, 1e-6f);
  x = {0.3f, 0.25f};
  four_synth(v, x, 0.0f, 2, 0.5f, a, b, 1);
  EXPECT_EQ(v[0], 0.0f);
  EXPECT_EQ(v[1], 0.0f);
  EXPECT_EQ(x[0], 0.3f);  // kept with a zero period
  four_synth(v, x, 1.0f, 0, 0.5f, a, b, 1);
  EXPECT_EQ(x[0], 0.0f);  // n = 0 sets only the first position
}

// Unlike four_coeff, the half wave is integrated without counting extended samples: the factor
// uses 9 samples (1.05) instead of 17 (1.020), and order 3 gets the same factor as order 1. Even
// orders are exact zeros in both modes.
TEST(FourCoeffLong, AHalfWaveGivesTheOddOrdersOfTheAntiperiodicWave) {
  const ExactCurve c = exact_curve("halfsine17");
  const std::vector<float> x(c.x.begin(), c.x.begin() + 9), y(c.y.begin(), c.y.begin() + 9);
  for (int mode : {1, 2}) {
    Result r;
    float period = 0.0f;
    r.orders = 99;
    four_coeff_long(9, r.orders, mode, x, y, r.mean, r.a, r.b, r.amp, period);
    EXPECT_EQ(r.orders, 4);
    EXPECT_FLOAT_EQ(period, 1.0f);
    const double f = std::sqrt(0.98f * 9.0f / 8.0f);  // the sample count itself
    for (int k : {1, 3}) {
      EXPECT_NEAR(r.a[k - 1], c.a[k - 1] * f, 1e-6) << k;
      EXPECT_NEAR(r.b[k - 1], c.b[k - 1] * f, 1e-6) << k;
    }
    for (int k : {2, 4}) EXPECT_EQ(r.amp[k], 0.0f) << k;
    // Mode 1 takes the mean of the antiperiodic wave, 0; others that of the samples.
    double sum = 0.0;
    for (int i = 0; i < 8; ++i) sum += y[static_cast<std::size_t>(i)];
    EXPECT_NEAR(r.mean, mode == 1 ? 0.0 : sum / 8.0, 1e-6) << mode;
  }
}

TEST(FourCoeffLong, AWholePeriodKeepsEveryOrderWithOneFactor) {
  const ExactCurve c = exact_curve("uneven12");
  Result r;
  float period = 0.0f;
  r.orders = 99;
  four_coeff_long(12, r.orders, 0, c.x, c.y, r.mean, r.a, r.b, r.amp, period);
  EXPECT_EQ(r.orders, 5);
  EXPECT_FLOAT_EQ(period, 1.0f);
  // One factor of about 1.034 serves all five orders, where four_coeff would raise orders 2 and up
  // by 1.102.
  const double f = std::sqrt(0.98f * 12.0f / 11.0f);
  for (int k = 1; k <= 5; ++k) EXPECT_NEAR(r.b[k - 1], c.b[k - 1] * f, 1e-6) << k;
  // A period of 1e-6 or less writes the count and the period only.
  Result flat;
  flat.orders = 99;
  four_coeff_long(12, flat.orders, 0, std::vector<float>(12, 0.5f), c.y, flat.mean, flat.a,
                  flat.b, flat.amp, period);
  // The count and the period are written before the early end; period held 1 from the call above,
  // so the 0 is new.
  EXPECT_EQ(flat.orders, 5);
  EXPECT_EQ(period, 0.0f);
  EXPECT_EQ(flat.mean, kSentinel);
}

TEST(FourCoeffRow, OneCurveFillsItsRowAndLeavesTheRestOfTheRow) {
  const ExactCurve c = exact_curve("uneven12");
  std::vector<float> means(3, kSentinel);
  std::vector<FourierRow> cos_rows(3), sin_rows(3);
  for (auto& r : cos_rows) r.fill(kSentinel);
  for (auto& r : sin_rows) r.fill(kSentinel);
  // An impossible count: the result of 5 shows that the value passed in is not taken as a request,
  // and further down it reveals whether the count was touched.
  int orders = -5;
  // Rows are numbered from 1, so row 2 fills index 1 of the tables.
  four_coeff_row(c.x, c.y, 12, means, cos_rows, sin_rows, orders, 0, 2);
  const Result direct = analyse(c.x, c.y, 6);
  EXPECT_EQ(orders, 5);
  EXPECT_FLOAT_EQ(means[1], direct.mean);
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_FLOAT_EQ(cos_rows[1][k], direct.a[k]);
    EXPECT_FLOAT_EQ(sin_rows[1][k], direct.b[k]);
  }
  EXPECT_EQ(cos_rows[1][5], kSentinel);
  EXPECT_EQ(cos_rows[0][0], kSentinel);
  EXPECT_EQ(means[0], kSentinel);

  // Row 0, two samples or a row beyond the tables change nothing, not even the count.
  for (auto [n, row] : {std::pair{12, 0}, std::pair{2, 1}, std::pair{12, 4}}) {
    // Reset for each case, so that a count written in one cannot hide in the next. The case with
    // two samples aims at row 1, which is means[0], and row 4 lies past the three rows.
    orders = -5;
    four_coeff_row(c.x, c.y, n, means, cos_rows, sin_rows, orders, 0, row);
    EXPECT_EQ(orders, -5) << n << " " << row;
    EXPECT_EQ(means[0], kSentinel);
  }
}

}  // namespace
}  // namespace sampled_fourier_test
}  // namespace quelm::calc
