// The frame of the fast flux-linkage identification: the current grid with its small-current
// corrections and added column, the step rules of the driver's current ranges, and the no-load
// reference (magnet flux linkage and d-axis angle).
#include "calc/ident/fastdrivers/psid_psiq_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/ident/fastdrivers/fast_psid_psiq.h"

namespace quelm::calc {
namespace psid_psiq_grid_test {
namespace {

constexpr double kPi = 3.14159265358979323846;

double deg(double y, double x) { return std::atan2(y, x) * 180.0 / kPi; }

// The distance of two angles on the circle (radians).
double angle_distance(double a, double b) {
  return std::fabs(std::remainder(a - b, 2 * kPi));
}

TEST(PsidqCurrentGrid, ARangeThroughZeroGivesFiveByFiveWithAZeroPointAndNoAddedColumn) {
  PsidqGrid g;
  psidq_current_grid(-40, 0, 0, 40, 10, 10, false, g);
  EXPECT_EQ(g.n_d, 5);
  EXPECT_EQ(g.n_q, 5);
  EXPECT_FALSE(g.column_added);
  EXPECT_NEAR(g.scale, 56.5685, 1e-3);
  // Row i is the q index, column j the d index: Id = minid + j delta, Iq = miniq + i delta.
  EXPECT_FLOAT_EQ(g.id[1][3], -30.0f);
  EXPECT_FLOAT_EQ(g.iq[1][3], 30.0f);
  EXPECT_NEAR(g.beta[1][3], deg(-30, 30), 1e-4);
  // The zero point (Id = Iq = 0): no current, beta 0.
  EXPECT_FLOAT_EQ(g.amp[4][0], 0.0f);
  EXPECT_FLOAT_EQ(g.beta[4][0], 0.0f);
  // Row Iq = 0 with Id != 0: beta -90.
  EXPECT_NEAR(g.beta[0][0], -90.0, 1e-4);
  // The column Id = 0 with Iq != 0 carries 0.001 A.
  EXPECT_FLOAT_EQ(g.id[4][2], 0.001f);
  EXPECT_NEAR(g.beta[4][2], deg(0.001, 20), 1e-5);
  EXPECT_FLOAT_EQ(g.max_abs_iq, 40.0f);
}

TEST(PsidqCurrentGrid, AGridWithoutZeroDGetsAFifthColumnAtOneMilliampere) {
  PsidqGrid g;
  psidq_current_grid(-40, -10, 10, 40, 10, 10, false, g);
  EXPECT_TRUE(g.column_added);
  ASSERT_EQ(g.n_d, 5);
  EXPECT_EQ(g.n_q, 4);
  for (int i = 0; i < 4; ++i) {
    const float iq = 10.0f + 10.0f * static_cast<float>(i);
    EXPECT_FLOAT_EQ(g.id[4][static_cast<std::size_t>(i)], 0.001f);
    EXPECT_FLOAT_EQ(g.iq[4][static_cast<std::size_t>(i)], iq);
    EXPECT_FLOAT_EQ(g.amp[4][static_cast<std::size_t>(i)], iq);
    EXPECT_NEAR(g.beta[4][static_cast<std::size_t>(i)], deg(0.001, iq), 1e-5);
  }
  // After the loop the 0.001 A print as 0 (0.001 / U below 0.005).
  psidq_zero_small_currents(g);
  EXPECT_FLOAT_EQ(g.id[4][2], 0.0f);
  EXPECT_FLOAT_EQ(g.iq[4][2], 30.0f);
}

// A grid whose d values hold 0 only at Iq != 0 (no zero point) has its zero-d column already:
// it gets no second one.
TEST(PsidqCurrentGrid, AZeroDColumnWithoutZeroPointIsNotAddedTwice) {
  PsidqGrid g;
  psidq_current_grid(-40, 0, 10, 40, 10, 10, false, g);
  EXPECT_EQ(g.n_d, 5);
  EXPECT_FALSE(g.column_added);
}

TEST(PsidqCurrentGrid, AReluctanceRotorsZeroPointKeepsASmallCurrent) {
  PsidqGrid g;
  psidq_current_grid(-40, 0, 0, 40, 10, 10, true, g);
  EXPECT_NEAR(g.amp[4][0], 0.001 * g.scale, 1e-6);
  EXPECT_FLOAT_EQ(g.id[4][0], 0.0f);
  EXPECT_FLOAT_EQ(g.beta[4][0], 0.0f);
}

TEST(PsidqCurrentRanges, LimitsAreOrderedAndStepsCorrected) {
  struct Case {
    const char* what;
    float maxid, minid, maxiq, miniq, did, diq;
    float want_maxid, want_minid, want_did, want_diq;
  };
  const Case cases[] = {
      {"swapped d limits", -20, 20, 10, 0, 10, 5, 20, -20, 10, 5},
      {"step 0 is the whole range", 0, -40, 40, 0, 0, 10, 0, -40, 40, 10},
      {"step above the range", 0, -40, 40, 0, 50, 10, 0, -40, 40, 10},
      {"negative step", 0, -40, 40, 0, -10, 10, 0, -40, 10, 10},
      {"step 1 over 40 through 0", 0, -40, 40, 0, 1, 1, 0, -40, 40.0f / 15, 40.0f / 15},
      {"16 d values without 0 leave 15", -5, -45, 40, 0, 1, 10, -5, -45, 40.0f / 14, 10},
      {"swapped, 16 values without 0", -20, 20, 40, 0, 1, 10, 20, -20, 40.0f / 14, 10},
  };
  for (const Case& c : cases) {
    model::TplPar par{};
    par[8] = c.maxid;
    par[9] = c.minid;
    par[10] = c.maxiq;
    par[11] = c.miniq;
    par[12] = c.did;
    par[13] = c.diq;
    psidq_order_current_ranges(par);
    EXPECT_FLOAT_EQ(par[8], c.want_maxid) << c.what;
    EXPECT_FLOAT_EQ(par[9], c.want_minid) << c.what;
    EXPECT_FLOAT_EQ(par[12], c.want_did) << c.what;
    EXPECT_FLOAT_EQ(par[13], c.want_diq) << c.what;
    PsidqGrid g;
    psidq_current_grid(par[9], par[8], par[11], par[10], par[12], par[13], false, g);
    EXPECT_LE(g.n_d, kPsidqCols) << c.what;
    EXPECT_LE(g.n_q, kPsidqRows) << c.what;
  }
}

TEST(PsidqMovePositions, MovesAreCutTo200AndSkewStepsToThreePerPosition) {
  struct Case {
    int requested;
    float skew;
    int skew_steps, positions, want_skew;
  };
  const Case cases[] = {
      {250, 0.0f, 20, 200, 20},   // no skew: the steps are not touched
      {-13, 0.0f, 0, 13, 0},      // the sign of the request is not a count
      {5, 10.0f, 20, 5, 15},      // three skew steps per position
      {200, 10.0f, 900, 200, 600},
  };
  for (const Case& c : cases) {
    const PsidqMoves m = psidq_move_positions(c.requested, c.skew, c.skew_steps);
    EXPECT_EQ(m.positions, c.positions) << c.requested;
    EXPECT_EQ(m.skew_steps, c.want_skew) << c.requested;
  }
}

// The first winding's flux linkage psi(theta) = a cos(2 pi x / T) + b sin(2 pi x / T) over
// `n` positions from 0 to `span` degrees.
PsidqNoload reference_of(double a, double b, int n, double span, bool reluctance = false) {
  constexpr double kPeriod = 180.0;  // two pole pairs
  std::vector<double> x, y;
  for (int k = 0; k < n; ++k) {
    const double d = span * k / (n - 1);
    x.push_back(d * kPi / 180.0);
    y.push_back(a * std::cos(2 * kPi * d / kPeriod) + b * std::sin(2 * kPi * d / kPeriod));
  }
  return psidq_noload_reference(x, y, kPeriod, 2 * kPi * 3000 * 2 / 60.0, 100.0, reluctance,
                                30.0);
}

TEST(PsidqNoloadReference, TheDAxisAngleFollowsTheFundamentalsPhase) {
  struct Case {
    double a, b, phi0;
  };
  const Case cases[] = {{0, 0.5, 0}, {0.5, 0, kPi / 2}, {-0.5, 0, 3 * kPi / 2}};
  for (const Case& c : cases) {
    const PsidqNoload r = reference_of(c.a, c.b, 25, 180.0);
    EXPECT_GE(r.phi0, 0.0);
    EXPECT_LT(r.phi0, 2 * kPi);
    EXPECT_LT(angle_distance(r.phi0, c.phi0), 1e-4) << r.phi0 << " for " << c.a << " " << c.b;
    // 0.5 Vs over 100 mm; the series raises order 1 a little (four_coeff).
    EXPECT_NEAR(r.psi_magn0, 0.005, 0.0002) << c.a << " " << c.b;
  }
}

TEST(PsidqNoloadReference, HalfAPeriodIsContinuedByAntisymmetry) {
  const PsidqNoload half = reference_of(0.3, 0.4, 8, 90.0);
  const PsidqNoload whole = reference_of(0.3, 0.4, 15, 180.0);
  EXPECT_LT(angle_distance(half.phi0, std::atan2(0.3, 0.4)), 1e-3);
  EXPECT_NEAR(half.psi_magn0, whole.psi_magn0, 0.01 * whole.psi_magn0);
}

TEST(PsidqNoloadReference, AReluctanceRotorTakesTheFirstWindingsPhase) {
  const PsidqNoload r = reference_of(0.5, 0, 13, 180.0, true);
  EXPECT_EQ(r.psi_magn0, 0.0);
  EXPECT_NEAR(r.phi0, 2 * kPi - 30.0 * kPi / 180.0, 1e-9);
}

}  // namespace
}  // namespace psid_psiq_grid_test
}  // namespace quelm::calc
