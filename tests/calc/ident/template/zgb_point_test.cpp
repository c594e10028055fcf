// The load tables at one point of the phasor diagram: the rows around the current angle (the
// mirrored range -90 .. 90 degrees among them), the columns around the current, the slopes,
// and the reactances at the machine's frequency and length.
#include "calc/ident/template/zgb_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/errors.h"
#include "base/numbers.h"
#include "load_table_builders.h"

namespace quelm::calc {
namespace zgb_point_test {
namespace {

using namespace load_table_test;

constexpr double kOmegaL = kTwoPiDouble * 25.0 * 4 * 100.0;

double rad(double deg) { return deg * kDegToRad; }

// Ld - Ls of a row by its angle only: Xhd tells the row (or the weighting) used.
TableForm by_angle() {
  TableForm f;
  f.ld = [](double b, double) { return static_cast<float>(2e-5 + 1e-8 * b); };
  f.lhd = [](double, double) { return 1.5e-5f; };
  f.lq = [](double, double) { return 3e-5f; };
  f.ie = [](double b, double) { return static_cast<float>(100.0 + b); };
  return f;
}

TEST(ZgbPoint, OnTheRangeMinus90To90AnAngleBeyond90IsMirrored) {
  set_load_machine();
  const LoadTables t = make_tables(37, -90.0f, 90.0f, {10.0f}, by_angle());
  // Ie tells the row.
  struct Case {
    double beta_deg, table_deg;
  } cases[] = {{100.0, 80.0}, {-100.0, -80.0}, {170.0, 10.0}, {260.0, -80.0}, {80.0, 80.0}};
  for (const Case& c : cases) {
    ZgbPoint p;
    calc_zgb_point(rad(c.beta_deg), 10.0, t, p);
    EXPECT_NEAR(p.ie, 100.0 + c.table_deg, 1e-4) << c.beta_deg;
  }
  // Any other range is not mirrored: beyond its last angle the last row alone.
  const LoadTables wider = make_tables(36, -90.0f, 85.0f, {10.0f}, by_angle());
  ZgbPoint p;
  calc_zgb_point(rad(100.0), 10.0, wider, p);
  EXPECT_NEAR(p.ie, 185.0, 1e-4);
}

TEST(ZgbPoint, RowsAreWeightedLinearlyAndTheEndsTakenAlone) {
  set_load_machine();
  struct Case {
    int rows;
    float first, last;
    double beta_deg, ie;
  } cases[] = {
      {7, -90.0f, 90.0f, -45.0, 55.0},  // between the rows at -60 and -30
      {7, -90.0f, 90.0f, 12.0, 112.0},
      {7, -60.0f, 0.0f, -75.0, 40.0},   // below the range: row 1
      {7, -60.0f, 0.0f, 30.0, 100.0},   // above it: the last row
      {7, -60.0f, 0.0f, 0.0, 100.0},    // on the last angle
      {1, 20.0f, 20.0f, -70.0, 120.0},  // one row: row 1 for every angle
      {4, 20.0f, 20.0f, 50.0, 120.0},   // equal first and last angles: row 1
  };
  for (const Case& c : cases) {
    const LoadTables t = make_tables(c.rows, c.first, c.last, {10.0f}, by_angle());
    ZgbPoint p;
    calc_zgb_point(rad(c.beta_deg), 10.0, t, p);
    EXPECT_NEAR(p.ie, c.ie, 1e-3) << c.rows << " rows, beta " << c.beta_deg;
  }
}

// Tables linear in the current: Ld = 2e-5 - 1e-8 I, Lq = 3e-5 - 2e-8 I, Lhd = Ld - 3e-6,
// Ls = 3e-6 + 1e-9 I, Ie = 200 - 0.1 I.
TableForm by_current() {
  TableForm f;
  f.ld = [](double, double i) { return static_cast<float>(2e-5 - 1e-8 * i); };
  f.lq = [](double, double i) { return static_cast<float>(3e-5 - 2e-8 * i); };
  f.lhd = [](double, double i) { return static_cast<float>(2e-5 - 1e-8 * i - 3e-6); };
  f.lsigma = [](double, double i) { return static_cast<float>(3e-6 + 1e-9 * i); };
  f.ie = [](double, double i) { return static_cast<float>(200.0 - 0.1 * i); };
  return f;
}

TEST(ZgbPoint, CurrentsAreInterpolatedWithTheirSlopesOnlyBetweenTwoColumns) {
  set_load_machine();
  const LoadTables t = make_tables(3, -30.0f, 30.0f, {0.0f, 100.0f, 200.0f}, by_current());
  struct Case {
    double current, at;  // the current the values are those of
    bool slopes;
  } cases[] = {{50.0, 50.0, true}, {150.0, 150.0, true}, {100.0, 100.0, true},
               {0.0, 0.0, false},  {-20.0, 0.0, false},  {200.0, 200.0, false},
               {350.0, 200.0, false}};
  for (const Case& c : cases) {
    ZgbPoint p;
    p.slope_hd = p.slope_hq = p.slope_s = 7.0;  // kept outside the interior
    calc_zgb_point(rad(10.0), c.current, t, p);
    const double ls = 3e-6 + 1e-9 * c.at;
    EXPECT_NEAR(p.xhd, (2e-5 - 1e-8 * c.at - ls) * kOmegaL, 1e-6) << c.current;
    EXPECT_NEAR(p.xhq, (3e-5 - 2e-8 * c.at - ls) * kOmegaL, 1e-6) << c.current;
    EXPECT_NEAR(p.x1s, ls * kOmegaL, 1e-6) << c.current;
    EXPECT_NEAR(p.ie, 200.0 - 0.1 * c.at, 1e-4) << c.current;
    if (c.slopes) {
      EXPECT_NEAR(p.slope_hd, -1e-8 - 1e-9, 1e-13) << c.current;
      EXPECT_NEAR(p.slope_hq, -2e-8 - 1e-9, 1e-13) << c.current;
      EXPECT_NEAR(p.slope_s, 1e-9, 1e-13) << c.current;
    } else {
      EXPECT_EQ(p.slope_hd, 7.0) << c.current;
      EXPECT_EQ(p.slope_s, 7.0) << c.current;
    }
  }
}

TEST(ZgbPoint, TablesHoldAtMost37AnglesAnd101Currents) {
  LoadTables t;
  EXPECT_NO_THROW(t.resize(kLoadTableRows, kMaxLoadCurrents));
  EXPECT_EQ(t.ld.size(), static_cast<std::size_t>(37 * 101));
  EXPECT_EQ(t.betas.size(), 37u);
  EXPECT_EQ(t.currents.size(), 101u);
  EXPECT_THROW(t.table(kLoadQuantities), IllegalArgumentException);
  EXPECT_THROW(t.table(-1), IllegalArgumentException);
  EXPECT_THROW(t.resize(38, 1), IllegalArgumentException);
  EXPECT_THROW(t.resize(1, 102), IllegalArgumentException);
  EXPECT_THROW(t.resize(-1, 1), IllegalArgumentException);
}

TEST(ZgbPoint, EmptyTablesLeaveThePoint) {
  set_load_machine();
  LoadTables t;
  ZgbPoint p;
  p.xhd = 3.0;
  calc_zgb_point(0.3, 10.0, t, p);
  EXPECT_EQ(p.xhd, 3.0);
}

// The power balance: the current it gives makes S = 1.5 U1 I1 with the voltage along U1, and
// the residual along U1 vanishes.
TEST(ZgbPoint, ThePowerBalanceCurrentGivesThePowerWithTheVoltageAlongU1) {
  ZgbPoint p;
  p.xhd = 0.9;
  p.xhq = 1.7;
  p.x1s = 0.2;
  p.ie = 200.0;
  const double r1 = 0.1, beta = rad(20.0), phi = rad(35.0);
  for (double power : {20000.0, 5000.0}) {
    double current = -1.0;
    ASSERT_GE(zgb_power_current(p, r1, beta, phi, power, current), 0.0);
    ASSERT_GT(current, 0.0);
    const double u1 = zgb_k(p, r1, beta, phi) * current + p.ie * p.xhd * std::cos(phi - beta);
    EXPECT_NEAR(1.5 * u1 * current, power, 1e-6 * power);
    double o = 1.0, q = 1.0;
    zgb_residual(p, r1, beta, phi, current, u1, o, q);
    EXPECT_NEAR(o, 0.0, 1e-9 * u1);
  }
}

}  // namespace
}  // namespace zgb_point_test
}  // namespace quelm::calc
