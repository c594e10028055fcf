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
#include "calc/multi/multi_ctrl.h"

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

}  // namespace period_window_test
}  // namespace quelm::calc::test
