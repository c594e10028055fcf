// Flux lines of a solved field: round a round conductor in air, inside a circle of zero
// potential, every level is one closed line whose points lie on one circle about the axis; in a
// square between two given potentials (a uniform field) the lines are straight, x = const, at
// equal spacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "calc/fe/element_assembly.h"
#include "calc/fieldplot/flux_line_plot.h"
#include "calc/field_models.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/db/db_nodes.h"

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

TEST_F(SolvedFluxLines, UniformFieldGivesStraightLinesAtEqualSpacing) {
  // The unit square, A = 0 given on x = 0 and A = 0.01 Vs/m on x = 1, top and bottom free: the
  // field is B = (0, -0.01 T) everywhere and A = 0.01 x.
  test::grid_model(test::grid_lines({0.0, 1.0}, 0.1), test::grid_lines({0.0, 1.0}, 0.1), {{1.0f}},
                   [](double, double) { return 0; });
  for (int k = 1;; ++k) {  // the grid's nodes have the keys 1, 2, ...
    model::NodFields f;
    int key = k;
    if (!model::read_nod_raw(2, key, f)) break;
    const bool left = f.x < 1e-6f, right = f.x > 1.0f - 1e-6f;
    f.bc = left || right ? calc::kConstrGiven : calc::kConstrFree;
    f.vp_re = right ? 0.01f : 0.0f;
    model::rewr_nod(key, f);
  }
  ASSERT_EQ(test::solve_linear(kCoordCartesian), 0);
  grf::grf_state().zoom_window = {-0.2f, 1.2f, -0.2f, 1.2f};
  grf::g_window(-0.2f, 1.2f, -0.2f, 1.2f);
  grf::view().graphics_on = 1;
  calls.clear();
  int n = 4;
  calc::draw_flux_lines(n);
  // The levels 0.2 ... 0.8 of the range are the lines x = 0.2 ... 0.8 from bottom to top.
  std::vector<std::vector<std::array<float, 2>>> lines;
  for (const std::string& line : calls) {
    const std::vector<float> v = grf::test::logged_numbers(line);
    const bool move = line.rfind("move ", 0) == 0, draw = line.rfind("draw ", 0) == 0;
    if (move) lines.emplace_back();
    if ((move || draw) && !lines.empty()) lines.back().push_back({v.at(0), v.at(1)});
  }
  ASSERT_EQ(lines.size(), 4u);
  std::vector<float> xs;
  for (const auto& l : lines) {
    ASSERT_GE(l.size(), 2u);
    float ylo = 1.0f, yhi = 0.0f;
    for (const auto& p : l) {
      EXPECT_NEAR(p[0], l.front()[0], 1e-4f);
      ylo = std::min(ylo, p[1]);
      yhi = std::max(yhi, p[1]);
    }
    EXPECT_NEAR(ylo, 0.0f, 1e-5f);
    EXPECT_NEAR(yhi, 1.0f, 1e-5f);
    xs.push_back(l.front()[0]);
  }
  std::sort(xs.begin(), xs.end());
  for (std::size_t k = 0; k < xs.size(); ++k) EXPECT_NEAR(xs[k], 0.2f * static_cast<float>(k + 1), 1e-4f);
}

}  // namespace
}  // namespace quelm::magstat::solved_flux_lines_test
