// Evaluations of the curve store for its list and drawing, the remanence of magnet elements,
// diagram limits, conductor losses and thermal expansion.
#include "model/materials/mc_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/materials/loss_data.h"
#include "model/db/model_db.h"
#include "model/materials/mc_spline.h"
#include "model/materials/cond_loss.h"
#include "model/db_test_helpers.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mc_prepare.h"
#include "model/mc_test_helpers.h"

namespace quelm::model {
namespace mc_eval_test {
namespace {

constexpr float kMu0 = 1.2566371e-6f;

void set_points(std::size_t c, std::vector<std::pair<float, float>> bh) {
  McCurveData& d = mc_curve_data();
  d.mc_b[c].fill(0.0f);
  d.mc_h[c].fill(0.0f);
  for (std::size_t i = 0; i < bh.size(); ++i) {
    d.mc_b[c][i] = bh[i].first;
    d.mc_h[c][i] = bh[i].second;
  }
  d.mc_npts[c] = static_cast<int>(bh.size());
}

TEST(CurveList, SoftIronPermeabilityOfAPointAndOfTheSpline) {
  ASSERT_EQ(test::load_curve_file(quelm::test::fixture("curves/M330.MC"), kMcFormBinary), 0);
  float muer = -1.0f, ap = -1.0f;
  mc_list_muer(7, 1, muer, ap);  // 1 T at 170 A/m
  EXPECT_NEAR(muer, 1.0f / (kMu0 * 170.0f), 0.5f);
  EXPECT_NEAR(ap, muer, 0.5f);
  muer = ap = -1.0f;
  mc_list_muer(1, 1, muer, ap);  // the first point never has one
  EXPECT_EQ(muer, -1.0f);
  EXPECT_EQ(ap, -1.0f);
}

TEST(CurveList, MagnetPermeabilityAboveTheRemanence) {
  ASSERT_EQ(test::load_curve_file(quelm::test::fixture("curves/PMFAM.MC"), kMcFormBinary), 0);
  float muer = 0.0f, ap = 0.0f;
  mc_list_muer(5, 1, muer, ap);  // a point on the line B = Br + 1.05 µ0 H
  EXPECT_NEAR(muer, 1.05f, 1e-3);
  float at_zero = 0.0f;
  mc_list_muer(10, 1, at_zero, ap);  // H = 0: the point before serves
  EXPECT_NEAR(at_zero, 1.05f, 1e-3);
}

TEST(CurveNormalisation, FallingCurveIsReversedAndCutAtZeroField) {
  McCurveData& d = mc_curve_data();
  d.mc_ncurv = 1;
  set_points(0, {{1.3f, 100000.0f}, {0.0f, -900000.0f}});
  mc_normalise_curves();
  EXPECT_EQ(d.mc_npts[0], 2);
  EXPECT_FLOAT_EQ(d.mc_b[0][0], 0.0f);
  EXPECT_NEAR(d.mc_b[0][1], 1.17f, 1e-6);
  EXPECT_FLOAT_EQ(d.mc_h[0][1], 0.0f);
  EXPECT_NEAR(d.mc_par[0], 1.17f, 1e-6);
  EXPECT_NEAR(d.mc_br_last, 1.17f, 1e-6);
}

TEST(CurveNormalisation, CurveOfNegativeFieldsGetsItsZeroFieldPoint) {
  McCurveData& d = mc_curve_data();
  d.mc_ncurv = 2;
  set_points(0, {{0.0f, -800000.0f}, {0.6f, -400000.0f}});
  set_points(1, {{0.0f, -900000.0f}, {0.005f, 0.0005f}, {0.5f, 100.0f}});
  mc_normalise_curves();
  EXPECT_EQ(d.mc_npts[0], 3);
  EXPECT_NEAR(d.mc_b[0][2], 1.2f, 1e-6);
  EXPECT_FLOAT_EQ(d.mc_h[0][2], 0.0f);
  // A point within 0.001 A/m of zero ends the curve there; a remanence below 0.01 T is 0.
  EXPECT_EQ(d.mc_npts[1], 2);
  EXPECT_FLOAT_EQ(d.mc_par[1], 0.0f);
  EXPECT_FLOAT_EQ(d.mc_br_last, 0.0f);
}

TEST(CurveEnergy, EnergyDensityBetweenAndBeyondTheTable) {
  ASSERT_EQ(test::load_curve_file(quelm::test::fixture("curves/M330.MC"), kMcFormBinary), 0);
  calc_mc_nu_tab();
  const McCurveData& d = mc_curve_data();
  const float s = d.mc_dtab[0];
  int flag = -1;
  // At a table point the table value; between two the rise over the square-root step.
  EXPECT_NEAR(mc_loss_lookup(1, 1, 3.0f * s, flag), d.mc_wint[0][3], 1e-3f * d.mc_wint[0][3]);
  EXPECT_EQ(flag, 0);
  const float v = 3.5f * s;
  const float expected = d.mc_wint[0][3] + (std::sqrt(v) - std::sqrt(3.0f * s)) *
                                               (d.mc_wint[0][4] - d.mc_wint[0][3]) / std::sqrt(s);
  EXPECT_NEAR(mc_loss_lookup(1, 1, v, flag), expected, 1e-3f * expected);
  EXPECT_EQ(mc_loss_lookup(1, 1, 60.0f * s, flag), d.mc_wint[0][49]);
  EXPECT_EQ(mc_loss_lookup(1, 2, 1.0f, flag), 0.0f);  // curve 2 has no table
  EXPECT_EQ(flag, 1);
}

TEST(CurveEnergy, SquareRootRiseUpToTheLastTableEntry) {
  // A table L(k) = k^2 (k = 1 .. 50) with step 0.5: between entries k and k + 1 the value rises
  // by (sqrt(v) - sqrt((k - 1) s)) (L(k + 1) - L(k)) / sqrt(s); at v = 49 s it is the last
  // entry, L(50) = 2500.
  McCurveData& d = mc_curve_data();
  d.mc_ncurv = 1;
  d.mc_dtab[0] = 0.5f;
  for (int k = 1; k <= kMcPoints; ++k) d.mc_wint[0][static_cast<std::size_t>(k - 1)] = static_cast<float>(k * k);
  const float s = 0.5f;
  struct Case {
    float v;
    double expected;
  };
  const Case cases[] = {
      {0.0f, 1.0},
      {48.5f * s, 2401.0 + (std::sqrt(48.5 * s) - std::sqrt(48.0 * s)) * 99.0 / std::sqrt(s)},
      {49.0f * s, 2500.0},
      {52.0f * s, 2500.0},
  };
  for (const Case& c : cases) {
    int flag = -1;
    EXPECT_NEAR(mc_loss_lookup(1, 1, c.v, flag), c.expected, 1e-3) << "v = " << c.v;
    EXPECT_EQ(flag, 0);
  }
}

TEST(MagnetRemanence, FromTheFluxDensityOfAnElement) {
  RemanenceRule rule;
  float bx = 0.003f, by = 0.004f, rx = 9.0f, ry = 9.0f;
  pm_remanence_from_b(0, 1, rule, bx, by, rx, ry);
  EXPECT_EQ(rx, 0.0f);  // |B| 0.005 T
  EXPECT_EQ(ry, 0.0f);
  // Along B, below the knee: (1 - k nu) |B| with nu = 1 for a curve without spline.
  rule.k = 0.5f;
  rule.bk = 2.0f;
  rule.rmax = 5.0f;
  bx = 0.6f;
  by = 0.8f;
  pm_remanence_from_b(0, 1, rule, bx, by, rx, ry);
  EXPECT_NEAR(rx, 0.3f, 1e-6);
  EXPECT_NEAR(ry, 0.4f, 1e-6);
  // Above the knee: B cut to it, (1 - k/c) bk.
  rule.bk = 0.5f;
  rule.c = 2.0f;
  pm_remanence_from_b(0, 1, rule, bx, by, rx, ry);
  EXPECT_NEAR(std::hypot(bx, by), 0.5f, 1e-6);
  EXPECT_NEAR(std::hypot(rx, ry), 0.375f, 1e-6);
  // A negative knee induction is the magnitude itself.
  rule.bk = -1.1f;
  bx = 0.0f;
  by = 2.0f;
  pm_remanence_from_b(0, 1, rule, bx, by, rx, ry);
  EXPECT_NEAR(ry, 1.1f, 1e-6);
  // Fixed direction at 90 degrees: by the component of B along it.
  rule = RemanenceRule{};
  rule.mode = 1;
  rule.angle_deg = 90.0f;
  rule.k = 0.5f;
  rule.bk = 2.0f;
  rule.rmax = 5.0f;
  bx = 0.6f;
  by = 0.8f;
  pm_remanence_from_b(0, 1, rule, bx, by, rx, ry);
  EXPECT_NEAR(rx, 0.0f, 1e-6);
  EXPECT_NEAR(ry, 0.4f, 1e-6);
  EXPECT_EQ(control().coord_system, kCoordPolar);  // restored
}

TEST(DiagramLimits, NiceSteps) {
  struct Case {
    float value, p, expected;
    int divisions;
  };
  const Case cases[] = {{0.33f, 1.0f, 0.4f, 8},    {0.95f, 1.0f, 1.0f, 10},
                        {-0.33f, 1.0f, -0.4f, 8},  {0.14f, 1.0f, 0.15f, 6},
                        {21.0f, 100.0f, 22.5f, 9}, {0.55f, 1.0f, 0.6f, 6}};
  for (const Case& c : cases) {
    float v = c.value;
    int n = 0;
    plot_nice_step(v, c.p, n);
    EXPECT_NEAR(v, c.expected, 1e-5f) << c.value;
    EXPECT_EQ(n, c.divisions) << c.value;
  }
}

TEST(DiagramLimits, AxisLimits) {
  float p = 0.95f, q = 0.0f;
  int n = 0;
  plot_axis_limits(p, q, 1.0f, n);
  EXPECT_FLOAT_EQ(p, 1.0f);
  EXPECT_FLOAT_EQ(q, 0.0f);
  EXPECT_EQ(n, 10);
  // An end of the same sign is rounded too and takes its steps off the count.
  p = 0.95f;
  q = 0.005f;
  plot_axis_limits(p, q, 1.0f, n);
  EXPECT_NEAR(q, 0.015f, 1e-7);
  EXPECT_EQ(n, 4);
  // An end of the other sign: whole steps of the rounded end, as a magnitude.
  p = 0.95f;
  q = -0.33f;
  plot_axis_limits(p, q, 1.0f, n);
  EXPECT_FLOAT_EQ(p, 1.0f);
  EXPECT_NEAR(q, 0.4f, 1e-6);
  EXPECT_EQ(n, 14);
  // The larger end negative.
  p = 0.2f;
  q = -0.9f;
  plot_axis_limits(p, q, 1.0f, n);
  EXPECT_NEAR(q, -1.0f, 1e-6);
  EXPECT_NEAR(p, 0.3f, 1e-6);  // two whole steps of 0.1 and one more
  EXPECT_EQ(n, 13);
  // Both near zero: nothing changes.
  p = 1e-12f;
  q = -1e-12f;
  n = 7;
  plot_axis_limits(p, q, 1.0f, n);
  EXPECT_EQ(p, 1e-12f);
  EXPECT_EQ(n, 7);
}

// ---- Conductor losses -------------------------------------------------------------------------

struct Conductor {
  std::vector<std::int32_t> elements;
};

// Two triangles of 0.5 cm² at radius about 0.1 m, current density J, and a further iron element.
Conductor conductor(float j, float nu = 1.0f, float conductivity = 0.0f) {
  Conductor c;
  const int se = test::add_se();
  int s = se;
  SeFields f;
  read_se(2, s, f);
  f.curd_re = j;
  f.conduc = conductivity;
  rewr_se(se, f);
  const int a = test::add_node(0.1f, 0.0f), b = test::add_node(0.11f, 0.0f);
  const int cc = test::add_node(0.11f, 0.01f), d = test::add_node(0.1f, 0.01f);
  c.elements.push_back(test::add_element(1, se, {a, b, cc}, nu));
  c.elements.push_back(test::add_element(1, se, {a, cc, d}, nu));
  return c;
}

void copper_set(float temperature) {
  model::CuLossParams& cu = *state().model.cu_loss;
  cu.contemp[1] = temperature;
  cu.cuconduct[1] = 5.6e7f;
  cu.culength[1] = 100.0f;
  cu.cufilfact[1] = 0.5f;
  cu.culength[3] = 1.0f;
  cu.conductor_value = 8.93f;
}

TEST(ConductorLoss, LossAreaMassAndCurrentOfACoil) {
  control().coord_system = kCoordCartesian;
  copper_set(20.0f);
  const Conductor c = conductor(1e6f);
  float loss, area, mass, moment, current;
  cond_loss_temp(c.elements, loss, area, mass, moment, 1, current);
  const float q = 1e12f * 100.0f / (100.0f * 0.5f * 5.6e7f);
  EXPECT_NEAR(area, 1e-4f, 1e-9f);
  EXPECT_NEAR(current, 100.0f, 1e-3f);
  EXPECT_NEAR(loss, 1e-4f * q * 0.001f, 1e-6f);
  EXPECT_NEAR(mass, 1e-4f * 100.0f * 0.5f * 8.93f / 100.0f, 1e-8f);
  EXPECT_GT(moment, 0.0f);
  EXPECT_NEAR(model::db().ele_table.loss_density[static_cast<std::size_t>(c.elements[0])], q,
              1e-2f * q);
}

TEST(ConductorLoss, ConductivityIsTakenToTheTemperature) {
  control().coord_system = kCoordCartesian;
  copper_set(20.0f);
  const Conductor c = conductor(1e6f);
  float loss20, loss95, area, mass, moment, current;
  cond_loss_temp(c.elements, loss20, area, mass, moment, 1, current);
  copper_set(95.0f);
  cond_loss_temp(c.elements, loss95, area, mass, moment, 1, current);
  EXPECT_NEAR(loss95 / loss20, 1.29025f, 1e-4f);
}

TEST(ConductorLoss, IronSolidConductorsAndSingleElementsCountNothing) {
  control().coord_system = kCoordCartesian;
  copper_set(20.0f);
  float loss, area, mass, moment, current;
  cond_loss_temp(conductor(1e6f, 0.5f).elements, loss, area, mass, moment, 1, current);
  EXPECT_EQ(area, 0.0f);
  cond_loss_temp(conductor(1e6f, 1.0f, 5e7f).elements, loss, area, mass, moment, 1, current);
  EXPECT_EQ(area, 0.0f);
  const std::vector<std::int32_t> one{conductor(1e6f).elements[0]};
  cond_loss_temp(one, loss, area, mass, moment, 1, current);
  EXPECT_EQ(loss, 0.0f);
  EXPECT_EQ(current, 0.0f);
}

TEST(ThermalExpansion, AboutTheCentroid) {
  const std::vector<float> x{0.0f, 2.0f, 4.0f}, y{1.0f, 1.0f, 4.0f};
  std::vector<float> dx(3), dy(3);
  thermal_expansion_disp(x, y, 1e-5f, 20.0f, dx, dy);
  EXPECT_EQ(dx, std::vector<float>(3, 0.0f));
  thermal_expansion_disp(x, y, 1e-5f, 120.0f, dx, dy);
  EXPECT_NEAR(dx[0], -2.0f * 1e-3f, 1e-9f);
  EXPECT_NEAR(dy[2], 2.0f * 1e-3f, 1e-9f);
}

}  // namespace
}  // namespace mc_eval_test
}  // namespace quelm::model
