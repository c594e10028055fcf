// The fast multi-position calculation (`run_models("mult_cal_fast")`) of the 36-slot, 6-pole
// machine of bench/models/slot36_sized.qsl with linear steel, a three-phase single-layer
// winding in its slots (two slots per pole and phase) and sine currents of a current-waveform
// file: 4 current steps up to the peak current at 13 rotor positions over one electrical
// period (120 degrees), 52 field solutions (a solution costs the same whatever the steps:
// more steps repeat it). The node distance in micrometres is the argument
// (2000 gives about 7k nodes). Reported: seconds of wall time per solution (per_solve, the
// benchmark time being the whole run), positions, current steps, nodes and the peak resident
// memory of the process (MB).
#include <benchmark/benchmark.h>


#include <algorithm>
#include <filesystem>
#include <lua.hpp>
#include <string>

#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "slot36_wound.h"

namespace {

using namespace quelm;

constexpr int kPositions = 13;
constexpr int kCurrentSteps = 4;

// The run's script variables.
constexpr const char* kSettings = R"(
m.move_action = 0     m.arm_length = 100    m.num_pol_pair = 3    m.npols_gen = 6
m.skew_angle = 0      m.nu_skew_steps = 0   m.nu_force_pat = 0    m.current = 20
m.angl_i_up = 0       m.num_par_wdgs = 1    m.cur_control = 1     m.max_current = 100
m.num_cur_steps = 4   m.nu_move_steps = 13  m.range_phi = 120     m.phi_start = 0
m.speed = 1000        m.fc_mult_move_type = 0 m.loss_funct = 0    m.loss_fact = 1
m.fc_radius1 = move_radius                  m.fc_radius2 = 0      m.pocfilename = 'bench.poc'
)";

void BM_FastMultiCurrentSteps(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_fast_multi");
  double total = 0.0;
  int nodes = 0, positions = 0, steps = 0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::slot36_wound_machine(st, kSettings, nodes);
    if (L == nullptr) break;
    double passes = 0.0;
    const bool ran = bench::timed_run_models(st, L, "mult_cal_fast", total, passes);
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    positions = mc.num_move_pos;
    steps = mc.nsteps;
    if (!ran || passes <= 0 || positions != kPositions || steps != kCurrentSteps) {
      st.SkipWithError("the run failed; see QUELM-QSL.log in the temporary folder");
      break;
    }
    qsl::qsl_log_close();
    st.ResumeTiming();
  }
  st.counters["positions"] = positions;
  st.counters["current_steps"] = steps;
  st.counters["per_solve"] = total / std::max(1, positions * steps);
  bench::finish_slot36_run(st, kept, nodes);
}
BENCHMARK(BM_FastMultiCurrentSteps)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
