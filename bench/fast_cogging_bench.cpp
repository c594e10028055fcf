// The fast cogging torque calculation (`run_models("cogg_calc")`) of the 36-slot, 6-pole
// machine of bench/models/slot36_sized.qsl with linear steel and the three-phase single-layer
// winding of the multi-position benchmark, no current: 60 rotor positions asked over one
// electrical period (120 degrees), whose no-load flux fixes the phase angles of the windings;
// the run resolves the cogging period (360 / lcm(36, 6) = 10 degrees) in ten steps and so takes
// 121. The node distance in micrometres is the argument (2000 gives about 7k nodes). Reported:
// seconds of wall time per position computed (per_position, the benchmark time being the
// whole run), positions, nodes and the peak resident memory of the process (MB).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <lua.hpp>
#include <string>

#include "base/program_state.h"
#include "calc/multi/multi_ctrl.h"
#include "model/db/db_nodes.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "script_steps.h"

namespace {

using namespace quelm;
using Clock = std::chrono::steady_clock;

constexpr int kPositions = 60;

// The winding: in each pole pitch of 6 slots the sides A, A, -C, -C, B, B; 20 turns a side.
constexpr const char* kWinding = R"(
local keys, seen = {'A', 'C', 'B'}, {}
for k = 0, 35 do
  local group = math.floor(k / 2) % 6
  local phase = keys[group % 3 + 1]
  local dir = group % 2 == 0 and 'wi' or 'wo'
  local x, y = pd2c(52.75, (k + 0.5) * 10)
  if seen[phase] then
    add_to_wdg(x, y, 'wsamekey', dir, 'wser')
  else
    def_new_wdg(x, y, 'yellow', phase, 20, 0, dir)
    seen[phase] = true
  end
end
local poc = assert(io.open('bench.poc', 'w'))
poc:write("3\n1\n2\n3\n0\n240\n120\n120\nsin\n0\n0\n")
poc:close()
m.move_action = 0     m.arm_length = 100    m.num_pol_pair = 3    m.npols_gen = 6
m.skew_angle = 0      m.nu_skew_steps = 0   m.eval_force1 = 0     m.nu_force_pat = 0
m.magn_temp = 20      m.speed = 1000        m.num_par_wdgs = 1    m.nu_move_steps = 60
m.range_phi = 120     m.phi_start = 0       m.fc_mult_move_type = 0
m.fc_radius1 = move_radius                  m.fc_radius2 = 0      m.pocfilename = 'bench.poc'
)";

void BM_FastCogging(benchmark::State& st) {
  const std::filesystem::path kept = std::filesystem::current_path();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quelm_bench_fast_cogging";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/slot36_sized.qsl";
  const std::string spacing = std::to_string(static_cast<double>(st.range(0)) / 1000.0);
  double total = 0.0;
  int nodes = 0, positions = 0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::run_model_script(st, script, spacing);
    if (L == nullptr) break;
    if (!bench::call(st, L, "lay_chains") || !bench::call(st, L, "mesh") ||
        !bench::call(st, L, "materials"))
      break;
    if (luaL_dostring(L, kWinding) != LUA_OK) {
      st.SkipWithError(lua_tostring(L, -1));
      break;
    }
    nodes = model::get_numnd();
    st.ResumeTiming();
    const auto t0 = Clock::now();
    const int failed = luaL_dostring(L, "passes = run_models('cogg_calc')");
    total = std::chrono::duration<double>(Clock::now() - t0).count();
    st.PauseTiming();
    lua_getglobal(L, "passes");
    const double passes = lua_tonumber(L, -1);
    lua_pop(L, 1);
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    positions = mc.num_move_pos;
    if (failed != LUA_OK || passes <= 0 || positions < kPositions) {
      st.SkipWithError("the run failed; see QUELM-QSL.log in the temporary folder");
      break;
    }
    qsl::qsl_log_close();
    st.ResumeTiming();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  st.counters["nodes"] = nodes;
  st.counters["positions"] = positions;
  st.counters["per_position"] = total / std::max(1, positions);
  st.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::filesystem::current_path(kept);
  reset_state();
}
BENCHMARK(BM_FastCogging)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
