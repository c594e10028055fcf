// The graphics kernel on the outline picture of a 50 000-element mesh (a grid of 125 x 200
// squares, each cut into two triangles, every triangle drawn as a move and three lines):
// recording it into a segment, replaying the picture, saving and loading it as a metafile, and
// rendering it to a PostScript, HPGL and SVG plot file (the file's size as a counter).
// The screen device is switched off, so the times are the kernel's and its files'.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_metafile.h"
#include "grf/grf_primitives.h"
#include "grf/grf_render.h"
#include "io/files/run_scratch.h"

namespace {

using namespace quelm;
using namespace quelm::grf;

constexpr int kColumns = 125, kRows = 200;  // 2 x 125 x 200 = 50 000 triangles
constexpr float kStep = 0.001f;

void draw_triangle(float x0, float y0, float x1, float y1, float x2, float y2) {
  g_move(x0, y0);
  g_draw(x1, y1);
  g_draw(x2, y2);
  g_draw(x0, y0);
}

void draw_mesh_outline() {
  for (int j = 0; j < kRows; ++j) {
    for (int i = 0; i < kColumns; ++i) {
      const float x = kStep * static_cast<float>(i), y = kStep * static_cast<float>(j);
      draw_triangle(x, y, x + kStep, y, x + kStep, y + kStep);
      draw_triangle(x, y, x + kStep, y + kStep, x, y + kStep);
    }
  }
}

// A started library with the picture "MESH" current.
void start_library() {
  reset_state();
  g_init_f(0, "BENCH", io::run_scratch_dir() + "BENCH");
  g_create_picture("MESH");
  g_window(-0.01f, kStep * kColumns + 0.01f, -0.01f, kStep * kRows + 0.01f);
}

void record_outline() {
  g_create_segment("OUTLINE");
  draw_mesh_outline();
  g_close_segment();
}

std::string metafile_name() { return io::run_scratch_dir() + "mesh.met"; }

void BM_RecordMeshOutline(benchmark::State& state) {
  start_library();
  for (auto _ : state) {
    record_outline();
    state.PauseTiming();
    g_delete_segment("OUTLINE");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 2 * kColumns * kRows);
  g_close_library();
}
BENCHMARK(BM_RecordMeshOutline)->Unit(benchmark::kMillisecond);

void BM_ReplayMeshOutline(benchmark::State& state) {
  start_library();
  record_outline();
  for (auto _ : state) g_draw_picture(1);
  state.SetItemsProcessed(state.iterations() * 2 * kColumns * kRows);
  g_close_library();
}
BENCHMARK(BM_ReplayMeshOutline)->Unit(benchmark::kMillisecond);

void BM_SaveMeshMetafile(benchmark::State& state) {
  start_library();
  record_outline();
  for (auto _ : state) g_save_metafile(metafile_name(), "ALL");
  state.SetItemsProcessed(state.iterations() * 2 * kColumns * kRows);
  g_close_library();
}
BENCHMARK(BM_SaveMeshMetafile)->Unit(benchmark::kMillisecond);

void BM_LoadMeshMetafile(benchmark::State& state) {
  start_library();
  record_outline();
  g_save_metafile(metafile_name(), "ALL");
  for (auto _ : state) g_get_metafile(metafile_name());
  state.SetItemsProcessed(state.iterations() * 2 * kColumns * kRows);
  g_close_library();
}
BENCHMARK(BM_LoadMeshMetafile)->Unit(benchmark::kMillisecond);

// The picture rendered to a plot file of the device, 15 by 15 cm.
void BM_RenderMeshPlot(benchmark::State& state, const std::string& device) {
  start_library();
  record_outline();
  const std::string file = io::run_scratch_dir() + "mesh.plot";
  const std::vector<std::string> pictures{"MESH"};
  for (auto _ : state) g_render_pictures(pictures, device, "NONE", 1, file, 15.0f, 15.0f);
  state.SetItemsProcessed(state.iterations() * 2 * kColumns * kRows);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  g_close_library();
}
BENCHMARK_CAPTURE(BM_RenderMeshPlot, postscript, std::string("PS_GS"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderMeshPlot, hpgl, std::string("HPGL"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderMeshPlot, svg, std::string("SVG"))->Unit(benchmark::kMillisecond);

}  // namespace
