// The interactive road of the pre-processor menus timed:
//   BM_CoaxMenuReplay   examples/coax_menus.MLO played back by the program in batch (-b) on the
//                       empty polar model, from the main menu through NODCHN, SUPEL (DEFAUT and
//                       ELEORD) and MATER to QUIT; the model is made untimed before each run.
//   BM_DefautSlot36     the work of the mesh menu's DEFAUT on the chains of
//                       bench/models/slot36_sized.qsl (the node distance in micrometres is the
//                       argument): the open-chain check, `mesh_all_se` with linear elements, the
//                       connection test, and the redraw that follows (pictures, chains, mesh).
// Reported: ms (the benchmark time); `redraw_ms`, the processor time of one redraw of the
// model the run leaves (pictures, node chains and mesh, with the picture file open), and for
// DEFAUT `redraw_share`, the redraw's part of the item's time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <lua.hpp>
#include <string>
#include <vector>

#include "app/program_entry.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_open_check.h"
#include "model/db/db_elements.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh/mesh_quality.h"
#include "bench_folder.h"
#include "script_steps.h"

namespace {

using namespace quelm;

const std::string kSource = QUELM_SOURCE_DIR;

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void write_text(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The program run in the current folder with its arguments, as `main` runs it.
int run_program(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int status = wqmain(static_cast<int>(args.size()), argv.data());
  return status;
}

// One redraw of the model in memory with the graphics on, processor seconds.
double redraw_seconds() {
  grf::view().graphics_on = 1;
  const double t0 = bench::cpu_seconds();
  model::redraw_pictures();
  model::draw_ndchn(0);
  model::draw_mesh();
  return bench::cpu_seconds() - t0;
}

constexpr const char* kMakeCoax =
    "exit_on_error = true\n"
    "new_model_force('coax', 'Round conductor in air, built from the menus')\n"
    "global_unit('mm')\n"
    "cosys('polar')\n"
    "save_model('close')\n";

void BM_CoaxMenuReplay(benchmark::State& st) {
  const std::filesystem::path kept = std::filesystem::current_path();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quelm_bench_menus";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  write_text("make.qsl", kMakeCoax);
  write_text("coax_menus.MLO", read_text(kSource + "/examples/coax_menus.MLO"));
  int failed = 0;
  for (auto _ : st) {
    st.PauseTiming();
    reset_state();
    failed += run_program({"quelm", "-b", "make.qsl"}) != 0 ? 1 : 0;
    reset_state();
    st.ResumeTiming();
    failed += run_program({"quelm", "-b", "coax_menus.MLO"}) != 0 ? 1 : 0;
  }
  if (failed != 0) st.SkipWithError("a run failed; see the temporary folder");
  st.counters["elements"] = model::get_numel();
  // The program closes its picture file at its end: a redraw then draws nothing.
  st.counters["window_open"] = grf::view().window_open;
  if (grf::view().window_open != 0) st.counters["redraw_ms"] = 1000.0 * redraw_seconds();
  reset_state();
  std::filesystem::current_path(kept);
}
BENCHMARK(BM_CoaxMenuReplay)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DefautSlot36(benchmark::State& st) {
  const bench::BenchFolder folder("quelm_bench_menus");
  const std::string script = kSource + "/bench/models/slot36_sized.qsl";
  const std::string spacing = std::to_string(static_cast<double>(st.range(0)) / 1000.0);
  double meshing = 0.0, redraw = 0.0;
  int runs = 0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::run_model_script(st, script, spacing);
    if (L == nullptr || !bench::call(st, L, "lay_chains")) break;
    grf::view().graphics_on = 1;
    st.ResumeTiming();
    const double t0 = bench::cpu_seconds();
    std::string message;
    model::check_open_ndchn(1, message);
    int order = 1;
    // The timed meshing of the menu's road and its quality test: the mesh made is what counts.
    (void)model::mesh_all_se(order, 1, 1);
    (void)model::test_mesh_con();
    const double t1 = bench::cpu_seconds();
    model::redraw_pictures();
    model::draw_ndchn(0);
    model::draw_mesh();
    const double t2 = bench::cpu_seconds();
    meshing += t1 - t0;
    redraw += t2 - t1;
    ++runs;
  }
  if (runs > 0) {
    st.counters["window_open"] = grf::view().window_open;
    st.counters["elements"] = model::get_numel();
    st.counters["redraw_ms"] = 1000.0 * redraw / runs;
    st.counters["redraw_share"] = redraw / (meshing + redraw);
  }
  reset_state();
}
BENCHMARK(BM_DefautSlot36)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
