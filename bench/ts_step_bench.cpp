// One nonlinear time step of the 36-slot, 6-pole machine of bench/models/slot36_sized.qsl
// (first argument: the node distance in micrometres; 820 gives about 30k nodes) with its steel
// on the M330 curve, the sliding interface at 44.55 mm and the three-phase winding of
// bench/slot36_wound.h, solved by the direct step with each solver (second argument):
//   0 Eigen SparseLU (COLAMD), 1 UMFPACK, 2 KLU  - the windings fed by voltage (LU path)
//   3 Eigen SimplicialLDLT, 4 CHOLMOD supernodal - the windings fed by current (LDLT path)
// Each solver keeps its analysis while the pattern holds and the combined matrix is built once
// per pass. Reported, in milliseconds of wall time: the passes of the step and per pass the
// assembly (element, conductance and circuit matrices, right-hand side), the build of the
// combined matrix, the analysis (made once, on the first pass), the numeric factorisation and
// the solve; `agree` is the largest difference of the solution of the linear first pass from
// that of the first solver of its path, relative to its largest value, and `residual` the
// scaled residual of that solution in its system (the measure of the step-length control).
//
// The iterative step (conjugate gradients on the linked store, the windings fed by current):
// the passes, the CG iterations and the wall time of the step and of one pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/magstat/curve_loading.h"
#include "calc/solver/solver_control.h"
#include "model/db/model_db.h"
#include "model/windings/wdg_circuit_data.h"
#include "model/windings/winding_tables.h"
#include "slot36_wound.h"
#include "ts/slide_interface.h"
#include "ts/ts_direct_solve.h"
#include "ts/ts_numbering.h"
#include "ts/ts_state.h"
#include "ts/ts_step_direct.h"
#include "ts/ts_step_iter.h"
#include "ts/ts_system.h"

namespace {

using namespace quelm;
using Clock = std::chrono::steady_clock;

constexpr ts::TsDirectKind kKinds[] = {ts::TsDirectKind::eigen_lu, ts::TsDirectKind::umfpack,
                                       ts::TsDirectKind::klu, ts::TsDirectKind::eigen_ldlt,
                                       ts::TsDirectKind::cholmod};

// The steel of rotor and yoke on the M330 curve, a length of 100 mm.
std::string settings() {
  const std::string steel = std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC";
  return "set_dev_data('arm_length', 100)\n"
         "local function at(r1, r2, a) return pd2c((r1 + r2) / 2, a) end\n"
         "local x, y = at(0, 40, 0)\n"
         "def_mat_fm_nlin(x, y, 4, '" + steel + "', 100)\n"
         "x, y = at(60, 75, 0)\n"
         "def_mat_fm_nlin(x, y, 4, '" + steel + "', 100)\n";
}

// Every winding fed by a voltage of 20 V at its phase angle (or by 10 A, `voltage` false).
void feed_windings(bool voltage) {
  model::ModelDb& d = model::db();
  int phase = 0;
  for (int w = 1; w <= d.wb_table.hwm; ++w) {
    if (!d.wb_table.in_use(w)) continue;
    const double value = std::cos(2.0 * M_PI * phase++ / 3.0);
    const auto W = static_cast<std::size_t>(w);
    if (voltage) {
      for (int sr = 1; sr <= d.sr_table.hwm; ++sr) {
        if (!d.sr_table.in_use(sr) || std::abs(d.sr_table.wbkey[static_cast<std::size_t>(sr)]) != w)
          continue;
        d.sr_table.type[static_cast<std::size_t>(sr)] = model::kWdgWiresVoltage;
      }
      for (int se = 1; se <= d.se_table.hwm; ++se) {
        const int sr = std::abs(d.se_table.srkey[static_cast<std::size_t>(se)]);
        if (d.se_table.in_use(se) && sr > 0 && std::abs(d.sr_table.wbkey[static_cast<std::size_t>(sr)]) == w)
          d.se_table.cond_typ[static_cast<std::size_t>(se)] = model::kWdgWiresVoltage;
      }
      int status = 0;
      std::string msg;
      model::lua_def_ext_source(w, model::kWaveConst, model::kExtSourceVoltage, 20.0f, 0.0f, 0.0f,
                                status, msg);
      d.wb_table.volt_re[W] = static_cast<float>(20.0 * value);
    } else {
      d.wb_table.cur_re[W] = static_cast<float>(10.0 * value);
    }
  }
}

std::map<bool, std::vector<double>>& reference() {
  static std::map<bool, std::vector<double>> ref;
  return ref;
}

// The wound machine at the benchmark's node distance with its curves, windings fed by voltage
// or by current, the sliding interface at 44.55 mm and the step's equations: the Lua state, or
// nullptr after the benchmark was skipped with the reason.
lua_State* prepare_step(benchmark::State& st, bool voltage_fed, int direct_solver, int& nodes) {
  lua_State* L = bench::slot36_wound_machine(st, settings().c_str(), nodes);
  if (L == nullptr) return nullptr;
  int status = 0;
  std::string curve_text, check_text;
  status = calc::load_mc_for_calc(curve_text, check_text).code;
  if (status != 0) {
    st.SkipWithError("the curves were not loaded");
    return nullptr;
  }
  feed_windings(voltage_fed);
  state().base.machine->sl_radius = 0.04455f;
  control().direct_solver = direct_solver;
  control().nonlin_flag = 1;
  calc::SolverControl& sc = *state().calc.solver;
  sc.maxit = 20;
  sc.maxcop = 0.001f;
  std::string msg;
  if (ts::def_slide_interface_ts(msg) != 0 || ts::set_eq_dvp_ts(msg, 60) != 0) {
    st.SkipWithError(msg.c_str());
    return nullptr;
  }
  return L;
}

void BM_TsStepDirect(benchmark::State& st) {
  const auto kind = kKinds[st.range(1)];
  const bool lu = st.range(1) < 3;
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_ts_step");
  int nodes = 0, passes = 0, unknowns = 0;
  double assembly = 0.0, build = 0.0, analysis = 0.0, factor = 0.0, solve = 0.0, agree = 0.0;
  double residual = 0.0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = prepare_step(st, lu, 1, nodes);
    if (L == nullptr) break;
    // At this size the step ends at its pass limit with every solver (21 passes of a limit of
    // 20); 5 give the figures per pass in a quarter of the time (the LU of Eigen factorises
    // for seconds a pass).
    state().calc.solver->maxit = 5;
    int status = 0;
    std::string msg;
    ts::TsState& ts = ts::ts_state();
    if ((ts.lu_flag == 1) != lu) {
      st.SkipWithError("the windings did not choose the solver path");
      break;
    }
    unknowns = ts.n_eq;
    ts.dt = 1e-4f;
    ts::ts_direct_use(lu ? ts::TsDirectKind::eigen_ldlt : kind, lu ? kind : ts::TsDirectKind::eigen_lu);
    ts::ts_direct_record_times(true);
    int not_init = 1;
    ts::TsStepResult result;
    st.ResumeTiming();
    const auto t0 = Clock::now();
    status = ts::calc_vp_ts_dvp(0, ts.x, ts.xdot, ts.aux, {0.0f, 1e30f, 0.0f, 1.0f},
                                7.0 * M_PI / 180.0, not_init, result, msg);
    const double total = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    st.PauseTiming();
    if (status != 0) {
      st.SkipWithError(msg.c_str());
      break;
    }
    passes = result.passes;
    double solver_ms = 0.0;
    for (const ts::TsSolveTimes& t : ts::ts_direct_times()) {
      build += t.build_ms;
      analysis += t.analysis_ms;
      factor += t.factor_ms;
      solve += t.solve_ms;
      solver_ms += t.build_ms + t.analysis_ms + t.factor_ms + t.solve_ms;
    }
    assembly += total - solver_ms;
    // The agreement on one linear solve of the same system: the step again from zero with
    // the linear pass only (the nonlinear passes would compound round-off differences).
    control().nonlin_flag = 0;
    not_init = 1;
    status = ts::calc_vp_ts_dvp(0, ts.x, ts.xdot, ts.aux, {0.0f, 1e30f, 0.0f, 1.0f},
                                7.0 * M_PI / 180.0, not_init, result, msg);
    if (status != 0) {
      st.SkipWithError(msg.c_str());
      break;
    }
    float resid = 0.0f;
    ts::sparse_ts_residual(0, ts.n_eq, ts.dt, ts.x.data(), ts::ts_system().f.data(), resid);
    residual = resid;
    std::vector<double> x(ts.x.begin(), ts.x.begin() + ts.n_eq);
    std::vector<double>& ref = reference()[lu];
    if (ref.empty()) ref = x;
    double peak = 0.0, diff = 0.0;
    for (std::size_t i = 0; i < x.size() && i < ref.size(); ++i) {
      peak = std::max(peak, std::fabs(ref[i]));
      diff = std::max(diff, std::fabs(x[i] - ref[i]));
    }
    agree = peak > 0.0 ? diff / peak : 0.0;
    st.ResumeTiming();
  }
  const double runs = static_cast<double>(st.iterations());
  const double per_pass = runs * std::max(1, passes);
  st.counters["passes"] = passes;
  st.counters["unknowns"] = unknowns;
  st.counters["assembly_ms"] = assembly / per_pass;
  st.counters["build_ms"] = build / per_pass;
  st.counters["analysis_ms"] = analysis / std::max(1.0, runs);
  st.counters["factor_ms"] = factor / per_pass;
  st.counters["solve_ms"] = solve / per_pass;
  st.counters["agree"] = agree;
  st.counters["residual"] = residual;
  bench::finish_slot36_run(st, kept, nodes);
}

BENCHMARK(BM_TsStepDirect)
    ->ArgsProduct({{820}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// ---- The iterative step ----

// The same step by the own iterative solver: the windings fed by current (the iterative
// vector-potential step has no circuit unknowns), the interface tied by elimination, conjugate
// gradients on the linked store. Reported: the passes, the CG iterations of all passes and of
// one pass on average, and the wall time of the step and of one pass (ms).
void BM_TsStepIterative(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_ts_step_it");
  int nodes = 0, passes = 0, unknowns = 0, iterations = 0;
  double total = 0.0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = prepare_step(st, false, 0, nodes);
    if (L == nullptr) break;
    int status = 0;
    std::string msg;
    ts::TsState& ts = ts::ts_state();
    unknowns = ts.n_field;
    ts.dt = 1e-4f;
    ts::TsIterStep io;
    io.flag = 1;
    st.ResumeTiming();
    const auto t0 = Clock::now();
    status = ts::calc_vp_ts_dvp_it(0, ts.x, ts.xdot, ts.aux, {0.0f, 1e30f, 0.0f, 1.0f},
                                   7.0 * M_PI / 180.0, 1, io, msg);
    total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    st.PauseTiming();
    if (status != 0) {
      st.SkipWithError(msg.c_str());
      break;
    }
    passes = io.passes;
    iterations = io.cg_iterations;
    st.ResumeTiming();
  }
  const double runs = static_cast<double>(st.iterations());
  st.counters["passes"] = passes;
  st.counters["unknowns"] = unknowns;
  st.counters["cg_iterations"] = iterations;
  st.counters["cg_per_pass"] = static_cast<double>(iterations) / std::max(1, passes);
  st.counters["step_ms"] = total / std::max(1.0, runs);
  st.counters["pass_ms"] = total / std::max(1.0, runs * std::max(1, passes));
  bench::finish_slot36_run(st, kept, nodes);
}

BENCHMARK(BM_TsStepIterative)->Args({820})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
