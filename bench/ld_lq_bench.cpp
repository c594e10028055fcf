// The fast Ld-Lq identification (`run_models("ld_lq_fast")`) of the 12-slot, 10-pole
// surface-magnet machine of bench/models/spm12_sized.qsl (steel M330) with a three-phase
// winding of one coil side per slot: the no-load run over one electrical period (72 degrees)
// in 19 positions, then the grid of 2 current steps up to 20 A peak by 4 current angles (0,
// -30, -60, -90 degrees) over the same positions. The node distance in micrometres is the
// argument (1180 gives about 10k nodes). Reported: the wall time of the whole run (the
// benchmark time) and seconds per grid point (the run over its 8 points with current and the
// no-load run, which solves as many positions).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <lua.hpp>
#include <string>

#include "base/program_state.h"
#include "calc/multi/multi_ctrl.h"
#include "model/db/db_nodes.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "script_steps.h"
#include "slot36_wound.h"

namespace {

using namespace quelm;

constexpr int kLdLqCurrentSteps = 2;
constexpr int kLdLqAngles = 4;
constexpr int kLdLqGridPoints = kLdLqCurrentSteps * kLdLqAngles;

// The winding (per slot phase and direction; 20 turns a side), the current-waveform file and
// the run's script variables.
constexpr const char* kLdLqSettings = R"(
local names, seen = {'A', 'B', 'C'}, {}
local slot_phase = {[0] = {1, 'wi'}, {1, 'wo'}, {2, 'wo'}, {2, 'wi'}, {3, 'wi'}, {3, 'wo'},
                    {1, 'wo'}, {1, 'wi'}, {2, 'wi'}, {2, 'wo'}, {3, 'wo'}, {3, 'wi'}}
for k = 0, 11 do
  local p = slot_phase[k]
  local x, y = pd2c(43, (k + 0.5) * 30)
  if seen[p[1]] then add_to_wdg(x, y, 'wsamekey', p[2], 'wser')
  else def_new_wdg(x, y, 'yellow', names[p[1]], 20, 0, p[2]) seen[p[1]] = true end
end
local poc = assert(io.open('bench.poc', 'w'))
poc:write("3\n1\n2\n3\n0\n120\n240\n72\nsin\n0\n0\n")
poc:close()
m.move_action = 0     m.arm_length = 100    m.num_pol_pair = 5  m.npols_gen = 10
m.speed = 1000        m.skew_angle = 0      m.nu_skew_steps = 0
m.current = 20        m.num_par_wdgs = 1    m.magn_temp = 20    m.fc_radius = 34.5
m.num_cur_steps = 2   m.nu_beta_steps = 4   m.beta_max = 0      m.beta_min = -90
m.nu_move_steps = 19  m.range_phi = 72      m.phi_start = 0     m.pm_eff_aktiv = 0
m.calc_fe_loss = 0    m.pocfilename = 'bench.poc'
)";

void BM_LdLqFast(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_ld_lq_fast");
  double total = 0.0, per_point = 0.0;
  int nodes = 0;
  for (auto _ : st) {
    st.PauseTiming();
    const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/spm12_sized.qsl";
    const std::string spacing = std::to_string(static_cast<double>(st.range(0)) / 1000.0);
    lua_State* L = bench::run_model_script(st, script, spacing);
    if (L == nullptr) break;
    if (!bench::call(st, L, "lay_chains") || !bench::call(st, L, "mesh") ||
        !bench::call(st, L, "solve"))
      break;
    if (luaL_dostring(L, kLdLqSettings) != LUA_OK) {
      st.SkipWithError(lua_tostring(L, -1));
      break;
    }
    nodes = model::get_numnd();
    double status = 0.0;
    const bool ran = bench::timed_run_models(st, L, "ld_lq_fast", total, status);
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    // The grid holds the zero current besides the current steps.
    if (!ran || status < 0 || (mc.n_cur - 1) * mc.n_beta != kLdLqGridPoints) {
      st.SkipWithError("the run failed; see QUELM-QSL.log in the temporary folder");
      break;
    }
    per_point = total / (kLdLqGridPoints + 1);
    qsl::qsl_log_close();
    st.ResumeTiming();
  }
  st.counters["s_per_point"] = per_point;
  bench::finish_slot36_run(st, kept, nodes);
}
BENCHMARK(BM_LdLqFast)->Arg(1180)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
