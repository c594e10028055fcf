// Samples of the air-gap quantities along a line: the abscissa is the position on the line.
#include "calc/eval/line_samples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "calc/eval/eval_plot_store.h"
#include "base/program_state.h"
#include "calc/grid_model.h"

namespace quelm::calc {
namespace line_samples_test {

TEST(LineSamples, TheAbscissaRunsAlongTheLineToItsLength) {
  struct Line {
    float x0, y0, x1, y1;
  };
  // Across the cells, and through their diagonals; the traced points of such lines leave the
  // line where they are moved onto element edges.
  for (const Line l : {Line{0.002f, 0.013f, 0.038f, 0.013f}, Line{0.002f, 0.005f, 0.038f, 0.035f}}) {
    reset_state();
    control().coord_system = kCoordCartesian;
    evals::test::Grid g;
    g.nx = 4;
    g.ny = 4;
    g.x1 = 0.04;
    g.y1 = 0.04;
    evals::test::make_grid(g);
    evals::test::set_potential([](double x, double y) { return 0.3 * x + 0.8 * y; });
    const float xs[] = {l.x0, l.x1}, ys[] = {l.y0, l.y1};
    LineEval out;
    const int n = eval_line_plot(xs, ys, 0, out, 10000);
    ASSERT_GT(n, 6);
    const double length = std::hypot(l.x1 - l.x0, l.y1 - l.y0);
    EXPECT_NEAR(out.x.front(), 0.0, 1e-4);
    EXPECT_NEAR(out.x.back(), length, 1e-4);
    for (int i = 1; i < n; ++i) EXPECT_GE(out.x[i], out.x[i - 1] - 1e-7f) << i;
    EXPECT_EQ(out.x, out.along);
  }
}

// An arc of a polar model in a uniform field Bx: one point per crossed element on equal steps
// in degrees, the radial force density p cos 2 phi, the radial and tangential flux density, the
// radius of the arc; an output array shorter than the resampled curve caps it.
TEST(LineSamples, ArcOfAPolarModelOnEqualSteps) {
  reset_state();
  evals::test::Grid g;
  g.nx = g.ny = 41;
  g.x0 = g.y0 = -1.0;
  evals::test::make_grid(g);
  const double bx = 0.8, mu0 = 4.0e-7 * kPiDouble, p = bx * bx / (2.0 * mu0);
  const double r = 0.6, phi0 = 0.2;
  evals::test::set_potential([&](double, double y) { return bx * y; });
  control().coord_system = kCoordPolar;
  std::vector<float> xs, ys;
  for (int i = 0; i <= 60; ++i) {
    xs.push_back(static_cast<float>(r * std::cos(phi0 + i / 60.0)));
    ys.push_back(static_cast<float>(r * std::sin(phi0 + i / 60.0)));
  }
  LineEval out;
  const int n = eval_line_plot(xs, ys, 1, out, 10000);
  const int elements = eval_plots().store.eval_path.count / 3;
  ASSERT_GT(elements, 20);
  EXPECT_NEAR(n, elements + 1, 2);
  ASSERT_EQ(out.x.size(), static_cast<std::size_t>(n));
  const float h = out.x[1] - out.x[0];
  for (int j = 1; j + 1 < n; ++j) {
    const auto u = static_cast<std::size_t>(j);
    EXPECT_NEAR(out.x[u + 1] - out.x[u], h, 1e-3 * h);
    const double phi = phi0 + out.x[u] * kDegToRad;
    EXPECT_NEAR(out.fn[u], p * std::cos(2.0 * phi), 0.05 * p);
    EXPECT_NEAR(std::fabs(out.ft[u]), p * std::fabs(std::sin(2.0 * phi)), 0.05 * p);
    EXPECT_NEAR(out.bn[u], bx * std::cos(phi), 0.05 * bx);
    EXPECT_NEAR(out.bt[u], -bx * std::sin(phi), 0.05 * bx);
    EXPECT_NEAR(out.radius[u], r, 1e-3);
  }
  EXPECT_NEAR(out.x.back(), 180.0 / kPiDouble, 0.5);
  EXPECT_NEAR(out.along.back(), r, 0.01 * r);
  const int capped = eval_line_plot(xs, ys, 1, out, 10);
  EXPECT_LE(capped, 10);
  EXPECT_EQ(out.fn.size(), static_cast<std::size_t>(capped));
}

// A line through more elements than one plot of the 2-D evaluation holds points (4000, three
// per element) is evaluated to its end: the samples reach its whole length, about one per
// element.
TEST(LineSamples, ALineThroughManyElementsIsSampledToItsEnd) {
  reset_state();
  control().coord_system = kCoordCartesian;
  evals::test::Grid g;
  g.nx = g.ny = 41;
  g.x0 = g.y0 = -1.0;
  evals::test::make_grid(g);
  evals::test::set_potential([](double x, double y) { return 0.3 * x + 0.8 * y; });
  std::vector<float> xs, ys;
  double length = 0.0;
  for (int pass = 0; pass < 30; ++pass) {  // back and forth across the grid
    const float y = -0.95f + 0.065f * static_cast<float>(pass);
    if (pass > 0) length += 0.065;
    xs.push_back(pass % 2 == 0 ? -0.95f : 0.95f);
    ys.push_back(y);
    xs.push_back(pass % 2 == 0 ? 0.95f : -0.95f);
    ys.push_back(y);
    length += 1.9;
  }
  const int traced = trace_eval_path(xs, ys, static_cast<int>(xs.size()));
  ASSERT_GT(traced, kSlotPoints);
  const int elements = traced / 3;
  LineEval out;
  const int n = eval_line_plot(xs, ys, 0, out, 10000);
  // The traced points cut the corners of the zigzag a little.
  EXPECT_NEAR(n, elements + 1, 0.02 * elements);
  EXPECT_NEAR(out.x.back(), length, 0.02 * length);
}

}  // namespace line_samples_test
}  // namespace quelm::calc
