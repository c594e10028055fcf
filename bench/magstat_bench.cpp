// Nonlinear magnetostatic solution of a C-core of electrical steel (M330 curve) with an air gap
// and a coil round one leg, on a grid of bilinear quadrilaterals with about 10k and 50k nodes,
// driven into saturation (12000 ampere-turns), through the field-calculation entry as a user
// runs it. Reported per run: the whole solution (seconds, the benchmark time), the nodes, the
// nonlinear passes, and of one more nonlinear pass on the converged field the assembly and the
// solution of the linear system separately (seconds), and the whole solution's seconds per
// pass. Argument 1 is the grid step in micrometres (2.26 mm gives about 5k nodes, 0.89 mm about
// 33k), argument 2 the solver (1 direct, 0 the own iterative solver), argument 3 = 0 makes the
// direct solver order and analyse afresh in every pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "c_core_model.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/control_state.h"
#include "calc/magstat/field_assembly.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/magstat/node_numbering.h"
#include "calc/solver/solve_sys_it.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_chol.h"
#include "calc/solver/sparse_state.h"
#include "calc/solver/sparse_store.h"
#include "calc/solver/eigen_bridge.h"
#include "calc/solver/elemat_file.h"
#include "calc/fe/element_state.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"

namespace {

using namespace quelm;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

bool build(double h, int direct, int& nodes) { return bench::build_c_core(h, direct, nodes); }

// Times the assembly and the solution of one more nonlinear pass on the present field.
void time_one_pass(double& assembly_s, double& solve_s) {
  calc::SparseState& sp = *state().calc.sparse;
  int ele_count = 0, nn = 0;
  // The bench\'s own model, solved before, numbers without fail.
  (void)calc::set_bc_nodes(ele_count, nn);
  calc::neqns() = nn;
  const bool direct = get_solver_flag() == 1;
  const auto t0 = Clock::now();
  sp.rhs_it.assign(static_cast<std::size_t>(nn), 0.0f);
  std::span<double> rhs(sp.rhs_it.data(), static_cast<std::size_t>(nn));
  if (direct) {
    calc::sparse_chol_clear();
  } else {
    calc::init_sys_it(sp.sys_store_it, rhs, nn, calc::nelo());
  }
  calc::rewind_elemat(false);
  float mu_max = 0.0f, mu_min = 0.0f;
  // The pass of a model solved before: its elements and curves are sound.
  (void)calc::ele_sys_nonlin(sp.sys_store_it, rhs, mu_max, mu_min);
  assembly_s = seconds_since(t0);
  const auto t1 = Clock::now();
  // The timed solves of a system solved before.
  if (direct) {
    (void)calc::sparse_chol_solve(rhs, nn);
  } else {
    int used = 0;
    float resid = 0.0f, raw = 0.0f;
    (void)calc::solve_sys_it(sp.sys_store_it, rhs, nn, used, 2 * nn, resid, 1e-8f, raw,
                             calc::nelo(), nn);
  }
  solve_s = seconds_since(t1);
}

void BM_NonlinearCCore(benchmark::State& st) {
  const double h = static_cast<double>(st.range(0)) * 1e-6;
  const int direct = static_cast<int>(st.range(1));
  const bool keep = st.range(2) != 0;
  int nodes = 0;
  double passes = 0.0, assembly_s = 0.0, solve_s = 0.0, total_s = 0.0;
  int runs = 0;
  for (auto _ : st) {
    st.PauseTiming();
    if (!build(h, direct, nodes)) {
      st.SkipWithError("the curve file or the curve loading failed");
      break;
    }
    state().calc.sparse->keep_analysis = keep;
    st.ResumeTiming();
    const auto t0 = Clock::now();
    int status = -1;
    status = calc::calc_field_mag().code;
    total_s += seconds_since(t0);
    st.PauseTiming();
    if (status != 0) {
      st.SkipWithError("the nonlinear solution failed");
      break;
    }
    passes += state().calc.nonlin->pass;
    double a = 0.0, s = 0.0;
    time_one_pass(a, s);
    assembly_s += a;
    solve_s += s;
    ++runs;
    st.ResumeTiming();
  }
  if (runs == 0) return;
  st.counters["nodes"] = nodes;
  st.counters["passes"] = passes / runs;
  st.counters["pass_assembly_s"] = assembly_s / runs;
  st.counters["pass_solve_s"] = solve_s / runs;
  st.counters["s_per_pass"] = passes > 0.0 ? total_s / passes : 0.0;
}

// 2.26 mm gives about 5k nodes, 1.6 mm about 10k, 0.89 mm about 33k, 0.72 mm about 50k.
BENCHMARK(BM_NonlinearCCore)
    ->Args({2260, 1, 1})
    ->Args({2260, 1, 0})
    ->Args({890, 1, 1})
    ->Args({890, 1, 0})
    ->Args({1600, 0, 1})
    ->Args({720, 0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The element assembly of one nonlinear pass alone on the converged field of the C-core at
// about 20k nodes (grid step 1.14 mm, direct solver), its element blocks on 1, 2 and 4 threads
// (argument 1), in residual form (argument 2 = 0: every entry handed over one by one) or in
// direct form (1: the matrix as the kept product of the solution), with the sums of the list
// into the kept matrix. The benchmark time is the time of one assembly; reported: nodes,
// elements.
// The converged C-core is built and solved once for the three thread counts, which run one
// after the other: the set-up takes many times as long as the timed assemblies.
struct ConvergedCCore {
  const model::ModelDb* db = nullptr;  // the database it was solved in
  int nodes_in_db = 0;                 // its node count there
  int grid_nodes = 0;                  // the grid's nodes (reported)
};

void BM_NonlinearAssemblyThreads(benchmark::State& st) {
  static ConvergedCCore solved;
  const int threads = static_cast<int>(st.range(0));
  int nodes = solved.grid_nodes;
  int status = 0;
  if (solved.db != &model::db() || model::get_numnd() != solved.nodes_in_db || nodes == 0) {
    solved = ConvergedCCore{};
    if (!build(1140e-6, 1, nodes)) {
      st.SkipWithError("the curve file or the curve loading failed");
      return;
    }
    status = -1;
    status = calc::calc_field_mag().code;
    if (status != 0) {
      st.SkipWithError("the nonlinear solution failed");
      return;
    }
    solved.db = &model::db();
    solved.nodes_in_db = model::get_numnd();
    solved.grid_nodes = nodes;
  }
  calc::SparseState& sp = *state().calc.sparse;
  int ele_count = 0, nn = 0;
  // The bench\'s own model, solved before, numbers without fail.
  (void)calc::set_bc_nodes(ele_count, nn);
  calc::neqns() = nn;
  sp.rhs_it.assign(static_cast<std::size_t>(nn), 0.0);
  std::span<double> rhs(sp.rhs_it.data(), static_cast<std::size_t>(nn));
  calc::NonlinPassControls c;
  c.pass = 5;
  c.form = static_cast<int>(st.range(1));
  c.relax_fact = state().calc.solver->relax_fact;
  c.threads = threads;
  // The threads kept for the passes of a solution, as its passes have them.
  const calc::PassThreadsScope kept_threads;
  platform::BlockThreads* pool = state().calc.element_state->pass_threads.get();
  for (auto _ : st) {
    st.PauseTiming();
    std::fill(rhs.begin(), rhs.end(), 0.0);
    calc::sparse_chol_clear();
    calc::rewind_elemat(false);
    st.ResumeTiming();
    float mu_max = 0.0f, mu_min = 0.0f, change = 0.0f;
    status = calc::ele_sys_nonlin_with(c, sp.sys_store_it, rhs, mu_max, mu_min, change).code;
    if (!calc::chol_assemble_list(sp.eigen->chol, nn, pool, threads)) status = -1;
    benchmark::DoNotOptimize(change);
  }
  if (status != 0) st.SkipWithError("the assembly failed");
  st.counters["nodes"] = nodes;
  st.counters["elements"] = ele_count;
}
BENCHMARK(BM_NonlinearAssemblyThreads)
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({4, 0})
    ->Args({1, 1})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
