// Flux lines of a solved field: round a round conductor in air, inside a circle of zero
// potential, every level is one closed line whose points lie on one circle about the axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "calc/fieldplot/flux_line_plot.h"
#include "field_models.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"

namespace quelm::magstat::solved_flux_lines_test {
namespace {

constexpr double kA = 0.01, kC = 0.04;  // conductor and outer radius (m)

using SolvedFluxLines = grf::test::KernelTest;

TEST_F(SolvedFluxLines, RoundConductorGivesOneCirclePerLevel) {
  test::ring_model(test::ring_radii({{kA, 8}, {kC, 24}}), 96, {{1.0f, 1.0e6f}, {1.0f}},
                   [](double r, double) { return r < kA ? 0 : 1; });
  ASSERT_EQ(test::solve_linear(kCoordCartesian), 0);
  grf::grf_state().zoom_window = {-0.05f, 0.05f, -0.05f, 0.05f};
  grf::g_window(-0.05f, 0.05f, -0.05f, 0.05f);
  grf::view().graphics_on = 1;
  calls.clear();
  int n = 8;
  calc::draw_flux_lines(n);
  // Each level as its pen-down run: the radii of its points.
  std::vector<std::vector<double>> levels;
  for (const std::string& line : calls) {
    const std::vector<float> v = grf::test::logged_numbers(line);
    const bool move = line.rfind("move ", 0) == 0, draw = line.rfind("draw ", 0) == 0;
    if (move) levels.emplace_back();
    if ((move || draw) && !levels.empty()) levels.back().push_back(std::hypot(v.at(0), v.at(1)));
  }
  ASSERT_EQ(levels.size(), 8u);  // one closed chain per level
  for (const std::vector<double>& r : levels) {
    ASSERT_GT(r.size(), 90u);
    const auto [lo, hi] = std::minmax_element(r.begin(), r.end());
    double mean = 0.0;
    for (double x : r) mean += x;
    mean /= static_cast<double>(r.size());
    EXPECT_LT((*hi - *lo) / mean, 0.01) << mean;
    EXPECT_NEAR(r.front(), r.back(), 1e-6);  // closed
  }
}

}  // namespace
}  // namespace quelm::magstat::solved_flux_lines_test
