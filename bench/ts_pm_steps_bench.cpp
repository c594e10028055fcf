// Steps per second of the time step on the 36-slot, 6-pole machine of
// bench/models/slot36_sized.qsl at about 10k nodes (first argument: the node distance in
// micrometres), its three-phase winding of bench/slot36_wound.h fed by sine currents of 10 A at
// 150 Hz, 3000 1/min, the rotor turning through the sliding interface at 44.55 mm in fixed steps
// of one node pitch of the interface (T/196): with linear steel and with the steel on the M330
// curve (second argument 0 or 1). The run starts with a few untimed steps (the field from zero,
// the first steps' passes), then the timed steps continue it (third argument: how many). The
// fourth argument is the road: 0 the direct step (calc_field_ts, direct solver), 1 the
// iterative step (calc_field_ts, iterative solver), 2 the current formulation
// (calc_field_ts_dcur).
// Reported: steps per second of the timed steps, the nonlinear passes per step, the symbolic
// analyses, numeric factorisations and iterations with kept factors per step, the nodes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "slot36_wound.h"
#include "ts_step_counters.h"
#include "ts/ts_runs.h"
#include "ts/ts_state.h"

namespace {

using namespace quelm;

constexpr double kSpeed = 3000.0;                        // 1/min
constexpr int kWarmSteps = 4;

// The machine data, the sine currents and the speed; the steel on the M330 curve when asked.
std::string settings(bool nonlinear) { return bench::slot36_time_run_settings(nonlinear, kSpeed); }

void BM_TsPmSteps(benchmark::State& st) {
  const bool nonlinear = st.range(1) != 0;
  const int timed = static_cast<int>(st.range(2));
  const int road = static_cast<int>(st.range(3));
  const auto run_in_time = [road](const ts::TsRunArgs& a, float& end, int& status, std::string& msg) {
    if (road == 2) {
      status = ts::calc_field_ts_dcur(a, end, msg, 200).code;
    } else {
      status = ts::calc_field_ts(a, end, msg, 200).code;
    }
  };
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_ts_pm_steps");
  int nodes = 0;
  bench::TsStepCounters counted;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::slot36_wound_machine(st, settings(nonlinear).c_str(), nodes);
    if (L == nullptr) break;
    control().direct_solver = road == 0 ? 1 : 0;
    const float dt = static_cast<float>(bench::slot36_pitch_step(kSpeed));
    float end = 0.0f;
    int status = 0;
    std::string msg;
    const ts::TsRunArgs warm{0, kWarmSteps * dt, 0.999f * dt, dt, dt, 0.01f, 0.1f};
    run_in_time(warm, end, status, msg);
    if (status != 0) {
      st.SkipWithError(msg.c_str());
      break;
    }
    counted.begin();
    const ts::TsRunArgs run{4, timed * dt, 0.999f * dt, dt, dt, 0.01f, 0.1f};
    st.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    run_in_time(run, end, status, msg);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    st.PauseTiming();
    if (status != 0) {
      st.SkipWithError(msg.c_str());
      break;
    }
    counted.end(seconds);
    st.ResumeTiming();
  }
  counted.report(st);
  bench::finish_slot36_run(st, kept, nodes);
}

BENCHMARK(BM_TsPmSteps)
    ->ArgNames({"um", "nonlinear", "steps", "road"})
    ->Args({1420, 0, 40, 0})
    ->Args({1420, 1, 10, 0})
    ->Args({1420, 1, 3, 1})
    ->Args({1420, 1, 3, 2})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
