// The model picture of the meshed 36-slot ring (polar co-system, arcs along the bore and the
// outer circle): every superelement filled in its colour (draw_model), the outline of every
// element (draw_mesh), each recorded into a segment, and both rendered to an SVG file (the
// file's size as a counter). The screen device is switched off, so the times are those of the
// drawing, the kernel and its files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_render.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "io/files/run_scratch.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/draw/model_drawing.h"
#include "model/draw/se_drawing.h"
#include "model/mesh/mesh_commands.h"
#include "slotted_ring.h"

namespace {

using namespace quelm;
using namespace quelm::model;

// The meshed ring with a picture "RING" of its extent and graphics on; false when the meshing
// failed.
bool start_ring_picture() {
  reset_state();
  bench::slotted_ring();
  int order = 1;
  if (mesh_all_se(order, 0, 1) != 0) return false;
  // Colours 1..6 in turn, so that neighbouring regions differ.
  int se = 0;
  for (int i = 0; i < get_numse(); ++i) {
    SeFields f;
    read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
    f.col = 1 + i % 6;
    rewr_se(se, f);
  }
  grf::g_init_f(0, "BENCH", io::run_scratch_dir() + "DRAWING");
  grf::grf_state().zoom_window = {-0.085f, 0.085f, -0.085f, 0.085f};
  grf::g_window(-0.085f, 0.085f, -0.085f, 0.085f);
  grf::g_create_picture("RING");
  grf::view().graphics_on = 1;
  return true;
}

template <class Draw>
void record(const char* segment, Draw draw) {
  grf::g_create_segment(segment);
  draw();
  grf::g_close_segment();
}

// Times the recording of one drawing into a segment of the ring picture.
template <class Draw>
void time_drawing(benchmark::State& state, const char* segment, Draw draw) {
  if (!start_ring_picture()) {
    state.SkipWithError("meshing failed");
    return;
  }
  for (auto _ : state) {
    record(segment, draw);
    state.PauseTiming();
    grf::g_delete_segment(segment);
    state.ResumeTiming();
  }
  state.counters["superelements"] = get_numse();
  state.counters["elements"] = get_numel();
  grf::g_close_library();
}

// A recording takes a fraction of a millisecond, the untimed deletion of its segment several
// times as long: a fixed count of recordings keeps the run short.
void BM_DrawModelRing(benchmark::State& state) { time_drawing(state, "MODEL", [] { draw_model(); }); }
BENCHMARK(BM_DrawModelRing)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_DrawMeshRing(benchmark::State& state) { time_drawing(state, "MESH", [] { draw_mesh(); }); }
BENCHMARK(BM_DrawMeshRing)->Unit(benchmark::kMillisecond);

void BM_RenderRingSvg(benchmark::State& state) {
  if (!start_ring_picture()) {
    state.SkipWithError("meshing failed");
    return;
  }
  record("MODEL", [] { draw_model(); });
  record("MESH", [] { draw_mesh(); });
  const std::string file = io::run_scratch_dir() + "ring.svg";
  for (auto _ : state) {
    grf::g_render_pictures(std::vector<std::string>{"RING"}, "SVG", "NONE", 1, file, 20.0f, 20.0f);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  grf::g_close_library();
}
BENCHMARK(BM_RenderRingSvg)->Unit(benchmark::kMillisecond);

}  // namespace
