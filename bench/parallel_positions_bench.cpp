// Cogging runs of the twelve-slot surface-magnet machine of bench/models/spm4_12_gap.qsl, M330
// steel on its B(H) curve, no load, from the initial reluctivities (the first position of each
// chain of five, the others from the position before), with the
// workers set by QUELM_THREADS (0: all usable cores; a count above them is skipped, and the
// all-core case where it equals a listed count). The benchmark time is the wall time of the run.
//   BM_ParallelCoggingRun/<nodes>/<workers>: one slot pitch (30 degrees) in 31 positions at about
//   20,000 nodes (scale 0.55) with 4 workers and all cores, and at about 5,300 nodes (scale
//   1.25), where a position is cheap and the run's own share per position is large, with 4, 7
//   and 8 workers and all cores. The runs on one worker (the serial references) and on two (at
//   20,000 nodes, and all cores where there are two) run the first 15 degrees of the pitch in
//   the same steps, 16 positions in four chains (a chain's first position in four against
//   seven in 31): a position costs them about the same whatever their number, and
//   per_position is the figure the runs are compared by; the end (the final field) weighs
//   about twice as much in it.
//   BM_ParallelCogging180: 180 positions over 0 to 179 degrees of the movement period (180) at
//   about 20,000 nodes on all cores (at least four: on fewer it would take most of the budget of
//   the benchmark program and measure nothing the 31 positions do not).
// Reported: per_position (seconds of wall time per position), cpu_per_position (the processor
// time of the run and its workers per position, user and system), passes (the nonlinear passes
// per position), workers (the workers the run
// used), taken (solutions taken over from the workers: the positions' and the final field's),
// lead (the positions the workers were let run ahead of the run at its end, from its measure),
// nodes; the run's own seconds per position: serial (its loop less the waiting for the
// workers, which bounds the speed-up), restore, move, evaluate and take (checking and taking
// over the workers' solutions), the serial run's solve; and end, the seconds of the run's end
// (the final field, the end evaluations and files). The 180-position run also reports
// last_error: its last torque (179 degrees) against that one cogging period (30 degrees)
// before it, in parts of the largest torque, and period_spread, the largest such difference
// of the positions before the last (the meshes of the gap differ from position to position):
// the last position is right where its error lies within that spread.
// Figures (the shared 15-core development machine under the load of other builds, load averages
// 49 to 57; docs/development.md has them all): BM_ParallelCogging180 on 7 cores (taskset -c 0-6)
// 229 s before the run's own work per position was made cheaper, 170 s after (serial 1.22 and
// 0.68 s a position); at load averages 35 to 38, 232 s before the workers made the moves of
// their positions and 165 s after (serial 0.73 and 0.19 s a position). moves_taken: the
// positions whose move was taken over from the workers with the solution. At load averages 14
// to 30, 245 s before the nonlinear pass was made cheaper (each element gathered once per
// solution, the factorisation handed its permuted lower triangle) and 178 s after: processor
// time of run and workers 2.48 and 1.93 s a position (62.2 s before on a quiet machine).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <lua.hpp>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/eval/eval_state.h"
#include "calc/multi/move_paths.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multirun/multi_run.h"
#include "calc/parallel/position_farm.h"
#include "calc/solver/solver_control.h"
#include "model/db/db_nodes.h"
#include "platform/worker_processes.h"
#include "qsl/runtime/qsl_run.h"
#include "bench_folder.h"
#include "script_steps.h"

namespace {

using namespace quelm;
using Clock = std::chrono::steady_clock;

constexpr double kMoveRadius = 29.5e-3;  // m, the middle of the gap ring

struct CoggingRun {
  const char* scale;   // of the node distances
  int positions;
  float range_deg;
};

// The run on `workers` workers (0: all usable cores).
void cogging_run(benchmark::State& st, const CoggingRun& run, int workers) {
  const int positions = run.positions;
  const bench::BenchFolder folder("quelm_bench_parallel_positions");
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/spm4_12_gap.qsl";
  if (workers == 0) workers = platform::usable_cores();
  ::setenv("QUELM_THREADS", std::to_string(workers).c_str(), 1);
  double total = 0.0, cpu = 0.0, last_error = 0.0, period_spread = 0.0;
  int nodes = 0;
  calc::MultiRunStats stats;
  calc::FarmStats farm;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::run_model_script(st, script, run.scale);
    if (L == nullptr) break;
    set_solver_flag(1);
    double radius = 0.0;
    if (!bench::call(st, L, "lay_chains") || !bench::call(st, L, "mesh") ||
        !bench::run_and_load_curves(L, "materials()", st, radius))
      break;
    bench::set_no_load_run(2, 4, 1000.0f, positions, run.range_deg, kMoveRadius);
    state().base.machine->move_period = 180.0f;
    nodes = model::get_numnd();
    st.ResumeTiming();
    const double cpu0 = bench::cpu_seconds_with_children();
    const auto t0 = Clock::now();
    calc::MultiRunArgs args;
    calc::calc_field_multi(args);
    total = std::chrono::duration<double>(Clock::now() - t0).count();
    cpu = bench::cpu_seconds_with_children() - cpu0;
    st.PauseTiming();
    if (args.status != 0 || args.stats.positions != positions) {
      st.SkipWithError(("the run ended with status " + std::to_string(args.status) + ": " +
                        args.message).c_str());
      break;
    }
    stats = args.stats;
    farm = calc::parallel_state().last;
    // Position q + 30 lies one cogging period (30 degrees) after position q.
    const calc::RunGrid& t = state().calc.multi_pos->results.pos_torque;
    if (positions > 31) {
      double peak = 0.0;
      for (int q = 1; q <= positions; ++q) peak = std::max(peak, std::fabs(double(t.at(q, 1, 1, 1))));
      if (!(peak > 0.0)) peak = 1.0;
      const auto apart = [&](int q) { return std::fabs(t.at(q + 30, 1, 1, 1) - t.at(q, 1, 1, 1)) / peak; };
      last_error = apart(positions - 30);
      period_spread = 0.0;
      for (int q = 1; q + 30 < positions; ++q) period_spread = std::max(period_spread, apart(q));
    }
    qsl::qsl_log_close();
    st.ResumeTiming();
  }
  ::unsetenv("QUELM_THREADS");
  st.counters["nodes"] = nodes;
  st.counters["per_position"] = total / positions;
  st.counters["cpu_per_position"] = cpu / positions;
  st.counters["passes"] = static_cast<double>(stats.passes) / positions;
  st.counters["workers"] = farm.workers;
  st.counters["taken"] = farm.taken;
  st.counters["moves_taken"] = farm.steps_taken;
  st.counters["lead"] = farm.lead;
  // The run's own seconds per position: with workers, its loop less the waiting for their
  // records is the serial part that bounds the speed-up; the end (the final field) follows it.
  st.counters["serial"] = (stats.loop_s - stats.wait_s) / positions;
  st.counters["restore"] = stats.restore_s / positions;
  st.counters["move"] = stats.move_s / positions;
  st.counters["evaluate"] = stats.evaluate_s / positions;
  st.counters["take"] = farm.take_s / positions;
  st.counters["end"] = stats.end_s;
  if (workers == 1) st.counters["solve"] = stats.solve_s / positions;
  if (positions > 31) {
    st.counters["last_error"] = last_error;
    st.counters["period_spread"] = period_spread;
  }
  reset_state();
}
constexpr CoggingRun kPitch20k{"0.55", 31, 30.0f}, kPitch5k{"1.25", 31, 30.0f},
    kShort20k{"0.55", 16, 15.0f}, kShort5k{"1.25", 16, 15.0f}, kPeriod20k{"0.55", 180, 179.0f};

// Arguments: the nodes in thousands (20 or 5) and the workers (0: all usable cores, skipped
// where that is one of the counts listed for the size).
void BM_ParallelCoggingRun(benchmark::State& st) {
  const bool fine = st.range(0) == 20;
  const int workers = static_cast<int>(st.range(1));
  const std::vector<int> listed = fine ? std::vector<int>{1, 2, 4} : std::vector<int>{1, 4, 7, 8};
  const int cores = platform::usable_cores();
  if (workers > cores) {
    st.SkipWithError("more workers than usable cores");
    return;
  }
  if (workers == 0 && std::find(listed.begin(), listed.end(), cores) != listed.end()) {
    st.SkipWithError("all usable cores: the case of that many workers");
    return;
  }
  // One or two workers run the short pitch, the all-core case on two cores among them.
  if ((workers == 0 ? cores : workers) <= 2)
    cogging_run(st, fine ? kShort20k : kShort5k, workers);
  else
    cogging_run(st, fine ? kPitch20k : kPitch5k, workers);
}
BENCHMARK(BM_ParallelCoggingRun)
    ->ArgNames({"knodes", "workers"})
    ->Args({20, 1})
    ->Args({20, 2})
    ->Args({20, 4})
    ->Args({20, 0})
    ->Args({5, 1})
    ->Args({5, 4})
    ->Args({5, 7})
    ->Args({5, 8})
    ->Args({5, 0})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

void BM_ParallelCogging180(benchmark::State& st) {
  if (platform::usable_cores() < 4) {
    st.SkipWithError("fewer than four usable cores");
    return;
  }
  cogging_run(st, kPeriod20k, 0);
}
BENCHMARK(BM_ParallelCogging180)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
