// Drawing into the graphics window's canvas without a display: many short lines of one pixel
// and of a 3-pixel pen, filled polygons of a mesh's size, and the largest polygon the device
// draws.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/gd_device.h"
#include "grf/window/gd_window.h"

namespace {

using namespace quelm;

// A fresh window device without a display, started.
void start_device() {
  reset_state();
  grf::gd_install(std::make_unique<grf::GdWindow>(grf::GdWindow::Options{}));
  float aspect = 0;
  grf::gd_init(aspect);
  grf::gd_set_window(0, 1, 0, 1);
}

// Lines of a fan about the middle, `state.range(0)` the line-width code.
void BM_CanvasLines(benchmark::State& state) {
  start_device();
  grf::gd_line_width(static_cast<int>(state.range(0)));
  constexpr int kLines = 10000;
  for (auto _ : state) {
    for (int k = 0; k < kLines; ++k) {
      const double a = kTwoPiDouble * k / kLines;
      grf::gd_move(0.5f, 0.5f);
      grf::gd_draw(static_cast<float>(0.5 + 0.45 * std::cos(a)),
                   static_cast<float>(0.5 + 0.45 * std::sin(a)));
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_CanvasLines)->Arg(0)->Arg(18432)->Unit(benchmark::kMillisecond);

// The triangles of a 100 by 100 grid, filled and outlined, like a mesh plot.
void BM_CanvasMeshTriangles(benchmark::State& state) {
  start_device();
  grf::gd_polygon_attributes(0, 1, 12);
  constexpr int kCells = 100;
  const float h = 1.0f / kCells;
  for (auto _ : state) {
    for (int i = 0; i < kCells; ++i)
      for (int j = 0; j < kCells; ++j) {
        const float x0 = static_cast<float>(i) * h, y0 = static_cast<float>(j) * h;
        const float xa[] = {x0, x0 + h, x0 + h}, ya[] = {y0, y0, y0 + h};
        const float xb[] = {x0, x0 + h, x0}, yb[] = {y0, y0 + h, y0 + h};
        grf::gd_fill_polygon(3, xa, ya);
        grf::gd_fill_polygon(3, xb, yb);
      }
  }
  state.SetItemsProcessed(state.iterations() * 2 * kCells * kCells);
}
BENCHMARK(BM_CanvasMeshTriangles)->Unit(benchmark::kMillisecond);

// A star-shaped polygon of 19999 points over the whole drawing area, filled by the even-odd rule.
void BM_CanvasLargestPolygon(benchmark::State& state) {
  start_device();
  grf::gd_polygon_attributes(1, 1, 30);
  std::vector<float> x(grf::kGdMaxPolygon), y(grf::kGdMaxPolygon);
  for (int k = 0; k < grf::kGdMaxPolygon; ++k) {
    const double a = kTwoPiDouble * k / grf::kGdMaxPolygon;
    const double r = 0.25 + 0.2 * std::sin(40 * a);
    x[static_cast<std::size_t>(k)] = static_cast<float>(0.5 + r * std::cos(a));
    y[static_cast<std::size_t>(k)] = static_cast<float>(0.5 + r * std::sin(a));
  }
  for (auto _ : state) grf::gd_fill_polygon(grf::kGdMaxPolygon, x.data(), y.data());
}
BENCHMARK(BM_CanvasLargestPolygon)->Unit(benchmark::kMillisecond);

}  // namespace
