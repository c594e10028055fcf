// The field plots of a model of about 50 000 triangles (a square of 158 x 158 cells, two
// triangles each) whose nodes carry a smooth potential: the flux lines of 20 levels (collected,
// chained and drawn per level) and the colour plot of |B| over all elements with its legend,
// each recorded into a segment. Counter: the elements.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/fieldplot/colour_plot.h"
#include "calc/fieldplot/flux_line_plot.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "io/files/run_scratch.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"

namespace {

using namespace quelm;
using namespace quelm::model;

// Builds one grid model in the global program state and times two plots of it. field_model clears
// the state, fills the model tables and then opens a graphics library with a picture, so each
// benchmark calls it once before its loop and closes the library afterwards. Each timed pass
// creates a segment, draws into it and closes it.
constexpr int kCells = 158;

void field_model() {
  reset_state();
  control().coord_system = kCoordCartesian;
  int se = 0;
  nxt_sekey(se);
  SeFields s;
  s.col = 1;
  s.rlength = 1.0f;
  writ_se(se, s);
  // Node keys by grid position, row after row: 159 x 159 = 25,281 entries. The elements look up
  // their corners here, so nothing depends on which keys nxt_nkey hands out.
  std::vector<int> node((kCells + 1) * (kCells + 1));
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i) {
      const float x = 0.1f * static_cast<float>(i) / kCells, y = 0.1f * static_cast<float>(j) / kCells;
      int k = 0;
      nxt_nkey(k);
      // Across the square 40 x reaches 4 rad and 30 y reaches 3 rad, so the potential takes both
      // signs and its level lines bend.
      writ_nod(k, 0, 0, 0, 0, x, y, std::sin(40.0f * x) * std::cos(30.0f * y), 0.0f);
      node[static_cast<std::size_t>(j * (kCells + 1) + i)] = k;
    }
  auto add = [&](int a, int b, int c) {
    int e = 0;
    nxt_ekey(e);
    writ_ele(e, 1, se, 1.0f, 1.0f, 0.0f, 0.0f);
    const std::vector<std::int32_t> list = {a, b, c};
    writ_ele_nd(e, list);
    // The links go both ways: the element lists its nodes, and the nodes and the superelement list
    // the element.
    for (int n : list) add_el_to_nd(n, e);
    add_el_to_se(se, e);
  };
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      const auto at = [&](int ii, int jj) { return node[static_cast<std::size_t>(jj * (kCells + 1) + ii)]; };
      // Both triangles share the cell's diagonal and run counter-clockwise: cell (0, 0) uses
      // entries 0, 1, 160 and 0, 160, 159 of `node`.
      add(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      add(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  grf::g_init_f(0, "BENCH", io::run_scratch_dir() + "FIELDPLOT");
  grf::grf_state().zoom_window = {-0.01f, 0.11f, -0.01f, 0.11f};
  grf::g_window(-0.01f, 0.11f, -0.01f, 0.11f);
  grf::g_create_picture("FIELD");
  grf::view().graphics_on = 1;
}

void BM_FluxLines20Levels(benchmark::State& state) {
  field_model();
  for (auto _ : state) {
    grf::g_create_segment("LINES");
    int n = 20;
    calc::draw_flux_lines(n);
    grf::g_close_segment();
    // Deleting the segment frees its name for the next pass and stays out of the measured time.
    state.PauseTiming();
    grf::g_delete_segment("LINES");
    state.ResumeTiming();
  }
  state.counters["elements"] = get_numel();
  grf::g_close_library();
}
BENCHMARK(BM_FluxLines20Levels)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ColourPlotFluxDensity(benchmark::State& state) {
  field_model();
  for (auto _ : state) {
    grf::g_create_segment("COLOURS");
    calc::plot_color_all(calc::kRangeAuto, 1);
    grf::g_close_segment();
    state.PauseTiming();
    grf::g_delete_segment("COLOURS");
    state.ResumeTiming();
  }
  state.counters["elements"] = get_numel();
  // Closed here because the next call of field_model opens a library of the same name.
  grf::g_close_library();
}
BENCHMARK(BM_ColourPlotFluxDensity)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
