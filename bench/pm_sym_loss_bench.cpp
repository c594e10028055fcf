// The loss run over operating points (`run_models("pm_sym_loss")`) of the 36-slot, 6-pole
// machine of bench/models/slot36_sized.qsl with linear steel, a three-phase single-layer
// winding in its slots and sine currents of a current-waveform file: a cogging run without
// current, then 7 operating points (three speeds, three currents) at 13 rotor positions over one
// electrical period (120 degrees). The node distance in micrometres is the argument (2000 gives
// about 7k nodes). Reported: seconds of wall time per operating point (per_point, the benchmark
// time being the whole run), points, positions, nodes and the peak resident memory (MB).
#include <benchmark/benchmark.h>


#include <algorithm>
#include <filesystem>
#include <lua.hpp>
#include <string>

#include "base/program_state.h"
#include "calc/multiloss/multiloss_state.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "slot36_wound.h"

namespace {

using namespace quelm;

constexpr int kPoints = 7;

// The operating-point file and the run's script variables.
constexpr const char* kSettings = R"(
local ntbi = assert(io.open('bench.NTBI', 'w'))
ntbi:write("Operating points\nSpeed Torque Current\n0 0 0 7\n")
for _, p in ipairs({{1000, 10}, {1000, 20}, {2000, 10}, {2000, 20}, {3000, 10}, {3000, 20},
                    {1500, 15}}) do
  ntbi:write(p[1], " 0 ", p[2], "\n")
end
ntbi:close()
m.move_action = 0     m.arm_length = 100    m.num_pol_pair = 3    m.npols_gen = 6
m.speed = 1000        m.current = 20        m.num_par_wdgs = 1    m.fc_radius = move_radius
m.magn_temp = 20      m.winding_temp = 20   m.nu_move_steps = 13  m.range_phi = 120
m.phi_start = 0       m.pocfilename = 'bench.poc'                 m.ntibfilename = 'bench.NTBI'
)";

void BM_PmSymLossPoints(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_pm_sym_loss");
  double total = 0.0;
  int nodes = 0, points = 0, positions = 0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::slot36_wound_machine(st, kSettings, nodes);
    if (L == nullptr) break;
    double passes = 0.0;
    const bool ran = bench::timed_run_models(st, L, "pm_sym_loss", total, passes);
    points = calc::multiloss_state().op.op_count;
    positions = state().calc.multi_ctrl->num_move_pos;
    if (!ran || passes < 0 || points != kPoints) {
      st.SkipWithError("the run failed; see QUELM-QSL.log in the temporary folder");
      break;
    }
    qsl::qsl_log_close();
    st.ResumeTiming();
  }
  st.counters["points"] = points;
  st.counters["positions"] = positions;
  st.counters["per_point"] = total / std::max(1, points);
  bench::finish_slot36_run(st, kept, nodes);
}
BENCHMARK(BM_PmSymLossPoints)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
