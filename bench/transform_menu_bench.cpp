// The model work of two pre-processor menu items on the 36-slot, 6-pole machine of
// bench/models/slot36_sized.qsl (meshed; the node distance in micrometres is the argument,
// 2000 gives about 7k nodes): Displace Rotor of the transformation menu, the rotor side inside
// the move path found, shifted by 0.1 mm and tested for crossing node chains (the shift is
// taken back untimed after each step), and the boundary loop that External B-C of the
// boundary-condition menu walks from a picked node on the outer border. Reported: ms per step
// (the benchmark time), the nodes moved and the loop length.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <lua.hpp>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/multi/rotor_turn.h"
#include "calc/multi/move_paths.h"
#include "model/runs/multi_ctrl.h"
#include "model/chains/ndchn_cross_check.h"
#include "model/db/db_nodes.h"
#include "model/db/point_search.h"
#include "model/regions/boundary_conditions.h"
#include "model/transform/region_deform.h"
#include "bench_folder.h"
#include "script_steps.h"

namespace {

using namespace quelm;

// The meshed machine in a temporary folder; false (error set) when a step failed.
bool meshed_machine(benchmark::State& st) {
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/slot36_sized.qsl";
  const std::string spacing = std::to_string(static_cast<double>(st.range(0)) / 1000.0);
  lua_State* L = bench::run_model_script(st, script, spacing);
  return L != nullptr && bench::call(st, L, "lay_chains") && bench::call(st, L, "mesh") &&
         bench::call(st, L, "materials");
}

void BM_DisplaceRotor(benchmark::State& st) {
  const bench::BenchFolder folder("quelm_bench_transf");
  if (!meshed_machine(st)) return;
  calc::PathSpec spec;
  spec.kind = 2;
  spec.radius = 0.04425f;  // the middle of the inner gap ring
  spec.start_angle = 0.0f;
  spec.end_angle = 6.2831853f;
  calc::new_move_path(spec);
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  std::vector<std::int32_t> elements, nodes;
  int crossing = 0;
  for (auto _ : st) {
    model::deform_region_nodes(mc.n_path1, mc.path1_x, mc.path1_y, elements, nodes);
    model::translate_nodes(0.0001f, 0.0f, nodes);
    crossing += model::check_ndchn_crossing() == 1 ? 0 : 1;
    st.PauseTiming();
    model::translate_nodes(-0.0001f, 0.0f, nodes);
    st.ResumeTiming();
  }
  if (crossing != 0) st.SkipWithError("the shift of 0.1 mm made node chains cross");
  st.counters["nodes_moved"] = static_cast<double>(nodes.size());
  st.counters["nodes"] = model::get_numnd();
  reset_state();
}
BENCHMARK(BM_DisplaceRotor)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_BoundaryLoop(benchmark::State& st) {
  const bench::BenchFolder folder("quelm_bench_transf");
  if (!meshed_machine(st)) return;
  float x = 0.075f, y = 0.0f;
  int node = 0, status = 1;
  model::find_ndchn_of_nod(x, y, node, status);
  std::vector<std::int32_t> loop;
  for (auto _ : st) {
    status = model::boundary_node_list(node, loop);
    benchmark::DoNotOptimize(loop.data());
  }
  if (status != 0) st.SkipWithError("no closed boundary loop through the outer border");
  st.counters["loop_nodes"] = static_cast<double>(loop.size());
  reset_state();
}
BENCHMARK(BM_BoundaryLoop)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
