// The counts, the symmetry loop, the series and the report of the cogging torque, without a
// field solution: the position loop driven by a synthetic curve.
#include "calc/ident/template/cog_torque.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "base/numbers.h"

namespace quelm::calc {
namespace cog_torque_test {
namespace {

TEST(CogTorqueCounts, SamplesAndSeriesFollowTheDivisionsAndTheOrder) {
  struct Case {
    int n_el, order, samples, nf;
  };
  for (const Case c : {Case{48, 12, 4, 2},     // nf = nint(1.5)
                       Case{360, 12, 30, 15},  // nint(14.5)
                       Case{1200, 300, 4, 1},  // 2 x 300 > 500
                       Case{50, 12, 4, 2},     // nint(4.17)
                       Case{12, 12, 1, 0},
                       Case{48, 0, 0, 0}}) {
    SCOPED_TRACE(c.n_el * 1000 + c.order);
    const int n = cog_sample_count(c.n_el, c.order);
    EXPECT_EQ(n, c.samples);
    EXPECT_EQ(cog_series_count(n, c.order), c.nf);
  }
}

// A solver that records the samples it was asked for.
struct Recorder {
  std::vector<float> values;  // T(i) = values[i - 1]
  std::vector<int> asked;
  int fail_at = 0;
  std::function<int(int, float&)> fn() {
    return [this](int i, float& t) {
      asked.push_back(i);
      t = values[static_cast<std::size_t>(i - 1)];
      return i == fail_at ? 7 : 0;
    };
  }
};

// An odd cogging curve over N samples: T(i) = sin(2 pi (i - 1) / N) + `t0`.
std::vector<float> odd_curve(int n, float t0 = 0.0f) {
  std::vector<float> v;
  for (int i = 1; i <= n; ++i)
    v.push_back(static_cast<float>(std::sin(kTwoPiDouble * (i - 1) / n)) + t0);
  return v;
}

TEST(CogTorqueLoop, TheSymmetryModesSolveTheSamplesTheyNeed) {
  struct Case {
    int n, symmetry;
    float t0;                // offset of the curve (T(1) = t0)
    std::vector<int> asked;  // samples solved
    bool mirrored;
  };
  const std::vector<Case> cases = {
      {4, kCogSymNone, 0.0f, {1, 2, 3, 4}, false},
      {4, kCogSymOdd, 0.0f, {1, 2, 3}, true},           // T(1) vanishes at the middle
      {4, kCogSymOdd, 0.5f, {1, 2, 3, 4}, false},       // neither T(1) nor T(3) vanishes
      {5, kCogSymOdd, 0.0f, {1, 2, 3}, true},           // m = 3 for odd N
      {6, kCogSymOddHalf, 0.0f, {1, 2, 3}, true},       // T(4) = 0 inserted
      {6, kCogSymOddHalf, 0.5f, {1, 2, 3, 4, 5, 6}, false},
      {6, kCogSymOddForced, 0.5f, {2, 3}, true},        // T(1), T(4) set to 0
      {5, kCogSymOddForced, 0.5f, {2, 3}, true},
      {2, kCogSymOddForced, 0.5f, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " sym " + std::to_string(c.symmetry) + " t0 " +
                 std::to_string(c.t0));
    Recorder r;
    r.values = odd_curve(c.n, c.t0);
    CogCurve curve;
    ASSERT_EQ(sample_cog_period(c.n, c.symmetry, r.fn(), curve), 0);
    EXPECT_EQ(r.asked, c.asked);
    EXPECT_EQ(curve.mirrored, c.mirrored);
    EXPECT_EQ(curve.nrho, c.n + 1);
  }
}

// Symmetry 3 with an even N: sample 1 is 0, sample N/2 + 1 is 0 at pi, the second half the
// negated mirror image of the first.
TEST(CogTorqueLoop, ForcedSymmetryMirrorsTheFirstHalf) {
  Recorder r;
  r.values = {9.0f, 1.0f, 2.0f, 3.0f, 9.0f, 9.0f, 9.0f, 9.0f};
  CogCurve c;
  ASSERT_EQ(sample_cog_period(8, kCogSymOddForced, r.fn(), c), 0);
  EXPECT_EQ(r.asked, (std::vector<int>{2, 3, 4}));
  const std::vector<float> t{0.0f, 1.0f, 2.0f, 3.0f, 0.0f, -3.0f, -2.0f, -1.0f, 0.0f};
  EXPECT_EQ(c.torque, t);
  ASSERT_EQ(c.position.size(), 9u);
  EXPECT_FLOAT_EQ(c.position[4], kPi);
  EXPECT_FLOAT_EQ(c.position[5], kTwoPi - c.position[3]);
  EXPECT_FLOAT_EQ(c.position[8], kTwoPi);
}

// All samples solved: the closing sample repeats the first at 2 pi. A failed position ends
// the loop with its status and no curve.
TEST(CogTorqueLoop, AFullLoopClosesAndAFailureStopsIt) {
  Recorder r;
  r.values = odd_curve(4, 0.25f);
  CogCurve c;
  ASSERT_EQ(sample_cog_period(4, kCogSymNone, r.fn(), c), 0);
  EXPECT_EQ(c.torque[4], c.torque[0]);
  EXPECT_FLOAT_EQ(c.position[4], kTwoPi);
  EXPECT_FLOAT_EQ(c.position[1], kHalfPi);

  Recorder f;
  f.values = odd_curve(4);
  f.fail_at = 2;
  EXPECT_EQ(sample_cog_period(4, kCogSymNone, f.fn(), c), 7);
  EXPECT_EQ(f.asked, (std::vector<int>{1, 2}));
  EXPECT_EQ(c.nrho, 0);
}

// The series of a pure second harmonic of the cogging period lands at the mechanical order
// 2 x order; the orders between stay 0.
TEST(CogTorqueSeries, HarmonicsMoveToTheirMechanicalOrders) {
  constexpr int kN = 24, kOrder = 6;
  Recorder r;
  for (int i = 1; i <= kN; ++i)
    r.values.push_back(static_cast<float>(2.0 * std::sin(2.0 * kTwoPiDouble * (i - 1) / kN)));
  CogCurve c;
  ASSERT_EQ(sample_cog_period(kN, kCogSymNone, r.fn(), c), 0);
  CogSeries s;
  cog_fourier_series(c, kN, kOrder, s);
  EXPECT_EQ(s.nf, 12);
  EXPECT_EQ(s.count, 12 * kOrder);
  for (int j = 1; j <= s.count; ++j) {
    SCOPED_TRACE(j);
    const float cn = s.cn[static_cast<std::size_t>(j - 1)];
    if (j == 2 * kOrder) {
      // four_coeff raises the orders above 1 by a few per cent.
      EXPECT_NEAR(cn, 2.0, 0.1);
      EXPECT_NEAR(s.phin[static_cast<std::size_t>(j - 1)], kHalfPi, 1e-3);
    } else {
      EXPECT_NEAR(cn, 0.0, 1e-4);
    }
  }
  EXPECT_EQ(s.bn[1], s.cn[static_cast<std::size_t>(2 * kOrder - 1)]);
  EXPECT_EQ(s.an.size(), static_cast<std::size_t>(s.count));
  EXPECT_EQ(s.an[12], 0.0f);  // entries above nf
}

TEST(CogTorqueReport, TheBlockListsTheCurveAndTheSeries) {
  CogCurve c;
  c.torque = {0.5f, -0.25f, 0.5f};
  c.position = {0.0f, kPi, kTwoPi};
  c.nrho = 3;
  CogSeries s;
  s.a0 = 0.125f;
  s.nf = 1;
  s.count = 2;
  s.an = {1.0f, 0.0f};
  s.bn = {0.0f, 0.0f};
  s.cn = {0.0f, 1.0f};
  s.phin = {0.0f, 0.0f};
  std::FILE* saved = stderr;
  std::FILE* capture = std::tmpfile();
  ASSERT_NE(capture, nullptr);
  stderr = capture;
  write_cog_report(0, c, s);
  std::fflush(capture);
  stderr = saved;
  std::rewind(capture);
  std::string text;
  for (int ch = std::fgetc(capture); ch != EOF; ch = std::fgetc(capture))
    text.push_back(static_cast<char>(ch));
  std::fclose(capture);
  EXPECT_EQ(text.rfind("Nutrastmoment\n\n Moment\n"
                       " 0.500000000E+00 -0.250000000E+00  0.500000000E+00 \n"
                       " Rho_Nut\n"
                       " 0.000000000E+00  0.314159274E+01  0.628318548E+01 \n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find(" A0 =   0.125000000    \n"), std::string::npos) << text;
  EXPECT_NE(text.find(" CN:   0.00000000       1.00000000    \n"), std::string::npos) << text;
}

}  // namespace
}  // namespace cog_torque_test
}  // namespace quelm::calc
