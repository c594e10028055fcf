// Analytic magnet curves from catalogue values: the clamps of the inputs, the points on the
// stated functions, the demagnetisation families with their count, spacing and temperature.
#include "model/materials/mc_magnet_curves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_curve_data.h"

namespace quelm::model {
namespace mc_magnet_curves_test {
namespace {

constexpr double kMu0kA = 4e-4 * 3.14159265358979323846;  // T per kA/m
constexpr double kPi = 3.14159265358979323846;

const McCurveData& store() { return mc_curve_data(); }
float b_at(int k, int i) { return store().mc_b[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(i - 1)]; }
float h_at(int k, int i) { return store().mc_h[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(i - 1)]; }
int points(int k) { return store().mc_npts[static_cast<std::size_t>(k - 1)]; }

// Every point of curve 1 lies on b(H in kA/m); the curve starts at (0, 0), rises, and ends at
// the first point at or above 2 Br.
template <class F>
void expect_rising_curve_on(F b, double br) {
  ASSERT_GE(points(1), 2);
  EXPECT_EQ(b_at(1, 1), 0.0f);
  EXPECT_EQ(h_at(1, 1), 0.0f);
  for (int i = 2; i <= points(1); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(b_at(1, i), b(h_at(1, i) / 1000.0), 1e-5);
    EXPECT_GT(b_at(1, i), b_at(1, i - 1));
  }
  EXPECT_LE(points(1), 49);
  if (points(1) < 49) {
    EXPECT_GE(b_at(1, points(1)), 2.0 * br - 1e-5);
  }
  EXPECT_LT(b_at(1, points(1) - 1), 2.0 * br);
}

TEST(MagnetCurves, WithoutRemanenceTheCurveIsTheOrigin) {
  calc_magcrv({0.0f, 1.05f, 50.0f, 0, 0, 0, 0, 1});
  EXPECT_EQ(store().mc_ncurv, 1);
  EXPECT_EQ(points(1), 1);
  EXPECT_EQ(b_at(1, 1), 0.0f);
  EXPECT_EQ(h_at(1, 1), 0.0f);
  EXPECT_EQ(store().mc_par[0], 0.0f);
}

TEST(MagnetCurves, ArctanCurveTakesThePermeabilityIntoItsRange) {
  struct Case {
    float muer, used;
  };
  for (const Case& c : {Case{3.0f, 1.5f}, Case{0.5f, 1.0f}, Case{-1.2f, 1.2f}}) {
    SCOPED_TRACE(c.muer);
    const double br = 1.1, k = 60.0;
    calc_magcrv({static_cast<float>(br), c.muer, static_cast<float>(k), 0, 0, 0, 0, 1.0f});
    expect_rising_curve_on(
        [&](double h) { return br * std::atan(h / k) * 2.0 / kPi + kMu0kA * c.used * h; }, br);
  }
}

TEST(MagnetCurves, ExponentialCurveTakesSmallTimeConstantsAsOne) {
  const double br = 1.0;
  // T1 below 0.1 is used as 1; T2 = 40 kA/m stays; the function value 2 picks the exponentials.
  calc_magcrv({static_cast<float>(br), 1.1f, 50.0f, 0.7f, 0.3f, 0.05f, 40.0f, 2.0f});
  expect_rising_curve_on(
      [&](double h) {
        return br * (0.7 * (1.0 - std::exp(-h / 1.0)) + 0.3 * (1.0 - std::exp(-h / 40.0))) +
               kMu0kA * 1.1 * h;
      },
      br);
}

struct Family {
  double br_t, hc_t, k, s, muer;
};

// The family's values as the catalogue data give them.
Family family_of(const DemcrvValues& v) {
  Family f;
  const double dt = v[6] - 20.0;
  f.br_t = std::fabs(v[0]) * (1.0 + v[4] * dt / 100.0);
  f.hc_t = std::fabs(v[3]) * (1.0 + v[5] * dt / 100.0);
  f.k = std::fabs(v[2]) < 0.1 ? 5.0 : std::fabs(v[2]);
  f.muer = std::clamp(std::fabs(static_cast<double>(v[1])), 1.0, 1.5);
  f.s = f.br_t / (std::atan(f.hc_t / f.k) * 2.0 / kPi);
  return f;
}

// Every curve on its B_k(H), on one grid of at most 43 negative field strengths from
// -1.5 Hc(T) upward, with the remanence Br(T) - (k - 1) d as its parameter.
void expect_family(const Family& f, int n, double spacing) {
  ASSERT_EQ(store().mc_ncurv, n);
  EXPECT_FLOAT_EQ(store().mc_param2, static_cast<float>(1000.0 * f.hc_t));
  const int grid = points(1);
  ASSERT_GE(grid, 2);
  EXPECT_LE(grid, 43);
  EXPECT_FLOAT_EQ(h_at(1, 1), static_cast<float>(-1500.0 * f.hc_t));
  for (int k = 1; k <= n; ++k) {
    SCOPED_TRACE(k);
    const double br_k = f.br_t - (k - 1) * spacing;
    const double k_k = f.k / std::sqrt(static_cast<double>(k));
    EXPECT_NEAR(store().mc_par[static_cast<std::size_t>(k - 1)], br_k, 1e-5);
    ASSERT_EQ(points(k), grid);
    for (int i = 1; i <= grid; ++i) {
      const double h = h_at(k, i) / 1000.0;
      EXPECT_EQ(h_at(k, i), h_at(1, i));
      EXPECT_LT(h, 0.0);
      if (i > 1) {
        EXPECT_GT(h_at(k, i), h_at(k, i - 1));
      }
      const double b = ((f.s + br_k) / kPi) * std::atan((h + f.hc_t) / k_k) +
                       kMu0kA * f.muer * h - (f.s - br_k) / 2.0;
      EXPECT_NEAR(b_at(k, i), b, 2e-5) << i;
    }
  }
}

TEST(MagnetCurves, DemagnetisationCurveIsOneCurveWhateverTheCount) {
  const DemcrvValues v{1.2f, 1.05f, 300.0f, 900.0f, -0.1f, -0.5f, 20.0f};
  DemcrvCounts counts{0.0f, 0.0f, 7.0f};
  calc_demcrv(v, counts);
  EXPECT_EQ(counts[2], 0.0f);
  expect_family(family_of(v), 1, 0.0);
}

TEST(MagnetCurves, FamilyCountAndSpacing) {
  const DemcrvValues v{1.2f, 1.05f, 300.0f, 900.0f, 0.0f, 0.0f, 20.0f};
  const Family f = family_of(v);
  struct Case {
    float count;
    int curves;
    double spacing;
  };
  const Case cases[] = {
      {1.0f, 2, 2.0 * f.s}, {4.0f, 4, 2.0 * f.s / 3.0}, {15.0f, 10, 2.0 * f.s / 9.0},
      {0.0f, 1, 0.0},       {-3.0f, 1, 0.0},            {2.6f, 3, f.s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    calc_demcrv_br(v, {0.0f, 0.0f, c.count});
    expect_family(f, c.curves, c.spacing);
  }
  // Ten curves from Br(T) down to Br(T) - 2S.
  calc_demcrv_br(v, {0.0f, 0.0f, 15.0f});
  EXPECT_NEAR(store().mc_par[9], f.br_t - 2.0 * f.s, 1e-5);
}

TEST(MagnetCurves, TemperatureLowersTheRemanenceAndIsKeptInTheMagnetData) {
  struct Case {
    float temperature, coefficient;
    double factor;
  };
  for (const Case& c : {Case{120.0f, -0.1f, 0.9}, Case{20.0f, -0.4f, 1.0}}) {
    SCOPED_TRACE(c.temperature);
    const DemcrvValues v{1.2f, 1.05f, 0.05f, 900.0f, c.coefficient, -0.3f, c.temperature};
    calc_demcrv_br(v, {0, 0, 1});
    EXPECT_NEAR(store().mc_par[0], 1.2 * c.factor, 1e-6);
    expect_family(family_of(v), 2, 2.0 * family_of(v).s);  // K 0.05 is taken as 5
    EXPECT_EQ(state().model.magnet->temcoefbr, c.coefficient);
    EXPECT_EQ(state().model.magnet->temcoefhc, -0.3f);
    EXPECT_EQ(control().ctrl_word_block.real(kWordMagnTemp), c.temperature);
  }
}

TEST(MagnetCurves, WithoutCoerciveForceTheStoreStaysAsItWas) {
  calc_magcrv({1.0f, 1.05f, 50.0f, 0, 0, 0, 0, 1});
  const McCurveData before = store();
  calc_demcrv_br({1.2f, 1.05f, 300.0f, 0.0f, 0.0f, 0.0f, 20.0f}, {0, 0, 5});
  EXPECT_EQ(store().mc_npts, before.mc_npts);
  EXPECT_EQ(store().mc_b, before.mc_b);
  EXPECT_EQ(store().mc_ncurv, before.mc_ncurv);
}

}  // namespace
}  // namespace mc_magnet_curves_test
}  // namespace quelm::model
