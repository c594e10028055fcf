// The fast cogging torque calculation (`run_models("cogg_calc")`) of the 36-slot, 6-pole
// machine of bench/models/slot36_sized.qsl with linear steel and the three-phase single-layer
// winding of the multi-position benchmark, no current: 60 rotor positions asked over one
// electrical period (120 degrees), whose no-load flux fixes the phase angles of the windings;
// the run resolves the cogging period (360 / lcm(36, 6) = 10 degrees) in ten steps and so takes
// 121. The node distance in micrometres is the argument (2000 gives about 7k nodes). Reported:
// seconds of wall time per position computed (per_position, the benchmark time being the
// whole run), positions, nodes and the peak resident memory of the process (MB).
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

constexpr int kPositions = 60;

// The run's script variables.
constexpr const char* kSettings = R"(
m.move_action = 0     m.arm_length = 100    m.num_pol_pair = 3    m.npols_gen = 6
m.skew_angle = 0      m.nu_skew_steps = 0   m.eval_force1 = 0     m.nu_force_pat = 0
m.magn_temp = 20      m.speed = 1000        m.num_par_wdgs = 1    m.nu_move_steps = 60
m.range_phi = 120     m.phi_start = 0       m.fc_mult_move_type = 0
m.fc_radius1 = move_radius                  m.fc_radius2 = 0      m.pocfilename = 'bench.poc'
)";

void BM_FastCogging(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_fast_cogging");
  double total = 0.0;
  int nodes = 0, positions = 0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::slot36_wound_machine(st, kSettings, nodes);
    if (L == nullptr) break;
    double passes = 0.0;
    const bool ran = bench::timed_run_models(st, L, "cogg_calc", total, passes);
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    positions = mc.num_move_pos;
    if (!ran || passes <= 0 || positions < kPositions) {
      st.SkipWithError("the run failed; see QUELM-QSL.log in the temporary folder");
      break;
    }
    qsl::qsl_log_close();
    st.ResumeTiming();
  }
  st.counters["positions"] = positions;
  st.counters["per_position"] = total / std::max(1, positions);
  bench::finish_slot36_run(st, kept, nodes);
}
BENCHMARK(BM_FastCogging)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
