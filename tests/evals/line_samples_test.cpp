// Samples of the air-gap quantities along a line: the abscissa is the position on the line.
#include "calc/eval/line_samples.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/control_state.h"
#include "base/program_state.h"
#include "evals/grid_model.h"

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

}  // namespace line_samples_test
}  // namespace quelm::calc
