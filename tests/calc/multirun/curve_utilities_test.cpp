// The curve services of the multi-position runs: the skew averages (by interpolation and
// through the Fourier series), the slope from three samples, the force of a sampled line and
// the snapping of phase angles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/multirun/curve_utilities.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"

namespace quelm::calc {
namespace curve_utilities_test {

// n samples from 0 to `period` in equal steps.
std::vector<float> axis(int n, float period) {
  std::vector<float> x(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = period * i / static_cast<float>(n - 1);
  return x;
}

TEST(CurveUtilities, SkewAverageLeavesShortOrConstantCurvesAndCountsItsPoints) {
  struct Case {
    int n, m_in;
    bool constant;
    int m_out;
  };
  for (const Case c : {Case{5, 7, false, 7}, Case{10, 0, false, 300}, Case{12, 40, true, 40}}) {
    SCOPED_TRACE(c.n);
    const std::vector<float> x = axis(c.n, 360.0f);
    std::vector<float> y(x.size());
    for (std::size_t i = 0; i < y.size(); ++i)
      y[i] = c.constant ? 2.5f : std::sin(static_cast<float>(kPiDouble) * x[i] / 180.0f) + x[i] / 360.0f;
    std::vector<float> out(y.size(), -9.0f);
    int m = c.m_in;
    calc_skew_average(y, x, c.n, out, 30.0f, m);
    EXPECT_EQ(m, c.m_out);
    if (c.n <= 5 || c.constant) {
      for (std::size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(out[i], y[i], 1e-5f) << i;
    } else {
      bool changed = false;
      for (std::size_t i = 0; i < y.size(); ++i) changed = changed || std::fabs(out[i] - y[i]) > 1e-3f;
      EXPECT_TRUE(changed);
    }
  }
}

TEST(CurveUtilities, FourierSkewAverageShrinksEachOrderByItsSkewFactor) {
  const int n = 37;
  const std::vector<float> x = axis(n, 360.0f);
  const float a[3] = {0.0f, 0.0f, 0.0f}, b[3] = {1.0f, 0.0f, 0.5f};
  std::vector<float> y(x.size()), out(x.size());
  const double w = 20.0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    const double h = x[i] * kPiDouble / 180.0;
    y[i] = static_cast<float>(0.3 + std::sin(h) + 0.5 * std::sin(3.0 * h));
  }
  // K = 3, m = 1 on entry: 21 K + 1 = 64 points; more on entry: 20 K + 1.
  for (const auto& [m_in, m_out] : {std::pair{1, 64}, std::pair{5, 61}}) {
    int m = m_in;
    skew_average_fourier(y, x, n, out, static_cast<float>(w), m, 0.3f, a, b, 3);
    EXPECT_EQ(m, m_out);
  }
  const double half = 0.5 * w * kPiDouble / 180.0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    const double h = x[i] * kPiDouble / 180.0;
    const double want = 0.3 + std::sin(h) * std::sin(half) / half +
                        0.5 * std::sin(3.0 * h) * std::sin(3.0 * half) / (3.0 * half);
    EXPECT_NEAR(out[i], want, 3e-3) << i;
  }
  // A constant: a0 alone comes back.
  std::vector<float> c(x.size(), 4.0f);
  const float zero[3] = {0.0f, 0.0f, 0.0f};
  int m = 1;
  skew_average_fourier(c, x, n, out, static_cast<float>(w), m, 4.0f, zero, zero, 3);
  for (const float v : out) EXPECT_FLOAT_EQ(v, 4.0f);
}

TEST(CurveUtilities, SlopeOfAParabolaOrTheBackwardDifference) {
  struct Case {
    double x1, x2, x3, x, want;
  };
  auto sq = [](double v) { return v * v; };
  // Regular spacing: the parabola through y = x^2 gives 2x exactly; x3 - x2 = 0.5 (x2 - x1):
  // the backward difference of the first two.
  for (const Case c : {Case{1.0, 2.0, 3.0, 2.0, 4.0}, Case{0.5, 1.5, 2.4, 1.8, 3.6},
                       Case{1.0, 3.0, 4.0, 3.0, (9.0 - 1.0) / 2.0}, Case{2.0, 2.0, 2.5, 2.0, 0.0}}) {
    SCOPED_TRACE(c.x);
    EXPECT_NEAR(calc_curr_slope(c.x1, c.x2, c.x3, sq(c.x1), sq(c.x2), sq(c.x3), c.x), c.want, 1e-9);
  }
}

TEST(CurveUtilities, PhaseAnglesSnapToTheirGridAndWholeDegrees) {
  struct Case {
    std::vector<float> in, want;
  };
  for (const Case& c : {Case{{1.2f, 121.3f, 239.6f}, {1.0f, 121.0f, 241.0f}},
                        Case{{0.04f, 180.3f}, {0.0f, 180.0f}},
                        Case{{10.0f, 100.0f, 300.0f}, {17.0f, 100.0f, 300.0f}}}) {
    std::vector<float> a = c.in;
    snap_phase_angles(a);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_FLOAT_EQ(a[i], c.want[i]) << i;
  }
}

// The phase angles of three windings from their flux over the positions of a run: a flux
// wave of the period X (its fundamental and a third harmonic, the windings 120 degrees apart)
// sampled over the whole period, or over its first half and taken as the first half of an
// antiperiodic wave, gives the same angles. Over the half taken for a period its series has
// no fundamental of the machine (the angles came out 90 degrees apart).
TEST(CurveUtilities, PhaseAnglesOverHalfAPeriodAreThoseOfTheWholePeriod) {
  constexpr float kPeriod = static_cast<float>(kPiDouble);  // rad of movement, two pole pairs
  const double alpha[] = {30.0, 150.0, 270.0};               // electrical, degrees
  struct Case {
    float covered;
    int positions;
    bool half;
  };
  std::vector<std::vector<float>> found;
  for (const Case c : {Case{kPeriod, 13, false}, Case{0.5f * kPeriod, 7, true}}) {
    SCOPED_TRACE(c.positions);
    reset_state();
    state().calc.multi_ctrl->num_move_pos = c.positions;
    MultiWdgTab& wdg = *state().calc.multi_wdg;
    wdg.key_count = 3;
    wdg.shape.code = 2;
    PosResultTables& res = state().calc.multi_pos->results;
    res.eval.latest_flux.assign(3 * 800, 0.0f);
    const std::vector<float> x = axis(c.positions, c.covered);
    for (int p = 1; p <= c.positions; ++p) {
      res.pos_value[static_cast<std::size_t>(p - 1)] = x[static_cast<std::size_t>(p - 1)];
      for (int w = 1; w <= 3; ++w) {
        const double e = 2.0 * kPiDouble * x[static_cast<std::size_t>(p - 1)] / kPeriod -
                         alpha[w - 1] * kPiDouble / 180.0;
        res.eval.latest_flux[PositionEvalTables::column_cell(w, p)] =
            static_cast<float>(0.02 * std::cos(e) + 0.003 * std::cos(3.0 * e));
      }
    }
    int done = 0;
    calc_wdg_phase_angles(done, 0, c.half);
    EXPECT_EQ(done, 1);
    found.emplace_back(wdg.phases.begin(), wdg.phases.begin() + 3);
  }
  reset_state();
  // The sine currents of the file lag the flux by a quarter period: alpha - 180 degrees.
  const std::vector<float> want = {210.0f, 330.0f, 90.0f};
  for (const std::vector<float>& angles : found)
    for (std::size_t w = 0; w < 3; ++w) EXPECT_FLOAT_EQ(angles[w], want[w]) << w;
}

// The force of a sampled line: N/m2 over metres along it, per mm of depth. A uniform 1e5 N/m2
// over 10 mm is 1000 N/m, 1 N/mm; a density rising linearly is exact by the trapezoid rule;
// the count limits the samples; fewer than 2 samples have no length.
TEST(CurveUtilities, TheForceOfASampledLineIsItsDensityOverItsLength) {
  struct Case {
    std::vector<float> along, density;
    int n;
    float force;
  };
  const Case cases[] = {
      {{0.0f, 0.005f, 0.01f}, {1e5f, 1e5f, 1e5f}, 3, 1.0f},
      {{0.0f, 0.01f, 0.02f, 0.03f}, {0.0f, 1e5f, 2e5f, 3e5f}, 4, 4.5f},
      {{0.0f, 0.01f, 0.02f, 0.03f}, {0.0f, 1e5f, 2e5f, 3e5f}, 2, 0.5f},
      {{0.0f, 0.01f}, {-2e5f, -2e5f}, 9, -2.0f},
      {{0.0f}, {1e5f}, 1, 0.0f},
      {{}, {}, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_NEAR(line_force_per_mm(c.along, c.density, c.n), c.force, 1e-5f);
  }
}

}  // namespace curve_utilities_test
}  // namespace quelm::calc
