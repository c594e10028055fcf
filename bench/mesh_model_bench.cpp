// The whole-model meshing from node chains: a stator-like ring of 36 closed slots around a bore,
// laid as node chains (about 1,000 chains) and meshed region by region from the seed chains.
// Reports the time, the superelement count and the element count.
//
// BM_MeshMachineCrossSection: the script's create_mesh on the cross-section of a surface-magnet
// machine (bench/models/c_spm_mesh.qsl: rotor, magnets, air gap, twelve slots with openings) at
// 35,034 nodes and 69,806 elements, the size of the largest mesh of the comparison runs. One
// iteration lays the node chains (not timed) and meshes them; `mesh_cpu` is the processor time
// of the meshing in seconds (steadier than the wall time on a shared machine).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_commands.h"
#include "model/db/db_nodes.h"
#include "qsl/runtime/qsl_run.h"
#include "bench_folder.h"
#include "script_steps.h"
#include "slotted_ring.h"

namespace {

using namespace quelm;
using namespace quelm::model;

void BM_MeshAllSlottedRing(benchmark::State& state) {
  int superelements = 0, elements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    reset_state();
    bench::slotted_ring();
    state.ResumeTiming();
    int order = 1;
    const int status = mesh_all_se(order, 0, 1);
    state.PauseTiming();
    if (status != 0) {
      state.SkipWithError("meshing failed");
      break;
    }
    superelements = get_numse();
    elements = get_numel();
    state.ResumeTiming();
  }
  state.counters["superelements"] = superelements;
  state.counters["elements"] = elements;
}
BENCHMARK(BM_MeshAllSlottedRing)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MeshMachineCrossSection(benchmark::State& state) {
  const bench::BenchFolder folder("quelm_bench_mesh_model");
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/c_spm_mesh.qsl";
  int nodes = 0, elements = 0;
  double mesh_cpu = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    lua_State* L = bench::run_model_script(state, script, "0.45");
    if (L == nullptr || !bench::call(state, L, "lay_chains")) break;
    state.ResumeTiming();
    const double cpu = bench::cpu_seconds();
    if (!bench::call(state, L, "mesh")) break;
    mesh_cpu = bench::cpu_seconds() - cpu;
    state.PauseTiming();
    nodes = get_numnd();
    elements = get_numel();
    qsl::qsl_log_close();
    state.ResumeTiming();
  }
  state.counters["nodes"] = nodes;
  state.counters["elements"] = elements;
  state.counters["mesh_cpu"] = mesh_cpu;
  reset_state();
}
BENCHMARK(BM_MeshMachineCrossSection)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
