// Steps per second of the three roads of the time step on the build of examples/pm_transient.qsl
// (the 36-slot, 6-pole surface-magnet machine with open windings) at the node distance of the
// first argument (micrometres; 1550: 10 841 nodes), the steel on the M330 curve, 1500 1/min, one
// node pitch of the sliding circle a step (T/180 at 1550 um). The run starts with three untimed
// steps (the field from zero), then the timed steps continue it (second argument: how many).
// The third argument is the road: 0 the direct step (calc_field_ts, direct solver), 1 the
// iterative step (calc_field_ts, iterative solver), 2 the current formulation
// (calc_field_ts_dcur).
// Reported: steps per second of the timed steps, the nonlinear passes per step, the symbolic
// analyses, numeric factorisations and iterations with kept factors per step, the nodes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "bench_folder.h"
#include "model/db/db_nodes.h"
#include "script_steps.h"
#include "slot36_wound.h"
#include "ts_step_counters.h"
#include "ts/ts_runs.h"
#include "ts/ts_state.h"

namespace {

using namespace quelm;

constexpr double kSpeed = 1500.0;  // 1/min
constexpr int kWarmSteps = 3;

// The example up to its run in time, written beside the steel's curve file.
bool write_example_build(benchmark::State& st) {
  const std::string source = std::string(QUELM_SOURCE_DIR) + "/examples/";
  std::ifstream in(source + "pm_transient.qsl");
  std::stringstream whole;
  whole << in.rdbuf();
  std::string text = whole.str();
  const std::size_t at = text.find("-- 1. The periods in time at the prescribed speed");
  if (at == std::string::npos) {
    st.SkipWithError("examples/pm_transient.qsl has no run in time to cut before");
    return false;
  }
  text.erase(at);
  std::ofstream("pm_transient.qsl") << text;
  std::filesystem::copy_file(source + "M330.MC", "M330.MC",
                             std::filesystem::copy_options::overwrite_existing);
  return true;
}

void BM_TsPmTransientSteps(benchmark::State& st) {
  const std::string spacing = std::to_string(static_cast<double>(st.range(0)) / 1000.0);
  const int timed = static_cast<int>(st.range(1));
  const int road = static_cast<int>(st.range(2));
  const bench::BenchFolder folder("quelm_bench_ts_pm_transient_steps");
  int nodes = 0;
  bench::TsStepCounters counted;
  for (auto _ : st) {
    st.PauseTiming();
    if (!write_example_build(st)) break;
    reset_state();
    qsl::qsl_log_open(1);
    qsl::QslContext& context = qsl::qsl_state().context;
    qsl::qsl_context_create(context);
    if (qsl::qsl_run_script(context, "pm_transient.qsl",
                            {"quelm", "-b", "pm_transient.qsl", spacing, "0", "1", "M330",
                             std::to_string(kSpeed)}) != 0) {
      st.SkipWithError("the example's build failed; see QUELM-QSL.log in the temporary folder");
      break;
    }
    nodes = model::get_numnd();
    control().direct_solver = road == 0 ? 1 : 0;
    if (luaL_dostring(context.L, ("set_speed(" + std::to_string(kSpeed) + ") set_calc_mode(0, 0, 0)").c_str()) !=
        LUA_OK) {
      st.SkipWithError(lua_tostring(context.L, -1));
      break;
    }
    const float dt = static_cast<float>(bench::slot36_pitch_step(kSpeed));
    const auto run_in_time = [road](const ts::TsRunArgs& a, float& end, int& status, std::string& msg) {
      if (road == 2) {
        status = ts::calc_field_ts_dcur(a, end, msg, 200).code;
      } else {
        status = ts::calc_field_ts(a, end, msg, 200).code;
      }
    };
    float end = 0.0f;
    int status = 0;
    std::string msg;
    run_in_time({0, kWarmSteps * dt, 0.999f * dt, dt, dt, 0.01f, 0.1f}, end, status, msg);
    if (status != 0) {
      st.SkipWithError(msg.c_str());
      break;
    }
    counted.begin();
    st.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    run_in_time({4, timed * dt, 0.999f * dt, dt, dt, 0.01f, 0.1f}, end, status, msg);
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
  st.counters["nodes"] = nodes;
  reset_state();
}

BENCHMARK(BM_TsPmTransientSteps)
    ->ArgNames({"um", "steps", "road"})
    ->Args({1550, 6, 0})
    ->Args({1550, 6, 1})
    ->Args({1550, 6, 2})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
