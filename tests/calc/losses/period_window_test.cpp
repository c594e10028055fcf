// The window of whole movement periods in the position samples: the cuts at five and at one
// period, the closure test, the search for the end where the curve's start repeats, and the
// frequency factor of the window.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/period_window.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc::test {
namespace period_window_test {

constexpr double kDeg = M_PI / 180.0;

struct Samples {
  std::vector<float> x, c1, c2;
};

// n samples from x0 in steps of dx (degrees), the components as functions of the position.
template <class F1, class F2>
Samples sample(int n, double x0, double dx, F1 f1, F2 f2) {
  Samples s;
  for (int k = 0; k < n; ++k) {
    const double x = x0 + dx * k;
    s.x.push_back(static_cast<float>(x));
    s.c1.push_back(static_cast<float>(f1(x)));
    s.c2.push_back(static_cast<float>(f2(x)));
  }
  return s;
}

class PeriodWindowTest : public ::testing::Test {
 protected:
  // A rotation with p pole pairs whose movement period is one electrical period.
  void rotation(int p) {
    state().base.machine->num_pol_pair = p;
    state().base.machine->move_period = 360.0f / static_cast<float>(p);
    state().calc.multi_ctrl->move_action = 0;
    control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
  }
  PeriodWindow run(Samples& s) {
    return calc_period_window(s.x, s.c1, s.c2, static_cast<int>(s.x.size()), 57.2958f);
  }
  int periods() const { return loss_state().period_count; }
};

TEST_F(PeriodWindowTest, WholePeriodsCutsAndCounts) {
  struct Case {
    const char* what;
    int pole_pairs;
    int n;
    double dx;    // degrees per step
    double wave;  // period of the sampled curve, degrees
    int want_m;
    int want_periods;
    float want_ratio;
    float want_end;
  };
  const Case cases[] = {
      {"one closed period", 1, 37, 10.0, 360.0, 37, 1, 1.0f, 360.0f},
      {"one closed period, two pole pairs", 2, 37, 5.0, 180.0, 37, 1, 1.0f, 180.0f},
      {"1.02 periods cut at one", 1, 37, 10.2, 360.0, 37, 1, 1.0f, 360.0f},
      {"7.3 periods cut at five", 1, 293, 9.0, 360.0, 202, 5, 1.0f, 1800.0f},
      {"three whole periods", 1, 109, 10.0, 360.0, 109, 3, 1.0f, 1080.0f},
      // The curve repeats after 288 degrees: the window ends there, 1.25 of its orders per
      // electrical period.
      {"a curve that repeats early", 1, 46, 8.0, 288.0, 37, 1, 1.25f, 288.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rotation(c.pole_pairs);
    const double w = c.wave;
    Samples s = sample(
        c.n, 0.0, c.dx, [w](double x) { return std::cos(2.0 * M_PI * x / w); },
        [w](double x) { return std::sin(2.0 * M_PI * x / w); });
    const PeriodWindow pw = run(s);
    EXPECT_EQ(pw.m, c.want_m);
    EXPECT_EQ(periods(), c.want_periods);
    EXPECT_NEAR(pw.ratio, c.want_ratio, 1e-4f);
    EXPECT_NEAR(s.x[static_cast<std::size_t>(pw.m - 1)], c.want_end, 1e-3f);
  }
}

TEST_F(PeriodWindowTest, TheCutSampleTakesTheValueInterpolatedAtThePeriod) {
  rotation(1);
  Samples s = sample(
      37, 0.0, 10.2, [](double x) { return std::cos(x * kDeg); },
      [](double x) { return std::sin(x * kDeg); });
  const float a1 = s.c1[35], b1 = s.c1[36], a2 = s.c2[35], b2 = s.c2[36];
  run(s);
  const float f = (360.0f - 357.0f) / (367.2f - 357.0f);
  EXPECT_FLOAT_EQ(s.x[36], 360.0f);
  EXPECT_NEAR(s.c1[36], a1 + (b1 - a1) * f, 1e-6f);
  EXPECT_NEAR(s.c2[36], a2 + (b2 - a2) * f, 1e-6f);
}

TEST_F(PeriodWindowTest, CurvesThatDoNotClose) {
  rotation(1);
  // A drifting component beside a constant one: no range to scale the deviation with.
  Samples constant = sample(
      37, 0.0, 10.0, [](double x) { return x / 360.0; }, [](double) { return 0.5; });
  EXPECT_EQ(run(constant).m, 37);
  // A drift in both components: the window ends in the last half of the samples, at the
  // sample nearest the start.
  Samples drift = sample(
      37, 0.0, 10.0, [](double x) { return x / 360.0; }, [](double x) { return 2.0 * x / 360.0; });
  EXPECT_EQ(run(drift).m, 18);
}

TEST_F(PeriodWindowTest, AWindowOfZeroLengthHasRatioOne) {
  rotation(2);
  Samples s = sample(
      3, 0.0, 0.0, [](double) { return 1.0; }, [](double) { return 0.0; });
  EXPECT_EQ(run(s).ratio, 1.0f);
  EXPECT_EQ(periods(), 1);
}

TEST_F(PeriodWindowTest, SamplesThatStartBeyondTheCutStayAsTheyAre) {
  rotation(1);
  // All samples lie between one period and 1.05 periods, the first one beyond the cut.
  Samples s = sample(
      3, 361.0, 1.0, [](double x) { return x; }, [](double x) { return -x; });
  const Samples before = s;
  const PeriodWindow pw = run(s);
  EXPECT_EQ(s.x, before.x);
  EXPECT_EQ(s.c1, before.c1);
  EXPECT_EQ(pw.m, 3);
}

TEST_F(PeriodWindowTest, AMovementInTimeScalesThePeriodAndSetsTheTimeMode) {
  state().base.machine->move_period = 0.02f;
  state().base.machine->num_pol_pair = 2;
  control().ctrl_word_block.set_integer(kWordMoveFlag, 0);
  // 20 ms in steps of 1 ms; the caller's scale 1000 makes the period 20 (ms).
  Samples s = sample(
      21, 0.0, 1.0, [](double x) { return std::cos(2.0 * M_PI * x / 20.0); },
      [](double x) { return std::sin(2.0 * M_PI * x / 20.0); });
  const PeriodWindow pw = calc_period_window(s.x, s.c1, s.c2, 21, 1000.0f);
  EXPECT_EQ(state().calc.multi_ctrl->move_action, 2);
  EXPECT_EQ(pw.m, 21);
  EXPECT_NEAR(pw.ratio, 1.0f, 1e-5f);  // P / L, not 360 / (L p)
}

// Samples over half a period whose curve turns its sign there (the field of a stator element
// while the rotor turns by a pole pitch) go on over the second half with the opposite sign, so
// that they cover the whole period and close; beyond the half they are cut at it first. Curves
// that repeat themselves over the half period, and ranges far from half a period, stay.
TEST_F(PeriodWindowTest, HalfAPeriodThatTurnsItsSignGoesOnOverTheWholePeriod) {
  using Wave = double (*)(double);
  struct Case {
    const char* what;
    int n;
    double dx;  // degrees per step
    Wave f1, f2;
    int want_n;     // samples after the call
    double within;  // of the true curve over the whole period (0: not continued)
  };
  const Wave cosine = [](double x) { return std::cos(x * kDeg); };
  const Wave sine = [](double x) { return std::sin(x * kDeg); };
  const Wave small_cosine = [](double x) { return 0.2 * std::cos(x * kDeg); };
  const Wave rotor = [](double x) { return 1.5 + 0.1 * std::cos(2.0 * x * kDeg); };
  const Wave offset = [](double x) { return 0.3 + 0.1 * std::sin(2.0 * x * kDeg); };
  const Case cases[] = {
      {"alternating, from its peak", 19, 10.0, cosine, small_cosine, 37, 1e-6},
      {"alternating through zero at both ends", 19, 10.0, sine, sine, 37, 1e-6},
      {"rotating", 19, 10.0, cosine, sine, 37, 1e-6},
      {"beyond the half, a sample at it", 26, 10.0, cosine, sine, 37, 1e-6},
      {"beyond the half, cut between samples", 20, 13.0, cosine, sine, 29, 0.02},
      {"repeating over the half period", 19, 10.0, rotor, offset, 19, 0.0},
      {"a quarter period", 10, 10.0, cosine, sine, 10, 0.0},
      {"nearly a whole period", 36, 10.0, cosine, sine, 36, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rotation(1);
    Samples s = sample(c.n, 0.0, c.dx, c.f1, c.f2);
    const Samples before = s;
    s.x.resize(2 * s.x.size());
    s.c1.resize(s.x.size());
    s.c2.resize(s.x.size());
    const int n = extend_half_period(s.x, s.c1, s.c2, c.n, 57.2958f);
    ASSERT_EQ(n, c.want_n);
    if (c.within == 0.0) {
      for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(s.x[k], before.x[k]);
        EXPECT_EQ(s.c1[k], before.c1[k]);
      }
      continue;
    }
    const auto last = static_cast<std::size_t>(n - 1);
    EXPECT_FLOAT_EQ(s.x[last], 360.0f);
    EXPECT_EQ(s.c1[last], s.c1[0]);  // closed
    EXPECT_EQ(s.c2[last], s.c2[0]);
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      EXPECT_NEAR(s.c1[k], c.f1(s.x[k]), c.within) << s.x[k];
      EXPECT_NEAR(s.c2[k], c.f2(s.x[k]), c.within) << s.x[k];
    }
    // The whole period that the window then finds.
    const PeriodWindow pw = calc_period_window(s.x, s.c1, s.c2, n, 57.2958f);
    EXPECT_EQ(pw.m, n);
    EXPECT_EQ(periods(), 1);
    EXPECT_NEAR(pw.ratio, 1.0f, 1e-5f);
  }
  // Without room for the second half the samples stay as they are.
  rotation(1);
  Samples s = sample(19, 0.0, 10.0, cosine, sine);
  EXPECT_EQ(extend_half_period(s.x, s.c1, s.c2, 19, 57.2958f), 19);
}

}  // namespace period_window_test
}  // namespace quelm::calc::test
