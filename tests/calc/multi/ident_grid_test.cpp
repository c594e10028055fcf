// The current steps of a run and the interpolation of Ld, Lq and the magnet flux over the
// identification grid.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "calc/multi/current_steps.h"
#include "calc/multi/ldlq_interp.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {
namespace ident_grid_test {
namespace {

TEST(CurrentSteps, SpreadTheRangeEvenlyEndingOnTheLastCurrent) {
  struct Case {
    const char* what;
    int steps;
    float first, last;
    int steps_after;
    std::vector<float> currents;
  };
  std::vector<float> tens;
  for (int k = 1; k <= 16; ++k) tens.push_back(10.0f * static_cast<float>(k));
  const Case cases[] = {
      {"more than 16 steps become 16", 20, 10.0f, 160.0f, 16, tens},
      {"one step is the last current", 1, 5.0f, 50.0f, 1, {50.0f}},
      {"a range of no width is one step", 5, 30.0f, 30.0f, 1, {30.0f}},
      {"four steps", 4, 0.0f, 3.0f, 4, {0.0f, 1.0f, 2.0f, 3.0f}},
      {"a falling range", 3, 50.0f, 10.0f, 3, {50.0f, 30.0f, 10.0f}},
      // The steps add up in 4-byte reals; the last is the last current exactly.
      {"steps of a third", 4, 0.0f, 1.0f, 4, {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}},
      {"no steps", 0, 10.0f, 20.0f, 0, {-1.0f, -1.0f}},
      {"a negative count", -3, 10.0f, 20.0f, -3, {-1.0f, -1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.currents.fill(-1.0f);
    mc.nsteps = c.steps;
    mc.first_cur = c.first;
    mc.last_cur = c.last;
    set_current_steps();
    EXPECT_EQ(mc.nsteps, c.steps_after);
    for (std::size_t k = 0; k < c.currents.size(); ++k)
      EXPECT_FLOAT_EQ(mc.currents[k], c.currents[k]) << k;
    if (c.steps_after > 0) {
      EXPECT_EQ(mc.currents[static_cast<std::size_t>(c.steps_after - 1)], c.last);
    }
    // Nothing beyond the steps is touched.
    if (c.steps_after > 0 && c.steps_after < 16) {
      EXPECT_EQ(mc.currents[static_cast<std::size_t>(c.steps_after)], -1.0f);
    }
  }
}

// A grid of currents 10, 20, 40 A and angles 90, 60, 60, 0 degrees. Ld is the bilinear
// function f of current and angle in every column but the second, which holds f + kOff (the
// first of the two columns at 60 degrees); Lq is twice Ld.
class LdLqGrid : public ::testing::Test {
 protected:
  static constexpr double kOff = 0.5e-3;
  static double f(double i, double beta) {
    return 1e-3 * (2.0 + 0.05 * i + 0.01 * beta + 0.001 * i * beta);
  }
  void SetUp() override {
    MultiCtrl& mc = *state().calc.multi_ctrl;
    IdentGrid& g = *state().calc.ident_grid;
    mc.n_cur = 3;
    mc.n_beta = 4;
    g.currents = {10.0f, 20.0f, 40.0f};
    g.angles = {90.0f, 60.0f, 60.0f, 0.0f};
    g.magnet_flux = {1.0f, 0.9f, 0.6f};
    for (std::size_t k = 0; k < 3; ++k) {
      for (std::size_t j = 0; j < 4; ++j) {
        const double v = f(g.currents[k], g.angles[j]) + (j == 1 ? kOff : 0.0);
        g.ld[k][j] = static_cast<float>(v);
        g.lq[k][j] = static_cast<float>(2.0 * v);
      }
    }
  }
  struct Result {
    float ld = -1.0f, lq = -1.0f, psi = -1.0f;
  };
  static Result at(float current, float beta, float scale = 1.0f, int n_beta = 4) {
    Result r;
    interp_ldlq_table(current, beta, r.ld, r.lq, r.psi, scale, n_beta);
    return r;
  }
};

TEST_F(LdLqGrid, ExactAtTheNodesAndBilinearBetween) {
  struct Case {
    const char* what;
    float current, beta;
    double ld;
  };
  const Case cases[] = {
      {"a corner", 10.0f, 90.0f, f(10, 90)},
      {"the last angle", 20.0f, 0.0f, f(20, 0)},
      {"the last current at the second 60 degrees", 40.0f, 60.0f, f(40, 60)},
      // A current equal to a middle grid current takes the interval above it, at its start.
      {"a middle current", 20.0f, 60.0f, f(20, 60)},
      {"inside a cell", 15.0f, 30.0f, f(15, 30)},
      {"inside another cell", 33.0f, 12.5f, f(33, 12.5)},
      {"a negative current counts by its size", -15.0f, 30.0f, f(15, 30)},
      // Between 90 and 60 degrees the first column at 60 holds f + kOff.
      {"the first interval", 30.0f, 75.0f, f(30, 75) + 0.5 * kOff},
      {"above the largest current", 100.0f, 30.0f, f(40, 30)},
      {"below the first current", 5.0f, 30.0f, f(10, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = at(c.current, c.beta);
    EXPECT_NEAR(r.ld, c.ld, 1e-6 * c.ld);
    EXPECT_NEAR(r.lq, 2.0 * c.ld, 2e-6 * c.ld);
  }
}

TEST_F(LdLqGrid, BeyondTheEndAnglesTheEndValuesHold) {
  // Above 90 degrees the slope towards 60 is divided by 1e8: practically the value at 90.
  const Result above = at(15.0f, 120.0f);
  const double at90 = f(15, 90), at60 = f(15, 60) + kOff;
  EXPECT_NEAR(above.ld, at90 + (at90 - at60) * 30.0 / 1e8, 1e-7 * at90);
  const Result below = at(15.0f, -10.0f);
  EXPECT_NEAR(below.ld, f(15, 0), 1e-6 * f(15, 0));
}

TEST_F(LdLqGrid, TheMagnetFluxIsAnRmsValueOverTheCurrent) {
  const double r2 = std::sqrt(2.0);
  EXPECT_NEAR(at(15.0f, 30.0f).psi, 0.95 / r2, 1e-6);
  EXPECT_NEAR(at(30.0f, 80.0f).psi, 0.75 / r2, 1e-6);
  EXPECT_NEAR(at(50.0f, 80.0f).psi, 0.6 / r2, 1e-6);
  // A scale multiplies the inductances by its square and the flux by itself.
  const Result scaled = at(15.0f, 30.0f, 2.0f);
  EXPECT_NEAR(scaled.ld, 4.0 * f(15, 30), 4e-6 * f(15, 30));
  EXPECT_NEAR(scaled.psi, 2.0 * 0.95 / r2, 1e-6);
}

TEST_F(LdLqGrid, OneAngleIsTheFirstGridPointAndNoAngleWritesNothing) {
  const IdentGrid& g = *state().calc.ident_grid;
  for (float current : {5.0f, 25.0f, 400.0f}) {
    const Result r = at(current, 45.0f, 3.0f, 1);
    EXPECT_FLOAT_EQ(r.ld, g.ld[0][0] * 9.0f);
    EXPECT_FLOAT_EQ(r.lq, g.lq[0][0] * 9.0f);
    EXPECT_FLOAT_EQ(r.psi, static_cast<float>(1.0 / std::sqrt(2.0) * 3.0));
  }
  const Result none = at(15.0f, 30.0f, 1.0f, 0);
  EXPECT_EQ(none.ld, -1.0f);
  EXPECT_EQ(none.lq, -1.0f);
  EXPECT_EQ(none.psi, -1.0f);
}

TEST_F(LdLqGrid, OneGridCurrentTakesItsRowWhateverTheCurrent) {
  state().calc.multi_ctrl->n_cur = 1;
  EXPECT_NEAR(at(300.0f, 30.0f).ld, f(10, 30), 1e-6 * f(10, 30));
  EXPECT_NEAR(at(300.0f, 30.0f).psi, 1.0 / std::sqrt(2.0), 1e-6);
}

}  // namespace
}  // namespace ident_grid_test
}  // namespace quelm::calc
