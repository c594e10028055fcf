// The evaluation along lines on a model whose potential is written into the node table:
// Ampère's law for the running H dl round a line current, the radial force density on an arc,
// components below 5e-6 of the other, the line that misses the mesh.
#include "calc/eval/eval_plot_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "calc/eval/eval_plot_store.h"
#include "grid_model.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace path_values_test {

constexpr double kMu0 = 4.0e-7 * kPiDouble;

class PathValues : public ::testing::Test {
 protected:
  void SetUp() override { grid(1); }
  void grid(int type) {
    evals::test::Grid g;
    g.type = type;
    g.nx = g.ny = 41;  // no node at the origin
    g.x0 = g.y0 = -1.0;
    g.x1 = g.y1 = 1.0;
    model = evals::test::make_grid(g);
    control().coord_system = kCoordCartesian;
  }
  // A polyline round the origin, closed on its first point.
  static void circle(double r, int n, std::vector<float>& xs, std::vector<float>& ys,
                     double turn = kTwoPiDouble) {
    xs.clear();
    ys.clear();
    for (int i = 0; i <= n; ++i) {
      const double a = turn * i / n;
      xs.push_back(static_cast<float>(r * std::cos(a)));
      ys.push_back(static_cast<float>(r * std::sin(a)));
    }
  }
  // Evaluates the polyline with the codes into a new plot; returns the slot's curve c values.
  std::vector<float> evaluate(std::vector<float>& xs, std::vector<float>& ys, int code1,
                              int code2 = kQtyNotDrawn, std::size_t c = 0) {
    Plot2dSettings& m = eval_plots().settings;
    m.quantity = {code1, code2};
    int new_plot = 1, n = static_cast<int>(xs.size());
    eval_plot_2d(new_plot, n, xs, ys, xmin, xmax, ymin, ymax, ymean);
    const EvalPlotStore& s = eval_plots().store;
    const auto slot = static_cast<std::size_t>(s.current_slot);
    std::vector<float> v;
    for (int i = 1; i <= s.count[slot][c]; ++i)
      v.push_back(s.y[static_cast<std::size_t>(s.slot_start[slot] + i)][c]);
    return v;
  }

  evals::test::GridModel model;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0, ymean = 0;
};

TEST_F(PathValues, RunningHdlRoundALineCurrentIsItsCurrent) {
  const double current = 100.0;
  evals::test::set_potential([&](double x, double y) {
    return -kMu0 * current / kTwoPiDouble * std::log(std::hypot(x, y));
  });
  std::vector<float> xs, ys;
  circle(0.6, 240, xs, ys);
  const std::vector<float> v = evaluate(xs, ys, kQtyHdlIntegral);
  ASSERT_GT(v.size(), 10u);
  EXPECT_NEAR(v.back(), current, 0.01 * current);
  // The abscissa is in metres, shown in millimetres.
  const EvalPlotStore& s = eval_plots().store;
  const auto slot = static_cast<std::size_t>(s.current_slot);
  EXPECT_EQ(s.unit_flag[slot], 0);
  EXPECT_FLOAT_EQ(xmax, 1000.0f * s.x[static_cast<std::size_t>(s.count[slot][0])][0]);
}

// Code 11 is the force density normal to the path (radial flag 1) or the y component (0), code
// 12 the tangential one or the x component; a component below 5e-6 of the other shows 0.
class QuadPathValues : public PathValues {
 protected:
  void SetUp() override { grid(2); }
};

TEST_F(QuadPathValues, ForceDensitiesAcrossAndAlongTheLineAndResiduesShowZero) {
  // Quadrilaterals, the lines through the middle of a row or column of cells (mid): the traced
  // path stays on the line. A uniform field Bx = 0.8 T with a residue By = -1e-7 T.
  const float mid = static_cast<float>(-1.0 + 22.5 * 2.0 / 41.0);
  const double bx = 0.8, p = bx * bx / (2.0 * kMu0);
  evals::test::set_potential([&](double x, double y) { return bx * y + 1e-7 * x; });
  struct Case {
    std::vector<float> xs, ys;
    int radial;
    double fn, ft;
  };
  const Case cases[] = {
      // Along the field: pulled apart across the line, no shear.
      {{-0.9f, 0.9f}, {mid, mid}, 1, -p, 0.0},
      // Across the field: pressed along its normal.
      {{mid, mid}, {-0.9f, 0.9f}, 1, p, 0.0},
      {{-0.9f, 0.9f}, {mid, mid}, 0, -p, 0.0},
  };
  for (Case t : cases) {
    SCOPED_TRACE(t.xs[1] - t.xs[0] + 10 * t.radial);
    control().coord_system = t.radial != 0 ? kCoordPolar : kCoordCartesian;
    const std::vector<float> fn = evaluate(t.xs, t.ys, kQtyForceN, kQtyForceT, 0);
    const std::vector<float> ft = evaluate(t.xs, t.ys, kQtyForceN, kQtyForceT, 1);
    ASSERT_GT(fn.size(), 3u);
    for (float v : fn) EXPECT_NEAR(v, t.fn, 1e-4 * p);
    for (float v : ft) EXPECT_NEAR(v, t.ft, 1e-4 * p);
  }
  control().coord_system = kCoordCartesian;
  std::vector<float> lx = {-0.9f, 0.9f}, ly = {mid, mid};
  const std::vector<float> b1 = evaluate(lx, ly, kQtyB1, kQtyB2, 0);
  const std::vector<float> b2 = evaluate(lx, ly, kQtyB1, kQtyB2, 1);
  ASSERT_FALSE(b2.empty());
  for (float v : b1) EXPECT_NEAR(v, bx, 1e-5);
  for (float v : b2) EXPECT_EQ(v, 0.0f);
}

TEST_F(PathValues, CodeElevenOnAnArcIsTheRadialForceDensity) {
  // A uniform field Bx on an arc round the origin in a polar model: the field makes the angle
  // phi with the radial normal, so the force density across the arc is p cos 2 phi and the one
  // along it p sin 2 phi in magnitude. A traced path that left the arc would turn the normals.
  const double bx = 0.8, p = bx * bx / (2.0 * kMu0), r = 0.6, phi0 = 0.2;
  evals::test::set_potential([&](double, double y) { return bx * y; });
  control().coord_system = kCoordPolar;
  std::vector<float> xs, ys;
  for (int i = 0; i <= 60; ++i) {
    const double a = phi0 + i / 60.0;
    xs.push_back(static_cast<float>(r * std::cos(a)));
    ys.push_back(static_cast<float>(r * std::sin(a)));
  }
  const EvalPlotStore& s = eval_plots().store;
  for (std::size_t c : {0u, 1u}) {
    SCOPED_TRACE(c);
    const std::vector<float> f = evaluate(xs, ys, kQtyForceN, kQtyForceT, c);
    const auto slot = static_cast<std::size_t>(s.current_slot);
    ASSERT_EQ(s.unit_flag[slot], 1);
    ASSERT_GT(f.size(), 10u);
    for (std::size_t i = 0; i < f.size(); ++i) {
      const double phi =
          phi0 + s.x[static_cast<std::size_t>(s.slot_start[slot]) + i + 1][c] * kPiDouble / 180.0;
      SCOPED_TRACE(phi);
      if (c == 0) EXPECT_NEAR(f[i], p * std::cos(2.0 * phi), 0.05 * p);
      else EXPECT_NEAR(std::fabs(f[i]), p * std::fabs(std::sin(2.0 * phi)), 0.05 * p);
    }
  }
  const auto slot = static_cast<std::size_t>(s.current_slot);
  // The arc is swept whole: one radian.
  EXPECT_NEAR(s.x[static_cast<std::size_t>(s.slot_start[slot] + s.count[slot][0])][0],
              180.0 / kPiDouble, 0.5);
}

TEST_F(PathValues, LineOffTheMeshIsReportedAndStoresNothing) {
  std::vector<float> xs = {2.0f, 3.0f}, ys = {2.0f, 2.0f};
  testing::internal::CaptureStderr();
  evaluate(xs, ys, kQtyAbsB);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(" Line not in mesh or only one element found"),
            std::string::npos);
  EXPECT_EQ(eval_plots().store.line_count, 0);
  EXPECT_EQ(eval_plots().store.stored[1], 0);
}

}  // namespace path_values_test
}  // namespace quelm::calc
