// A multi-position run (`calc_field_multi`) of the 36-slot, 6-pole machine of
// bench/models/slot36_sized.qsl with nonlinear steel (M330), no-load, over one slot pitch
// (10 degrees) in 6 positions; the node distance in micrometres is the argument (1400 gives
// about 12k nodes; argument 3 = 2 turns the elements second-order, about 49k nodes, since a
// first-order mesh of 50k nodes passes the 70000 elements of the element table). Reported, in
// seconds of wall time per position:
//   per_position   the whole run divided by its positions (the benchmark time is the run)
//   restore        the model back from the copy at the call
//   move           the rotor turned and joined to the stator again (the band meshed anew)
//   evaluate       the traces of the force paths and the evaluation of the solved position
//                  (fluxes, forces and torque, energy, line samples, files, flux densities)
//   solve          the nonlinear field solution, of which, from one more pass on the solved
//                  field at the start position, per pass:
//   pass_assembly  the assembly of the system
//   pass_factor    the matrix built from the triplets and its numeric factorisation
//   pass_solve     the two triangular solves
// and passes (per position), nodes, the peak resident memory of the process (MB), of the
// sparse solver the analyses and the factorisations that reused a kept analysis
// (pattern_reuse), and the first-pass element matrices formed and reused from an earlier
// position. Argument 2 = 0 keeps the steel linear (one pass per position). The second-order mesh
// runs with linear steel only (its nonlinear run took about three minutes of `make bench`; the
// nonlinear run at 20k nodes is the parallel cogging benchmark's).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <lua.hpp>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/eval/eval_state.h"
#include "calc/magstat/curve_loading.h"
#include "calc/magstat/field_assembly.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/magstat/node_numbering.h"
#include "calc/multi/move_paths.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multirun/multi_run.h"
#include "calc/solver/eigen_bridge.h"
#include "calc/solver/elemat_file.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_chol.h"
#include "calc/solver/sparse_state.h"
#include "model/db/db_nodes.h"
#include "model/mesh/element_order.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "bench_folder.h"
#include "script_steps.h"

namespace {

using namespace quelm;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

constexpr int kPositions = 6;

// The steel of the machine on the magnetisation curve, and the run set up: force path 1 (and
// move path) the circle in the middle of the inner gap ring, one slot pitch.
bool prepare(benchmark::State& st, lua_State* L, bool nonlinear) {
  const std::string steel = std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC";
  std::string code = "set_dev_data('arm_length', 100)\n";
  if (nonlinear)
    code += "local function at(r1, r2, a) return pd2c((r1 + r2) / 2, a) end\n"
            "local x, y = at(0, 40, 0)\n"
            "def_mat_fm_nlin(x, y, 4, '" + steel + "', 100)\n"
            "x, y = at(60, 75, 0)\n"
            "def_mat_fm_nlin(x, y, 4, '" + steel + "', 100)\n";
  double radius = 0.0;
  if (!bench::run_and_load_curves(L, code, st, radius)) return false;
  bench::set_no_load_run(3, 6, 100.0f, kPositions, 10.0f, radius);
  return true;
}

// One more nonlinear pass on the solved field: its assembly, the matrix and its numeric
// factorisation, and the triangular solves.
void time_one_pass(double& assembly_s, double& factor_s, double& solve_s) {
  calc::SparseState& sp = *state().calc.sparse;
  int ele_count = 0, nn = 0;
  // The bench\'s own model, solved before, numbers without fail.
  (void)calc::set_bc_nodes(ele_count, nn);
  calc::neqns() = nn;
  const auto t0 = Clock::now();
  sp.rhs_it.assign(static_cast<std::size_t>(nn), 0.0);
  std::span<double> rhs(sp.rhs_it.data(), static_cast<std::size_t>(nn));
  calc::sparse_chol_clear();
  calc::rewind_elemat(false);
  float mu_max = 0.0f, mu_min = 0.0f;
  // The pass of a model solved before: its elements and curves are sound.
  (void)calc::ele_sys_nonlin(sp.sys_store_it, rhs, mu_max, mu_min);
  assembly_s = seconds_since(t0);
  const auto t1 = Clock::now();
  calc::CholAnalysis& kept = sp.eigen->chol;
  const calc::RealSparse a = calc::chol_build_matrix(calc::chol_entries(), nn);
  calc::chol_factor_kept(kept, a);
  factor_s = seconds_since(t1);
  const auto t2 = Clock::now();
  const Eigen::Map<const Eigen::VectorXd> b(rhs.data(), nn);
  const Eigen::VectorXd x = calc::chol_solve_kept(kept, b);
  solve_s = seconds_since(t2);
  benchmark::DoNotOptimize(x.data());
}

void BM_MultiPositionRun(benchmark::State& st) {
  const bench::BenchFolder folder("quelm_bench_multi_run");
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/slot36_sized.qsl";
  const std::string spacing = std::to_string(static_cast<double>(st.range(0)) / 1000.0);
  calc::MultiRunStats stats;
  double total = 0.0, assembly = 0.0, factor = 0.0, solve = 0.0;
  int nodes = 0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::run_model_script(st, script, spacing);
    if (L == nullptr) break;
    set_solver_flag(1);
    if (!bench::call(st, L, "lay_chains") || !bench::call(st, L, "mesh") ||
        !bench::call(st, L, "materials"))
      break;
    if (st.range(2) == 2) model::change_ele_order();
    if (!prepare(st, L, st.range(1) != 0)) break;
    nodes = model::get_numnd();
    st.ResumeTiming();
    const auto t0 = Clock::now();
    calc::MultiRunArgs args;
    calc::calc_field_multi(args);
    total = seconds_since(t0);
    st.PauseTiming();
    if (args.status != 0 || args.stats.positions != kPositions) {
      st.SkipWithError(("the run ended with status " + std::to_string(args.status) + ": " +
                        args.message).c_str());
      break;
    }
    stats = args.stats;
    if (!calc::calc_field_mag().ok()) {
      st.SkipWithError("the field solution failed");
      break;
    }
    time_one_pass(assembly, factor, solve);
    qsl::qsl_log_close();
    st.ResumeTiming();
  }
  const double n = stats.positions > 0 ? stats.positions : 1;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  st.counters["nodes"] = nodes;
  st.counters["per_position"] = total / n;
  st.counters["restore"] = stats.restore_s / n;
  st.counters["move"] = stats.move_s / n;
  st.counters["solve"] = stats.solve_s / n;
  st.counters["evaluate"] = stats.evaluate_s / n;
  st.counters["passes"] = stats.passes / n;
  st.counters["pass_assembly"] = assembly;
  st.counters["pass_factor"] = factor;
  st.counters["pass_solve"] = solve;
  st.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  st.counters["analyses"] = static_cast<double>(stats.analyses);
  st.counters["pattern_reuse"] = static_cast<double>(stats.factorisations - stats.analyses);
  st.counters["matrices_reused"] = static_cast<double>(stats.matrices_reused);
  st.counters["matrices_formed"] = static_cast<double>(stats.matrices_formed);
  reset_state();
}
BENCHMARK(BM_MultiPositionRun)
    ->Args({1400, 1, 1})
    ->Args({1400, 0, 1})
    ->Args({1400, 0, 2})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
