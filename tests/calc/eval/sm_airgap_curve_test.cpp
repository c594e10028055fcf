// The turbogenerator air-gap curve: the mirror-mode harmonics of a square wave, the full
// period of a cosine, the element flux density of the path values and their flat layout.
#include "calc/eval/sm_airgap_fourier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/eval_plot_store.h"
#include "calc/eval/path_eval_points.h"
#include "calc/eval/path_values.h"
#include "model/mesh/element_geometry.h"
#include "calc/grid_model.h"
#include "model/db/model_db.h"

namespace quelm::calc {
namespace sm_airgap_curve_test {

// Curve 2 of a two-curve array with 2 n entries (curve 1 filled with rubbish).
void curve2(int n, const std::function<float(float)>& f, float t_end, std::vector<float>& x,
            std::vector<float>& y) {
  x.assign(static_cast<std::size_t>(2 * n), 99.0f);
  y = x;
  for (int i = 1; i <= n; ++i) {
    const float t = t_end * static_cast<float>(i - 1) / static_cast<float>(n - 1);
    x[static_cast<std::size_t>(2 * (i - 1) + 1)] = t;
    y[static_cast<std::size_t>(2 * (i - 1) + 1)] = f(t);
  }
}

TEST(SmAirgapFourier, MirrorModeOfASquareWaveHasOddOrdersOnly) {
  std::vector<float> x, y;
  // Height 1 over the half period 0 .. 180, steep flanks at the ends.
  curve2(1801, [](float t) { return t < 0.05f || t > 179.95f ? 0.0f : 1.0f; }, 180.0f, x, y);
  const int orders = 41;
  std::vector<float> a(orders + 1, 7.0f), b(orders + 1, 7.0f);
  float mean = 5.0f, period = 0.0f;
  calc_four_coeff_sm(1801, 2, 0, orders, {0, 1}, x, y, mean, a, b, period);
  EXPECT_FLOAT_EQ(period, 360.0f);
  EXPECT_EQ(mean, 0.0f);
  EXPECT_NEAR(b[0], 4.0 / kPiDouble, 2e-3);
  EXPECT_NEAR(b[2], 4.0 / (3.0 * kPiDouble), 2e-3);
  for (int k = 1; k <= orders + 1; ++k) {
    const auto u = static_cast<std::size_t>(k - 1);
    EXPECT_NEAR(a[u], 0.0, 2e-3) << k;
    if (k % 2 == 0) {
      EXPECT_EQ(a[u], 0.0f) << k;  // cleared, never left from before
      EXPECT_EQ(b[u], 0.0f) << k;
    }
  }
  // A negative start counts as 0; a curve of length 0 has no harmonics.
  calc_four_coeff_sm(1801, 2, -1, orders, {0, 1}, x, y, mean, a, b, period);
  EXPECT_NEAR(b[0], 4.0 / kPiDouble, 2e-3);
  std::vector<float> flat(10, 0.0f);
  calc_four_coeff_sm(5, 1, 0, orders, {0, 0}, flat, flat, mean, a, b, period);
  EXPECT_EQ(b[0], 0.0f);
  EXPECT_EQ(mean, 0.0f);
}

TEST(SmAirgapFourier, OnlyModeOneDropsTheMean) {
  std::vector<float> x, y;
  curve2(181, [](float) { return 0.5f; }, 180.0f, x, y);
  struct Case {
    int mode;
    float mean, period;
  };
  const Case cases[] = {{0, 0.5f, 180.0f}, {1, 0.0f, 360.0f}, {2, 0.5f, 360.0f}};
  for (const Case& c : cases) {
    std::vector<float> a(6), b(6);
    float mean = -1.0f, period = 0.0f;
    calc_four_coeff_sm(181, 2, 0, 5, {0, c.mode}, x, y, mean, a, b, period);
    EXPECT_NEAR(mean, c.mean, 1e-6f) << c.mode;
    EXPECT_FLOAT_EQ(period, c.period) << c.mode;
  }
}

TEST(SmAirgapFourier, FullPeriodOfACosineWithAMean) {
  std::vector<float> x, y;
  curve2(721, [](float t) { return 0.5f + 2.0f * std::cos(3.0f * t * kDegToRadF); }, 360.0f, x, y);
  std::vector<float> a(11), b(11);
  float mean = 0.0f, period = 0.0f;
  calc_four_coeff_sm(721, 2, 0, 10, {0, 0}, x, y, mean, a, b, period);
  EXPECT_NEAR(mean, 0.5 + 2.0 / 721.0, 1e-3);  // the mean of the points, both ends counted
  EXPECT_NEAR(a[2], 2.0, 2e-3);
  EXPECT_NEAR(a[0], 0.0, 2e-3);
  EXPECT_NEAR(b[2], 0.0, 2e-3);
  EXPECT_FLOAT_EQ(period, 360.0f);
}

// On a polar model: code 3 is the radial flux density of each crossed element (the element
// value, not the point's), code 1 on curve 2 is 0 whatever the array held, and the coordinate
// system is polar again after the force densities.
TEST(SmAirgapPathValues, ElementFluxDensityIntoTheFlatLayout) {
  reset_state();
  evals::test::Grid g;
  g.nx = g.ny = 41;
  g.x0 = g.y0 = -1.0;
  evals::test::make_grid(g);
  const float bx = 0.8f;
  evals::test::set_potential([&](double, double y) { return bx * y; });
  control().coord_system = kCoordPolar;
  std::vector<float> xs, ys;
  for (int i = 0; i <= 40; ++i) {
    xs.push_back(static_cast<float>(0.6 * std::cos(0.2 + i / 40.0)));
    ys.push_back(static_cast<float>(0.6 * std::sin(0.2 + i / 40.0)));
  }
  std::vector<std::array<float, 2>> points, local;
  std::vector<std::int32_t> keys;
  int count = 0;
  trace_path_values(xs, ys, static_cast<int>(xs.size()), points, local, keys, count);
  ASSERT_GT(count, 10);
  std::vector<float> values(static_cast<std::size_t>(2 * count + 4), 9.0f);
  int start = -1;
  calc_path_values_sm(keys, local, points, count, start, values, {kQtyB1, kQtyNotDrawn});
  EXPECT_EQ(start, 0);
  for (int i = 1; i <= count; ++i) {
    const auto u = static_cast<std::size_t>(i - 1);
    float cx = 0.0f, cy = 0.0f;
    model::ele_center(keys[u], cx, cy);
    EXPECT_NEAR(values[2 * u], bx * std::cos(std::atan2(cy, cx)), 5e-3) << i;
    EXPECT_EQ(values[2 * u + 1], 0.0f);
  }
  calc_path_values_sm(keys, local, points, count, start, values, {kQtyForceN, kQtyNotDrawn});
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

// The field strength subtracts the remanence of a magnet, not of a superelement whose curve
// word is negative.
TEST(SmAirgapPathValues, NegativeCurveWordCarriesNoRemanence) {
  struct Case {
    int curve_word;
    float remanence_seen;  // T
  };
  const Case cases[] = {{1, 0.5f}, {-1, 0.0f}};
  for (const Case& c : cases) {
    reset_state();
    control().coord_system = kCoordCartesian;
    evals::test::Grid g;
    g.nx = g.ny = 4;
    const evals::test::GridModel gm = evals::test::make_grid(g);
    evals::test::set_potential([](double, double y) { return 0.8 * y; });
    evals::test::set_material(gm.se_keys[0], 1.0f, 0.5f, 0.0f);
    model::db().se_table.mcv_typ[static_cast<std::size_t>(gm.se_keys[0])] =
        static_cast<std::int16_t>(c.curve_word);
    const std::vector<float> xs = {0.1f, 0.9f}, ys = {0.4f, 0.4f};
    std::vector<std::array<float, 2>> points, local;
    std::vector<std::int32_t> keys;
    int count = 0;
    trace_path_values(xs, ys, 2, points, local, keys, count);
    ASSERT_GT(count, 2);
    std::vector<float> values(static_cast<std::size_t>(2 * count), 0.0f);
    int start = 0;
    calc_path_values_sm(keys, local, points, count, start, values, {kQtyH1, kQtyB1});
    for (int i = 1; i <= count; ++i) {
      const auto u = static_cast<std::size_t>(2 * (i - 1));
      EXPECT_NEAR(values[u], 795.7747f * (values[u + 1] - c.remanence_seen), 0.05f)
          << c.curve_word << " " << i;
    }
  }
}

}  // namespace sm_airgap_curve_test
}  // namespace quelm::calc
