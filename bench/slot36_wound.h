// The 36-slot, 6-pole machine of bench/models/slot36_sized.qsl as the fast-run benchmarks set
// it up: meshed with linear steel, a three-phase single-layer winding in its slots and a
// current-waveform file of sine currents, in a temporary working folder.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <filesystem>
#include <lua.hpp>
#include <string>

#include "base/program_state.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "bench_folder.h"
#include "script_steps.h"

namespace quelm::bench {

// The winding: in each pole pitch of 6 slots the sides A, A, -C, -C, B, B; 20 turns a side,
// each side added to its phase by the phase's key ('wsamekey' would add it to the winding made
// last). Then the current-waveform file bench.poc: three phases, 120 degrees apart, sine.
inline constexpr const char* kSlot36Winding = R"(
local keys, key_of = {'A', 'C', 'B'}, {}
for k = 0, 35 do
  local group = math.floor(k / 2) % 6
  local phase = keys[group % 3 + 1]
  local dir = group % 2 == 0 and 'wi' or 'wo'
  local x, y = pd2c(52.75, (k + 0.5) * 10)
  if key_of[phase] then
    add_to_wdg(x, y, key_of[phase], dir, 'wser')
  else
    key_of[phase] = def_new_wdg(x, y, 'yellow', phase, 20, 0, dir)
  end
end
local poc = assert(io.open('bench.poc', 'w'))
poc:write("3\n1\n2\n3\n0\n240\n120\n120\nsin\n0\n0\n")
poc:close()
)";

// A fresh program state with the machine at the node distance of the benchmark's argument
// (micrometres): chains, mesh, materials, the winding and its current-waveform file, then
// `settings` (the run's script variables and files) run. The script's Lua state and the node
// count, or nullptr (with the error on the benchmark) when a step failed.
inline lua_State* slot36_wound_machine(benchmark::State& st, const char* settings, int& nodes) {
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/slot36_sized.qsl";
  const std::string spacing = std::to_string(static_cast<double>(st.range(0)) / 1000.0);
  lua_State* L = run_model_script(st, script, spacing);
  if (L == nullptr) return nullptr;
  if (!call(st, L, "lay_chains") || !call(st, L, "mesh") || !call(st, L, "materials"))
    return nullptr;
  if (luaL_dostring(L, kSlot36Winding) != LUA_OK || luaL_dostring(L, settings) != LUA_OK) {
    st.SkipWithError(lua_tostring(L, -1));
    return nullptr;
  }
  nodes = model::get_numnd();
  return L;
}

// Runs `run_models(name)` as the timed part of the benchmark: its wall time (s) into
// `seconds`, what it gave into `passes`; false when the call raised an error.
inline bool timed_run_models(benchmark::State& st, lua_State* L, const char* name,
                             double& seconds, double& passes) {
  const std::string code = "passes = run_models('" + std::string(name) + "')";
  st.ResumeTiming();
  const auto t0 = std::chrono::steady_clock::now();
  const int failed = luaL_dostring(L, code.c_str());
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  st.PauseTiming();
  lua_getglobal(L, "passes");
  passes = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return failed == LUA_OK;
}

// The end of a run benchmark on the machine: the node count and the peak memory as counters,
// the folder of the benchmark left for `kept`, the default state back.
inline void finish_slot36_run(benchmark::State& st, const std::filesystem::path& kept,
                              int nodes) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  st.counters["nodes"] = nodes;
  st.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::filesystem::current_path(kept);
  reset_state();
}

// The step length (s) that turns the rotor at `speed` (1/min) by one node pitch of the sliding
// circle, the nodes of the circle at 44.5 mm counted in the mesh: a run in fixed steps at a
// prescribed speed turns by whole pitches (588 nodes at 1420 um: 0.612 degrees, T/196 at
// 3000 1/min).
inline double slot36_pitch_step(double speed) {
  const model::NodTable& nt = model::db().nod_table;
  int on_circle = 0;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    const auto K = static_cast<std::size_t>(k);
    if (std::fabs(std::hypot(static_cast<double>(nt.x[K]), static_cast<double>(nt.y[K])) - 0.0445) < 1e-6)
      ++on_circle;
  }
  const double omega = speed / 60.0 * 2.0 * std::numbers::pi;
  return on_circle > 0 && omega > 0.0 ? 2.0 * std::numbers::pi / on_circle / omega : 0.0;
}

// The settings of a run in time on that machine: its machine data, sine currents of 10 A peak
// 120 degrees apart and the speed; the stator and rotor steel on the M330 curve when asked.
inline std::string slot36_time_run_settings(bool nonlinear, double speed) {
  const std::string steel = std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC";
  std::string s = "local function at(r1, r2, a) return pd2c((r1 + r2) / 2, a) end\n";
  if (nonlinear) {
    s += "local x, y = at(0, 40, 0)\n"
         "def_mat_fm_nlin(x, y, 4, '" + steel + "', 100)\n"
         "x, y = at(60, 75, 0)\n"
         "def_mat_fm_nlin(x, y, 4, '" + steel + "', 100)\n";
  }
  s += "m.num_poles = 6 m.npols_gen = 6 m.tot_num_slot = 36 m.num_slots = 36\n"
       "m.arm_length = 100 m.fc_radius = move_radius m.sl_radius = 44.55\n"
       "m.skew_angle = 0 m.nu_skew_steps = 0 m.num_par_wdgs = 1\n"
       "pre_models('basic_modpar')\n"
       "for key = 1, 3 do\n"
       "  def_ext_source(key, 'current', 10, 'sinus', (key - 1) * 120, 150)\n"
       "end\n"
       "set_speed(" + std::to_string(speed) + ")\n"
       "set_calc_mode(0, 0, 0)\n";
  return s;
}

}  // namespace quelm::bench
