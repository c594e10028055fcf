// Recalculation of the curve store's curves: the fill factor, the equivalent AC curve and the
// saturation extension of supplier curves with their reluctivity table.
#include "model/materials/mc_recalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/materials/mc_curve_data.h"
#include "model/mc_test_helpers.h"
#include "model/transform/message_log.h"

namespace quelm::model {
namespace mc_recalc_test {
namespace {

constexpr double kMu0 = 1.2566371196953696e-06;

McCurveData& store() { return mc_curve_data(); }

// Curve `k` of the store from (H, B) pairs.
void set_curve(int k, std::initializer_list<std::pair<float, float>> hb) {
  const std::vector<std::pair<float, float>> points(hb);
  test::set_store_curve(k, points);
}

// A steel curve that the preparation extends above its last point but does not refit
// (polarisation below 1.6 T): points 1 to 6 stay as given.
void soft_steel(int k) {
  set_curve(k, {{0, 0}, {60, 0.5f}, {120, 1.0f}, {300, 1.2f}, {1500, 1.4f}, {8000, 1.5f}});
}

// The points 1..n of curve k of the store.
std::vector<float> first_points(const McCurveData::Curve& c, int n) {
  return std::vector<float>(c.begin(), c.begin() + n);
}

// The steel of the curve tests: (H A/m, B T).
void steel(int k = 1) {
  set_curve(k, {{0, 0}, {60, 0.5f}, {120, 1.0f}, {300, 1.3f}, {1500, 1.6f}, {8000, 1.85f},
                {30000, 2.0f}, {100000, 2.12f}});
}

struct Recalc {
  McPointSet b_read{}, h_read{}, b_out{}, h_out{};
  Recalc() {
    b_read = store().mc_b;
    h_read = store().mc_h;
  }
  void run(int kind, float f) { recalc_bh_curve(kind, f, b_read, h_read, b_out, h_out); }
};

TEST(CurveRecalc, FillFactorMixesTheIronWithTheGaps) {
  soft_steel(1);
  set_curve(2, {{0, 0}, {100, 1.0f}, {5000, 1.5f}});
  Recalc r;
  for (float f : {0.5f, 0.0f, 0.95f, 1.0f}) {
    SCOPED_TRACE(f);
    r.run(kAcNone, f);
    for (std::size_t c = 0; c < 2; ++c) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(store().mc_npts0[c]); ++i) {
        const float want = f * r.b_read[c][i] + (1.0f - f) * 1.2566371e-6f * r.h_read[c][i];
        EXPECT_FLOAT_EQ(store().mc_b[c][i], want) << c << " " << i;
        EXPECT_EQ(r.b_out[c][i], store().mc_b[c][i]);
        EXPECT_EQ(r.h_out[c][i], r.h_read[c][i]);
      }
    }
    EXPECT_EQ(store().mc_recalc, 1);
    EXPECT_EQ(store().mcrtyp, kCurveSoftIron);
  }
  // Fill factor 1 gives the curve as read back, after the other factors.
  EXPECT_EQ(store().mc_b[0][3], r.b_read[0][3]);
  EXPECT_GT(store().mc_ntab[0], 0) << "the tables are rebuilt";
}

// The mixture of iron and gaps is formed in double precision and rounded once: 97 % of
// 0.3 T at 100 A/m is 0.291003793 T (formed in 4-byte reals it was 0.291003764 T).
TEST(CurveRecalc, FillFactorMixtureIsRoundedOnce) {
  struct Case {
    float h, b, f, want;
  } cases[] = {
      {100.0f, 0.3f, 0.97f, 0.291003793f},
      {1000.0f, 1.2f, 0.97f, 1.16403782f},
      {300000.0f, 0.3f, 0.5f, 0.338495582f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    set_curve(1, {{0, 0}, {c.h, c.b}});
    store().mc_ncurv = 1;
    Recalc r;
    r.run(kAcNone, c.f);
    EXPECT_EQ(store().mc_b[0][1], c.want);
    EXPECT_EQ(r.b_out[0][1], c.want);
  }
}

TEST(CurveRecalc, AcCurveOfFourPointsChangesPointThreeOnly) {
  struct Case {
    int problem, kind;
    bool changed_h, changed_b;
    int type;
  };
  const Case cases[] = {
      {2, kAcSinusInduction, true, false, kCurveSoftIronAc},
      {2, kAcSinusField, false, true, kCurveSoftIronAc},
      {0, kAcSinusInduction, false, false, kCurveSoftIron},  // magnetostatic: fill factor only
      {2, kAcNone, false, false, kCurveSoftIron},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.problem);
    quelm::reset_state();
    control().problem_type = c.problem;
    set_curve(1, {{0, 0}, {100, 1.0f}, {1000, 1.2f}, {10000, 1.5f}});
    Recalc r;
    r.run(c.kind, 1.0f);
    const McCurveData& d = store();
    for (std::size_t i : {0u, 1u, 3u}) {
      EXPECT_EQ(d.mc_b[0][i], r.b_read[0][i]) << i;
      EXPECT_EQ(d.mc_h[0][i], r.h_read[0][i]) << i;
    }
    EXPECT_EQ(d.mc_h[0][2] != r.h_read[0][2], c.changed_h);
    EXPECT_EQ(d.mc_b[0][2] != r.b_read[0][2], c.changed_b);
    EXPECT_EQ(d.mcrtyp, c.type);
  }
  // On a curve whose H/B grows with B, a sinusoidal B of amplitude B(3) has a mean H/B below
  // H(3)/B(3); a sinusoidal H of amplitude H(3) a fundamental of B above B(3).
  quelm::reset_state();
  control().problem_type = 2;
  set_curve(1, {{0, 0}, {100, 1.0f}, {1000, 1.2f}, {10000, 1.5f}});
  Recalc r;
  r.run(kAcSinusInduction, 1.0f);
  EXPECT_LT(store().mc_h[0][2], 1000.0f);
  EXPECT_GT(store().mc_h[0][2], 100.0f * 1.2f);
  r.run(kAcSinusField, 1.0f);
  EXPECT_EQ(store().mc_h[0][2], 1000.0f) << "each run starts from the curve as read";
  EXPECT_GT(store().mc_b[0][2], 1.2f);
  EXPECT_LT(store().mc_b[0][2], 1.5f);
}

TEST(CurveRecalc, ShortCurvesAreMarkedForAcButNotChanged) {
  control().problem_type = 2;
  set_curve(1, {{0, 0}, {100, 1.0f}, {1000, 1.5f}});
  Recalc r;
  r.run(kAcSinusInduction, 1.0f);
  EXPECT_EQ(store().mcrtyp, kCurveSoftIronAc);
  EXPECT_EQ(first_points(store().mc_h[0], 3), first_points(r.h_read[0], 3));
  EXPECT_EQ(first_points(store().mc_b[0], 3), first_points(r.b_read[0], 3));
}

TEST(CurveRecalc, StraightLineKeepsItsValuesUnderSinusoidalExcitation) {
  // B = H / 500 through the origin (point 1 at the origin, and a curve that starts above it).
  for (float first : {0.0f, 100.0f}) {
    SCOPED_TRACE(first);
    McCurveData::Curve b{}, h{};
    const int n = 6;
    for (int i = 0; i < n; ++i) {
      h[static_cast<std::size_t>(i)] = first + 400.0f * static_cast<float>(i);
      b[static_cast<std::size_t>(i)] = h[static_cast<std::size_t>(i)] / 500.0f;
    }
    const float b0 = b[4], h0 = h[4];
    EXPECT_NEAR(ac_h_for_b_sinus(n, b, h, b0), h0, 1e-5 * h0);
    EXPECT_NEAR(ac_b_for_h_sinus(n, b, h, h0), b0, 1e-5 * b0);
  }
}

TEST(CurveRecalc, SamplesAboveTheCurveAreLeftOut) {
  McCurveData::Curve b{}, h{};
  b[1] = 1.0f;
  h[1] = 100.0f;
  // Only the samples up to 1 T lie on the curve; each of them has H/B = 100.
  EXPECT_NEAR(ac_h_for_b_sinus(2, b, h, 2.0f), 200.0f, 1e-3);
  EXPECT_EQ(ac_h_for_b_sinus(2, b, h, 0.0f), 0.0f);
  // A field amplitude above the curve: the induction of the samples on it only.
  const float above = ac_b_for_h_sinus(2, b, h, 200.0f);
  EXPECT_GT(above, 0.0f);
  EXPECT_LT(above, 2.0f);
}

class SaturationExtension : public testing::Test {
 protected:
  void SetUp() override {
    state().base.messages = std::make_unique<test::MessageLineLog>(messages);
  }
  std::vector<std::string> messages;
};

TEST_F(SaturationExtension, LastSlopeOfTenMu0GrowsByThreePercentSteps) {
  const float h5 = 5000.0f;
  const float b5 = 1.6f;
  const float h6 = h5 + 1000.0f;
  const float b6 = static_cast<float>(b5 + 10.0 * kMu0 * 1000.0);
  set_curve(1, {{0, 0}, {100, 0.8f}, {400, 1.2f}, {1500, 1.45f}, {h5, b5}, {h6, b6}});
  store().mc_ntab[0] = 45;
  extend_bh_saturation();
  const McCurveData& d = store();
  const int n = d.mc_npts[0];
  ASSERT_GT(n, 6);
  double slope = 10.0 * kMu0, q = 1.5;
  for (int k = 7; k <= n; ++k) {
    SCOPED_TRACE(k);
    slope = std::max(kMu0, kMu0 + (slope - kMu0) / std::sqrt(q));
    q += 0.2;
    const auto i = static_cast<std::size_t>(k - 1);
    EXPECT_NEAR(d.mc_b[0][i] - d.mc_b[0][i - 1], 0.03 * b6, 1e-5);
    EXPECT_NEAR(d.mc_h[0][i] - d.mc_h[0][i - 1], 0.03 * b6 / slope, 1e-2 * 0.03 * b6 / slope);
    const bool last = k == n;
    const bool stop = slope <= 1.2692035e-06 || d.mc_b[0][i] <= 1.8849557e-06 * d.mc_h[0][i];
    EXPECT_EQ(stop, last);
  }
  EXPECT_TRUE(messages.empty());
  // The table over B²: equal steps from the first B above zero to the first sample above the
  // last point; the chord reluctivity H/B at each sample.
  const int samples = d.mc_ntab[0];
  const double bl = d.mc_b[0][static_cast<std::size_t>(n - 1)];
  EXPECT_NEAR(d.mc_dtab[0], bl * bl / 44.0, 1e-6);
  EXPECT_FLOAT_EQ(d.mc_xtab[0][0], 0.8f * 0.8f);
  EXPECT_NEAR(d.mc_nur[0][0], kMu0 * 100.0 / 0.8, 1e-9);
  EXPECT_GT(std::sqrt(d.mc_xtab[0][static_cast<std::size_t>(samples - 1)]), bl);
  EXPECT_LE(std::sqrt(d.mc_xtab[0][static_cast<std::size_t>(samples - 2)]), bl);
  // Sample 3 lies between the points 2 and 3 of the curve.
  const double b3 = std::sqrt(d.mc_xtab[0][2]);
  ASSERT_GT(b3, 0.8);
  ASSERT_LT(b3, 1.2);
  const double h3 = 100.0 + (b3 - 0.8) * (400.0 - 100.0) / 0.4;
  EXPECT_NEAR(d.mc_nur[0][2], kMu0 * h3 / b3, 1e-8);
  // Soft iron: beyond the table the polarisation stays at its last value.
  EXPECT_EQ(d.mc_nua[0][static_cast<std::size_t>(samples - 1)], 1.0f);
  EXPECT_NEAR(d.mc_nub[0][static_cast<std::size_t>(samples - 1)],
              kMu0 * d.mc_h[0][static_cast<std::size_t>(n - 1)] - bl, 1e-6);
}

TEST_F(SaturationExtension, FullCurveGetsNoPointsAndAcCurvesContinueTheirLastSegment) {
  std::vector<std::pair<float, float>> points;
  McCurveData& d = store();
  d.mcrtyp = kCurveSoftIronAc;
  d.mc_ncurv = 1;
  for (int i = 0; i < 50; ++i) {
    d.mc_h[0][static_cast<std::size_t>(i)] = 100.0f * static_cast<float>(i);
    d.mc_b[0][static_cast<std::size_t>(i)] = 0.03f * static_cast<float>(i);
  }
  d.mc_npts[0] = 50;
  d.mc_ntab[0] = 50;
  extend_bh_saturation();
  EXPECT_EQ(d.mc_npts[0], 50);
  const int k = d.mc_ntab[0];
  const double m = 100.0 / 0.03;  // dH/dB of the last segment
  EXPECT_NEAR(d.mc_nua[0][static_cast<std::size_t>(k - 1)], kMu0 * m, 1e-7);
  EXPECT_NEAR(d.mc_nub[0][static_cast<std::size_t>(k - 1)], kMu0 * (4900.0 - m * 1.47), 1e-5);
}

TEST_F(SaturationExtension, FlatLastSegmentIsRaisedToMu0AndNotExtended) {
  set_curve(1, {{0, 0}, {100, 1.0f}, {1000, 1.5f}, {50000, 1.5f}});
  store().mc_ntab[0] = 45;
  extend_bh_saturation();
  EXPECT_EQ(store().mc_npts[0], 4);
  EXPECT_FLOAT_EQ(store().mc_b[0][3], static_cast<float>(1.5 + kMu0 * 49000.0));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], " dB/dH < mueo in saturation range ");
}

TEST_F(SaturationExtension, TableWithoutASizeIsStillBuilt) {
  steel(1);
  store().mc_ntab[0] = 0;
  extend_bh_saturation();
  const McCurveData& d = store();
  ASSERT_GT(d.mc_ntab[0], 2);
  EXPECT_GT(d.mc_dtab[0], 0.0f);
  EXPECT_TRUE(std::isfinite(d.mc_dtab[0]));
  for (int k = 0; k < d.mc_ntab[0]; ++k) {
    EXPECT_TRUE(std::isfinite(d.mc_nua[0][static_cast<std::size_t>(k)])) << k;
    EXPECT_TRUE(std::isfinite(d.mc_nur[0][static_cast<std::size_t>(k)])) << k;
  }
}

TEST_F(SaturationExtension, StopsAtTheFirstCurveWithoutPoints) {
  steel(1);
  set_curve(2, {});
  steel(3);
  store().mc_ntab = {};
  extend_bh_saturation();
  EXPECT_GT(store().mc_ntab[0], 0);
  EXPECT_EQ(store().mc_ntab[2], 0) << "curve 3 is not reached";
}

}  // namespace
}  // namespace mc_recalc_test
}  // namespace quelm::model
