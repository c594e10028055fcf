// The set-up of a direct time step on the 36-slot, 6-pole machine of
// bench/models/slot36_sized.qsl (the argument: the node distance in micrometres; 820 gives
// about 30k nodes), the sliding radius just outside the node circle at 44.5 mm. Reported, in
// milliseconds of processor time:
//   cut     def_slide_interface_ts: the rotor-side nodes of the gap copied, the model cut
//   number  set_eq_dvp_ts: windings, numbering of the unknowns and state vectors
//   pass1   slide_links_ts at 7 degrees and ele_sys_ts_dbl: every element integrated, cached
//           and assembled into list A and f
//   pass2   ele_sys_nonlin_ts_dbl (full system): reluctivities from the curves, the cached
//           matrices read back and assembled again
// with the nodes, the copies, the node unknowns, the entries of list A after each pass
// (triplets1, triplets2) and their storage (MB1, MB2).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <lua.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/magstat/curve_loading.h"
#include "calc/solver/solver_control.h"
#include "model/db/db_nodes.h"
#include "bench_folder.h"
#include "script_steps.h"
#include "ts/slide_interface.h"
#include "ts/slide_links.h"
#include "ts/ts_elemat.h"
#include "ts/ts_numbering.h"
#include "ts/ts_system.h"
#include "ts/ts_triplets.h"

namespace {

using namespace quelm;

using bench::call;
using bench::cpu_seconds;

double list_mb(std::size_t entries) {
  return static_cast<double>(entries * sizeof(calc::RealTriplet)) / (1024.0 * 1024.0);
}

void BM_TsSetup(benchmark::State& st) {
  const bench::BenchFolder folder("quelm_bench_ts_setup");
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/slot36_sized.qsl";
  const std::string spacing = std::to_string(static_cast<double>(st.range(0)) / 1000.0);
  double cut = 0, number = 0, pass1 = 0, pass2 = 0;
  int nodes = 0, copies = 0, unknowns = 0;
  std::size_t triplets1 = 0, triplets2 = 0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::run_model_script(st, script, spacing);
    if (L == nullptr) break;
    if (!call(st, L, "lay_chains") || !call(st, L, "mesh") || !call(st, L, "materials")) break;
    nodes = model::get_numnd();
    int status = 0;
    std::string curve_text, check_text;
    status = calc::load_mc_for_calc(curve_text, check_text).code;
    if (status != 0) {
      st.SkipWithError("the curves were not loaded");
      break;
    }
    state().base.machine->sl_radius = 0.04455f;
    std::string msg;
    st.ResumeTiming();

    double t0 = cpu_seconds();
    status = ts::def_slide_interface_ts(msg);
    cut += cpu_seconds() - t0;
    if (status != 0) {
      st.SkipWithError(msg.c_str());
      break;
    }
    t0 = cpu_seconds();
    status = ts::set_eq_dvp_ts(msg, 60);
    number += cpu_seconds() - t0;
    if (status != 0) {
      st.SkipWithError(msg.c_str());
      break;
    }
    copies = ts::ts_system().slide.slaves;
    unknowns = ts::ts_system().dims.n_node;
    std::vector<double>& f = ts::ts_system().f;
    f.assign(static_cast<std::size_t>(unknowns), 0.0);

    t0 = cpu_seconds();
    ts::sparse_ts_clear();
    ts::slide_links_ts(7.0 * std::numbers::pi / 180.0, 1, 0.0);
    status = ts::ele_sys_ts_dbl(unknowns, 1, f.data(), msg);
    pass1 += cpu_seconds() - t0;
    if (status != 0) {
      st.SkipWithError(msg.c_str());
      break;
    }
    triplets1 = ts::ts_triplet_lists().left.size();

    state().calc.nonlin->subst_flag = 1;  // the full system
    float mur_max = 0.0f, mur_min = 0.0f;
    t0 = cpu_seconds();
    ts::sparse_ts_clear();
    f.assign(f.size(), 0.0);
    status = ts::ele_sys_nonlin_ts_dbl(unknowns, 1, f.data(), mur_max, mur_min);
    pass2 += cpu_seconds() - t0;
    if (status != 0) {
      st.SkipWithError("pass 2 failed: a magnet without curve");
      break;
    }
    triplets2 = ts::ts_triplet_lists().left.size();
  }
  const double runs = static_cast<double>(st.iterations());
  if (runs > 0) {
    st.counters["cut_ms"] = 1e3 * cut / runs;
    st.counters["number_ms"] = 1e3 * number / runs;
    st.counters["pass1_ms"] = 1e3 * pass1 / runs;
    st.counters["pass2_ms"] = 1e3 * pass2 / runs;
  }
  st.counters["nodes"] = nodes;
  st.counters["copies"] = copies;
  st.counters["unknowns"] = unknowns;
  st.counters["triplets1"] = static_cast<double>(triplets1);
  st.counters["triplets2"] = static_cast<double>(triplets2);
  st.counters["MB1"] = list_mb(triplets1);
  st.counters["MB2"] = list_mb(triplets2);
}

BENCHMARK(BM_TsSetup)->Arg(820)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
