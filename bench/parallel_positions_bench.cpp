// A cogging run of the twelve-slot surface-magnet machine of bench/models/spm4_12_gap.qsl at
// about 20,000 nodes (scale 0.55), M330 steel on its B(H) curve, no load: `calc_field_multi`
// over one slot pitch (30 degrees) in 31 positions, each from the initial reluctivities, with
// 1, 2, 4 and 8 workers (QUELM_THREADS; a count above the usable cores is skipped). The
// benchmark time is the wall time of the run. Reported: per_position (seconds of wall time per
// position), workers (the workers the run used), taken (solutions taken over from the workers:
// the positions' and the final field's), nodes; the run's own seconds per position: serial
// (its loop less the waiting for the workers, which bounds the speed-up), restore, move,
// evaluate and take (checking and taking over the workers' solutions), the serial run's solve;
// and end, the seconds of the run's end (the final field, the end evaluations and files).
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "calc/multi/multi_ctrl.h"
#include "calc/multirun/multi_run.h"
#include "calc/parallel/position_farm.h"
#include "calc/solver/solver_control.h"
#include "model/db/db_nodes.h"
#include "platform/worker_processes.h"
#include "qsl/runtime/qsl_run.h"
#include "script_steps.h"

namespace {

using namespace quelm;
using Clock = std::chrono::steady_clock;

constexpr int kPositions = 31;
constexpr double kMoveRadius = 29.5e-3;  // m, the middle of the gap ring

void BM_ParallelCoggingRun(benchmark::State& st) {
  const int workers = static_cast<int>(st.range(0));
  if (workers > platform::usable_cores()) {
    st.SkipWithError("more workers than usable cores");
    return;
  }
  const std::filesystem::path kept = std::filesystem::current_path();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "quelm_bench_parallel_positions";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/spm4_12_gap.qsl";
  ::setenv("QUELM_THREADS", std::to_string(workers).c_str(), 1);
  double total = 0.0;
  int nodes = 0;
  calc::MultiRunStats stats;
  calc::FarmStats farm;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::run_model_script(st, script, "0.55");
    if (L == nullptr) break;
    set_solver_flag(1);
    double radius = 0.0;
    if (!bench::call(st, L, "lay_chains") || !bench::call(st, L, "mesh") ||
        !bench::run_and_load_curves(L, "materials()", st, radius))
      break;
    bench::set_no_load_run(2, 4, 1000.0f, kPositions, 30.0f, kMoveRadius);
    nodes = model::get_numnd();
    st.ResumeTiming();
    const auto t0 = Clock::now();
    calc::MultiRunArgs args;
    calc::calc_field_multi(args);
    total = std::chrono::duration<double>(Clock::now() - t0).count();
    st.PauseTiming();
    if (args.status != 0 || args.stats.positions != kPositions) {
      st.SkipWithError(("the run ended with status " + std::to_string(args.status) + ": " +
                        args.message).c_str());
      break;
    }
    stats = args.stats;
    farm = calc::parallel_state().last;
    qsl::qsl_log_close();
    st.ResumeTiming();
  }
  ::unsetenv("QUELM_THREADS");
  st.counters["nodes"] = nodes;
  st.counters["per_position"] = total / kPositions;
  st.counters["workers"] = farm.workers;
  st.counters["taken"] = farm.taken;
  // The run's own seconds per position: with workers, its loop less the waiting for their
  // records is the serial part that bounds the speed-up; the end (the final field) follows it.
  st.counters["serial"] = (stats.loop_s - stats.wait_s) / kPositions;
  st.counters["restore"] = stats.restore_s / kPositions;
  st.counters["move"] = stats.move_s / kPositions;
  st.counters["evaluate"] = stats.evaluate_s / kPositions;
  st.counters["take"] = farm.take_s / kPositions;
  st.counters["end"] = stats.end_s;
  if (workers == 1) st.counters["solve"] = stats.solve_s / kPositions;
  std::filesystem::current_path(kept);
  reset_state();
}
BENCHMARK(BM_ParallelCoggingRun)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
