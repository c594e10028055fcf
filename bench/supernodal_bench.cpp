// The per-pass numeric factorisation of the symmetric direct solver and its triangular solves,
// with Eigen's simplicial LDL^T and with CHOLMOD's supernodal LL^T, on the real field matrices
// of the twelve-slot surface-magnet machine of bench/models/spm4_12_gap.qsl (M330 steel on its
// B(H) curve, no load) at about 5k, 10k, 20k and 33k unknowns of first-order elements (argument
// 1: the script's scale in thousandths) and at about 37k unknowns of second-order elements
// (argument 4 = 2; a first-order mesh of 40k nodes passes the 70000 elements of the element
// table). The matrices are those of one more nonlinear pass on the converged field, in
// residual (Newton) form with the tangent term (argument 3 = 0) or in direct form (1);
// argument 2 is the path (0 simplicial LDL^T, 1 supernodal LL^T). The ordering and symbolic
// analysis are made once, outside the timing, as the passes of a solution reuse them.
// The benchmark time is one numeric factorisation plus one solve. Reported: unknowns, factor_s
// and solve_s (seconds of one factorisation and of one solve), spd (1 when the supernodal
// LL^T accepted the matrix as positive definite) and rel_diff (the largest difference of the
// two paths' solutions over the largest solution value).
//
// Run pinned to one core with repetitions, e.g.
//   taskset -c 5 build/release/bench/quelm_bench --benchmark_filter=PassFactorisation
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <lua.hpp>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/magstat/field_assembly.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/magstat/node_numbering.h"
#include "calc/solver/eigen_bridge.h"
#include "calc/solver/elemat_file.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_chol.h"
#include "calc/solver/sparse_state.h"
#include "model/mesh/element_order.h"
#include "platform/parallel_blocks.h"
#include "qsl/runtime/qsl_run.h"
#include "script_steps.h"

namespace {

using namespace quelm;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The two pass matrices (residual and direct form) and right-hand sides of one model size.
struct PassSystems {
  bool ok = false;
  std::string error;
  calc::RealSparse a[2];
  Eigen::VectorXd b[2];
  std::vector<calc::RealTriplet> list[2];  // the pass's list as the assembly handed it over
  bool spd[2] = {false, false};
  double rel_diff[2] = {0.0, 0.0};
};

// Solves the model at `scale` nonlinearly and assembles one more pass in each form.
void assemble_passes(benchmark::State& st, const std::string& scale, bool second_order,
                     PassSystems& out) {
  const std::filesystem::path kept_dir = std::filesystem::current_path();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "quelm_bench_supernodal";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/spm4_12_gap.qsl";
  auto done = [&](const std::string& error) {
    out.error = error;
    qsl::qsl_log_close();
    std::filesystem::current_path(kept_dir);
  };
  lua_State* L = bench::run_model_script(st, script, scale);
  if (L == nullptr) return done("the model script failed");
  set_solver_flag(1);
  double radius = 0.0;
  if (!bench::call(st, L, "lay_chains") || !bench::call(st, L, "mesh") ||
      !bench::call(st, L, "materials")) {
    return done("the model steps failed");
  }
  if (second_order) model::change_ele_order();
  if (!bench::run_and_load_curves(L, "", st, radius)) return done("the curves failed");
  state().calc.fe_contr->num_nonl_it = 300.0f;
  int status = -1;
  status = calc::calc_field_mag().code;
  if (status != 0) return done("the nonlinear solution failed");
  calc::SparseState& sp = *state().calc.sparse;
  int ele_count = 0, nn = 0;
  if (calc::set_bc_nodes(ele_count, nn) != 0) return done("the model did not number");
  calc::neqns() = nn;
  for (int form = 0; form < 2; ++form) {
    sp.rhs_it.assign(static_cast<std::size_t>(nn), 0.0);
    std::span<double> rhs(sp.rhs_it.data(), static_cast<std::size_t>(nn));
    calc::sparse_chol_clear();
    calc::rewind_elemat(false);
    calc::NonlinPassControls c;
    c.pass = 5;
    c.form = form;
    c.relax_fact = state().calc.solver->relax_fact;
    float mu_max = 0.0f, mu_min = 0.0f, change = 0.0f;
    status = calc::ele_sys_nonlin_with(c, sp.sys_store_it, rhs, mu_max, mu_min, change).code;
    if (status != 0) return done("the pass assembly failed");
    out.list[form] = calc::chol_entries();
    out.a[form] = calc::chol_build_matrix(out.list[form], nn);
    out.b[form] = Eigen::Map<const Eigen::VectorXd>(rhs.data(), nn);
    calc::SymmetricSolver ldlt;
    calc::SupernodalSolver llt;
    llt.cholmod().print = 0;
    if (!calc::chol_factor(ldlt, out.a[form])) return done("the LDL^T failed");
    calc::supernodal_single_thread();
    llt.compute(out.a[form]);
    out.spd[form] = llt.info() == Eigen::Success;
    if (out.spd[form]) {
      const Eigen::VectorXd x0 = ldlt.solve(out.b[form]);
      const Eigen::VectorXd x1 = llt.solve(out.b[form]);
      out.rel_diff[form] = (x1 - x0).lpNorm<Eigen::Infinity>() / x0.lpNorm<Eigen::Infinity>();
    }
  }
  qsl::qsl_log_close();
  std::filesystem::current_path(kept_dir);
  reset_state();
  out.ok = true;
}

// The systems of each scale, made once for all benchmarks of that scale.
const PassSystems& systems(benchmark::State& st, int scale_permille, int order) {
  static std::map<std::pair<int, int>, std::unique_ptr<PassSystems>> made;
  auto& slot = made[{scale_permille, order}];
  if (!slot) {
    slot = std::make_unique<PassSystems>();
    assemble_passes(st, std::to_string(scale_permille / 1000.0), order == 2, *slot);
  }
  return *slot;
}

template <class Solver>
void time_path(benchmark::State& st, Solver& solver, const calc::RealSparse& a,
               const Eigen::VectorXd& b, double& factor_s, double& solve_s) {
  solver.analyzePattern(a);
  for (auto _ : st) {
    calc::supernodal_single_thread();
    const auto t0 = Clock::now();
    solver.factorize(a);
    const double f = seconds_since(t0);
    if (solver.info() != Eigen::Success) {
      st.SkipWithError("the factorisation failed");
      break;
    }
    const auto t1 = Clock::now();
    const Eigen::VectorXd x = solver.solve(b);
    const double s = seconds_since(t1);
    benchmark::DoNotOptimize(x.data());
    factor_s += f;
    solve_s += s;
    st.SetIterationTime(f + s);
  }
}

void BM_PassFactorisation(benchmark::State& st) {
  const int scale = static_cast<int>(st.range(0));
  const bool supernodal = st.range(1) != 0;
  const int form = static_cast<int>(st.range(2));
  const PassSystems& sys = systems(st, scale, static_cast<int>(st.range(3)));
  if (!sys.ok) {
    st.SkipWithError(sys.error.c_str());
    return;
  }
  double factor_s = 0.0, solve_s = 0.0;
  if (supernodal) {
    if (!sys.spd[form]) {
      st.SkipWithError("the matrix is not positive definite");
      return;
    }
    calc::SupernodalSolver llt;
    llt.cholmod().print = 0;
    time_path(st, llt, sys.a[form], sys.b[form], factor_s, solve_s);
    st.counters["fl"] = llt.cholmod().fl;
    st.counters["lnz"] = llt.cholmod().lnz;
    st.counters["fl_lnz"] = llt.cholmod().fl / llt.cholmod().lnz;
  } else {
    calc::SymmetricSolver ldlt;
    time_path(st, ldlt, sys.a[form], sys.b[form], factor_s, solve_s);
  }
  const double runs = std::max<double>(1.0, static_cast<double>(st.iterations()));
  st.counters["unknowns"] = static_cast<double>(sys.a[form].cols());
  st.counters["factor_s"] = factor_s / runs;
  st.counters["solve_s"] = solve_s / runs;
  st.counters["spd"] = sys.spd[form] ? 1.0 : 0.0;
  st.counters["rel_diff"] = sys.rel_diff[form];
}

// First order: scale 1.25 about 5k unknowns, 0.78 about 10k, 0.55 about 20k, 0.42 about 33k;
// second order: scale 0.90 about 37k.
BENCHMARK(BM_PassFactorisation)
    ->ArgsProduct({{4000, 2500, 1800, 1250, 780, 550, 420}, {0, 1}, {0, 1}, {1}})
    ->ArgsProduct({{900}, {0, 1}, {0, 1}, {2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The triangular solves of a nonlinear pass's kept factors (direct form, first order): CHOLMOD's
// own supernodal solve (argument 2 = 0) against the substitutions over the supernodes that the
// passes use, on this thread (1) and with the subtrees on 4 threads (2), with the
// nested-dissection ordering of a pattern factorised pass after pass (the solves of the passes
// take the threads from 16k unknowns on).
// Reported: unknowns, supernodes and rel_diff (the largest difference of the two solutions
// over the largest solution value).
void BM_KeptSupernodalSolve(benchmark::State& st) {
  const PassSystems& sys = systems(st, static_cast<int>(st.range(0)), 1);
  if (!sys.ok || !sys.spd[1]) {
    st.SkipWithError(sys.ok ? "the matrix is not positive definite" : sys.error.c_str());
    return;
  }
  const int path = static_cast<int>(st.range(1));
  platform::BlockThreads pool(4);
  calc::KeptSupernodal llt;
  llt.cholmod().print = 0;
  calc::supernodal_single_thread();
  llt.cholmod().nmethods = 1;
  llt.cholmod().method[0].ordering = CHOLMOD_METIS;
  llt.analyzePattern(sys.a[1]);
  llt.plan_lower(sys.a[1]);
  llt.factorize_planned(sys.a[1]);
  if (llt.info() != Eigen::Success) {
    st.SkipWithError("the factorisation failed");
    return;
  }
  const Eigen::VectorXd& b = sys.b[1];
  const Eigen::VectorXd library = llt.solve(b);
  Eigen::VectorXd x;
  if (!llt.solve_kept(b, x)) {
    st.SkipWithError("no supernodal factor held");
    return;
  }
  st.counters["rel_diff"] =
      (x - library).lpNorm<Eigen::Infinity>() / library.lpNorm<Eigen::Infinity>();
  for (auto _ : st) {
    if (path == 2) {
      llt.solve_kept(b, x, &pool, 4);
    } else if (path == 1) {
      llt.solve_kept(b, x);
    } else {
      calc::supernodal_single_thread();
      x = llt.solve(b);
    }
    benchmark::DoNotOptimize(x.data());
  }
  st.counters["unknowns"] = static_cast<double>(b.size());
}

BENCHMARK(BM_KeptSupernodalSolve)
    ->ArgsProduct({{1250, 780, 550, 420}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// The sums of a pass's list (residual form, first order, in the assembly's element order) into
// the kept matrix of its positions on this thread, as every pass after the first of a solution
// in a worker process makes them: the list read in its order, each entry added to its place
// (a gather place by place read the list's entries from anywhere in it: 54, 126 and 237 us at
// these sizes against 46, 109 and 199, one pinned core). Seven copies of the benchmark at once
// on seven cores show what the shared cache makes of it. Reported: unknowns and entries.
void BM_KeptPlaceSums(benchmark::State& st) {
  const PassSystems& sys = systems(st, static_cast<int>(st.range(0)), 1);
  if (!sys.ok) {
    st.SkipWithError(sys.error.c_str());
    return;
  }
  const std::vector<calc::RealTriplet>& list = sys.list[0];
  const int n = static_cast<int>(sys.a[0].cols());
  calc::CholAnalysis kept;
  if (!calc::chol_assemble_kept(kept, list, n)) {
    st.SkipWithError("the list did not build");
    return;
  }
  const long found = kept.places_found;
  for (auto _ : st) {
    calc::chol_assemble_kept(kept, list, n);
    benchmark::DoNotOptimize(kept.matrix.valuePtr());
  }
  if (kept.places_found != found) st.SkipWithError("the places were found again");
  st.counters["unknowns"] = n;
  st.counters["entries"] = static_cast<double>(list.size());
}

BENCHMARK(BM_KeptPlaceSums)->Arg(1250)->Arg(780)->Arg(550)->Unit(benchmark::kMicrosecond);

}  // namespace
