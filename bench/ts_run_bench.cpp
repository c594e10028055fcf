// A whole transient run of the 36-slot, 6-pole machine of bench/models/slot36_sized.qsl (first
// argument: the node distance in micrometres; 820 gives about 30k nodes, 1420 about 10k, 2000
// about 7k) with its steel on the M330 curve, the sliding interface at 44.55 mm and the
// three-phase winding of bench/slot36_wound.h fed by sine currents of 10 A at 150 Hz: one
// electrical period at 3000 1/min in fixed steps of one node pitch of the interface (about 200:
// 196 at 1420 um), the rotor turning through the interface,
// by (second argument)
//   0 calc_field_ts with the direct step, 1 calc_field_ts with the iterative step,
//   2 calc_field_ts_dcur (the current formulation, which leaves the iterative solver chosen).
// The third argument is the number of those steps run: 100 the first half period, 20 its first
// tenth (the first steps start from zero field and take more passes than the rest), 2 its
// first hundredth. The direct step at about 10k nodes over the first tenth and the first half
// period (most of its steps after the rise of the field); the
// iterative and the current-formulation steps, whose steps take some 300 to 450 passes
// each (1.8 to 2.8 s a step, solved with the direct solver's kept factors), at about 7k nodes
// over the first two steps, whose
// time a step is the figure they are measured by (more steps would add minutes to the benchmark
// program on two cores).
// Reported: the wall time of the run and of one step (s), the nonlinear passes per step
// (`ts_state().passes`), the steps, the nodes and the peak resident memory of the process (MB).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <lua.hpp>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "slot36_wound.h"
#include "ts/ts_runs.h"
#include "ts/ts_state.h"

namespace {

using namespace quelm;

constexpr int kSteps = 200;  // about one electrical period
constexpr double kSpeed = 3000.0;                           // 1/min

// The steel on the M330 curve, the machine data, the sine currents and the speed.
std::string settings() { return bench::slot36_time_run_settings(true, kSpeed); }

void BM_TsRun(benchmark::State& st) {
  const int kind = static_cast<int>(st.range(1));
  const int run_steps = static_cast<int>(st.range(2));
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_ts_run");
  int nodes = 0, steps = 0;
  double seconds = 0.0, passes = 0.0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::slot36_wound_machine(st, settings().c_str(), nodes);
    if (L == nullptr) break;
    control().direct_solver = kind == 0 ? 1 : 0;
    const long long passes0 = ts::ts_state().passes;
    const double dt = bench::slot36_pitch_step(kSpeed);
    const ts::TsRunArgs a{0, static_cast<float>(run_steps * dt), static_cast<float>(0.999 * dt),
                          static_cast<float>(dt), static_cast<float>(dt), 0.01f, 0.1f};
    float end = 0.0f;
    int status = 0;
    std::string msg;
    st.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    if (kind == 2) {
      status = ts::calc_field_ts_dcur(a, end, msg, 80).code;
    } else {
      status = ts::calc_field_ts(a, end, msg, 80).code;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    st.PauseTiming();
    if (status != 0) {
      st.SkipWithError(msg.c_str());
      break;
    }
    steps = ts::ts_state().step;
    passes = static_cast<double>(ts::ts_state().passes - passes0);
    st.ResumeTiming();
  }
  st.counters["run_s"] = seconds;
  st.counters["steps"] = steps;
  st.counters["step_s"] = seconds / std::max(1, steps);
  st.counters["passes_per_step"] = passes / std::max(1, steps);
  bench::finish_slot36_run(st, kept, nodes);
}

BENCHMARK(BM_TsRun)
    ->ArgNames({"um", "run", "steps"})
    ->Args({1420, 0, 20})
    ->Args({2000, 1, 2})
    ->Args({2000, 2, 2})
    ->Args({1420, 0, kSteps / 2})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
