// Meshing and point search on machines at two mesh sizes: the C-core electromagnet and a
// 12-slot surface-magnet machine (bench/models/*_sized.qsl), each at about 5,000 and about
// 30,000 nodes, and the four-pole machine whose air gap is one free-meshed ring
// (bench/models/spm4_12_gap.qsl) at about 5,300 and 33,000 nodes. One iteration runs the model's script step by step and reports, in seconds of
// wall time:
//   lay     laying the node chains
//   mesh    create_mesh (every region, its improvement passes included)
//   solve   materials, conditions and one nonlinear solution
//   eval    the script's flux-density evaluations (a point search each)
//   total   the four together (the wall time of the script)
// with `mesh_cpu` and `total_cpu` the processor time of the same steps (steadier than the wall
// time on a shared machine), and for 2,000 points spread over the model (a fixed sequence) the
// mean processor time of one search, in microseconds: `ele_us` the element at the point,
// `node_us` the nearest node.
// The growth of `mesh` from the small to the large size of a machine is the figure to watch:
// a mesher that grows like n log n takes at most about 7.5 times as long for 6.6 times the
// nodes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <lua.hpp>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/point_search.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "bench_folder.h"
#include "script_steps.h"

namespace {

using namespace quelm;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

using bench::call;
using bench::cpu_seconds;

// The script's search box {x0, y0, x1, y1} in mm, converted to metres.
std::vector<double> search_box(lua_State* L) {
  std::vector<double> box;
  lua_getglobal(L, "search_box");
  for (int i = 1; i <= 4; ++i) {
    lua_rawgeti(L, -1, i);
    box.push_back(lua_tonumber(L, -1) * 1e-3);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return box;
}

// Mean microseconds of one element search and one node search over a fixed point sequence.
void time_searches(const std::vector<double>& box, double& ele_us, double& node_us) {
  constexpr int kPoints = 2000;
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
  };
  std::vector<float> xs, ys;
  for (int i = 0; i < kPoints; ++i) {
    xs.push_back(static_cast<float>(box[0] + (box[2] - box[0]) * next()));
    ys.push_back(static_cast<float>(box[1] + (box[3] - box[1]) * next()));
  }
  long found = 0;
  double start = cpu_seconds();
  for (int i = 0; i < kPoints; ++i) {
    int key, status;
    model::find_ele_at_xy(xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)], key,
                          status);
    found += key;
  }
  ele_us = (cpu_seconds() - start) * 1e6 / kPoints;
  start = cpu_seconds();
  for (int i = 0; i < kPoints; ++i) {
    float x = xs[static_cast<std::size_t>(i)], y = ys[static_cast<std::size_t>(i)];
    int key, status;
    model::find_nod_near(x, y, 0.05f, key, status);
    found += key;
  }
  node_us = (cpu_seconds() - start) * 1e6 / kPoints;
  benchmark::DoNotOptimize(found);
}

void run_model(benchmark::State& st, const char* script_name, const char* spacing) {
  const bench::BenchFolder folder("quelm_bench_mesh_search");
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/" + script_name;
  double lay = 0, mesh = 0, solve = 0, eval = 0, ele_us = 0, node_us = 0;
  double mesh_cpu = 0, total_cpu = 0;
  int nodes = 0, elements = 0;
  for (auto _ : st) {
    lua_State* L = bench::run_model_script(st, script, spacing);
    if (L == nullptr) break;
    auto start = Clock::now();
    double cpu = cpu_seconds();
    if (!call(st, L, "lay_chains")) break;
    lay = seconds_since(start);
    total_cpu = cpu_seconds() - cpu;
    start = Clock::now();
    cpu = cpu_seconds();
    if (!call(st, L, "mesh")) break;
    mesh = seconds_since(start);
    mesh_cpu = cpu_seconds() - cpu;
    nodes = model::get_numnd();
    elements = model::get_numel();
    time_searches(search_box(L), ele_us, node_us);
    start = Clock::now();
    cpu = cpu_seconds();
    if (!call(st, L, "solve")) break;
    solve = seconds_since(start);
    start = Clock::now();
    if (!call(st, L, "evaluate")) break;
    eval = seconds_since(start);
    total_cpu += mesh_cpu + cpu_seconds() - cpu;
    qsl::qsl_log_close();
  }
  st.counters["nodes"] = nodes;
  st.counters["elements"] = elements;
  st.counters["lay"] = lay;
  st.counters["mesh"] = mesh;
  st.counters["solve"] = solve;
  st.counters["eval"] = eval;
  st.counters["total"] = lay + mesh + solve + eval;
  st.counters["mesh_cpu"] = mesh_cpu;
  st.counters["total_cpu"] = total_cpu;
  st.counters["ele_us"] = ele_us;
  st.counters["node_us"] = node_us;
  reset_state();
}

void BM_CCoreSmall(benchmark::State& st) { run_model(st, "c_core_sized.qsl", "3.0"); }
void BM_CCoreLarge(benchmark::State& st) { run_model(st, "c_core_sized.qsl", "1.19"); }
void BM_Spm12Small(benchmark::State& st) { run_model(st, "spm12_sized.qsl", "1.67"); }
void BM_Spm12Large(benchmark::State& st) { run_model(st, "spm12_sized.qsl", "0.62"); }
// The four-pole machine whose air gap is meshed in one piece, at about 5,300 and 33,000 nodes.
void BM_Spm4GapSmall(benchmark::State& st) { run_model(st, "spm4_12_gap.qsl", "1.25"); }
void BM_Spm4GapLarge(benchmark::State& st) { run_model(st, "spm4_12_gap.qsl", "0.42"); }
BENCHMARK(BM_CCoreSmall)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CCoreLarge)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Spm12Small)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Spm12Large)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Spm4GapSmall)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Spm4GapLarge)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
