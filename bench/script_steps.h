// What the benchmarks that run a model script step by step share: the processor time of the
// process (and of its workers), the model script run on a fresh program state and the call of one of its step
// functions.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <ctime>
#include <stdexcept>
#include <lua.hpp>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/eval/eval_state.h"
#include "calc/magstat/curve_loading.h"
#include "calc/multi/move_paths.h"
#include "calc/solver/solver_control.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::bench {

// Processor time of the process, seconds.
inline double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Processor time of the process and of its children reaped so far (the workers of the runs
// over positions, reaped at the end of their farm), user and system, seconds.
inline double cpu_seconds_with_children() {
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
  };
  rusage self{}, children{};
  getrusage(RUSAGE_SELF, &self);
  getrusage(RUSAGE_CHILDREN, &children);
  return seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(children.ru_utime) +
         seconds(children.ru_stime);
}

// Minor page faults of the process and of its children reaped so far: the pages a run took
// from the system afresh (a buffer allocated anew, a page of the run written by a worker).
inline double minor_faults_with_children() {
  rusage self{}, children{};
  getrusage(RUSAGE_SELF, &self);
  getrusage(RUSAGE_CHILDREN, &children);
  return static_cast<double>(self.ru_minflt) + static_cast<double>(children.ru_minflt);
}

// A fresh program state with the model script run in batch mode with its one argument; the
// script's Lua state, or nullptr (with the error on the benchmark) when the script failed.
inline lua_State* run_model_script(benchmark::State& st, const std::string& script,
                                   const std::string& argument) {
  reset_state();
  qsl::qsl_log_open(1);
  qsl::QslContext& context = qsl::qsl_state().context;
  qsl::qsl_context_create(context);
  if (qsl::qsl_run_script(context, script, {"quelm", "-b", script, argument}) != 0) {
    st.SkipWithError("the script failed; see QUELM-QSL.log in the temporary folder");
    return nullptr;
  }
  return context.L;
}

// Calls the script's global function `name`; false (with the error on the benchmark) on failure.
inline bool call(benchmark::State& st, lua_State* L, const char* name) {
  lua_getglobal(L, name);
  if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
    st.SkipWithError(lua_tostring(L, -1));
    lua_pop(L, 1);
    return false;
  }
  return true;
}

// The three-phase winding of bench/models/spm12_sized.qsl (per slot its phase and direction;
// 20 turns a side), for the settings of the runs on it. Each side is added to its phase by the
// phase's key ('wsamekey' would add it to the winding made last).
inline constexpr const char* kSpm12Winding = R"(
local names, key_of = {'A', 'B', 'C'}, {}
local slot_phase = {[0] = {1, 'wi'}, {1, 'wo'}, {2, 'wo'}, {2, 'wi'}, {3, 'wi'}, {3, 'wo'},
                    {1, 'wo'}, {1, 'wi'}, {2, 'wi'}, {2, 'wo'}, {3, 'wo'}, {3, 'wi'}}
for k = 0, 11 do
  local p = slot_phase[k]
  local x, y = pd2c(43, (k + 0.5) * 30)
  if key_of[p[1]] then add_to_wdg(x, y, key_of[p[1]], p[2], 'wser')
  else key_of[p[1]] = def_new_wdg(x, y, 'yellow', names[p[1]], 20, 0, p[2]) end
end
)";

// The sized surface-magnet motor of bench/models/spm12_sized.qsl at the node spacing
// `spacing_micro` / 1000 mm: built, meshed and solved, then `settings` run in its script state.
// The script state, or nullptr with the benchmark skipped when a step fails.
inline lua_State* solved_spm12(benchmark::State& st, long spacing_micro, const char* settings) {
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/spm12_sized.qsl";
  const std::string spacing = std::to_string(static_cast<double>(spacing_micro) / 1000.0);
  lua_State* L = run_model_script(st, script, spacing);
  if (L == nullptr) return nullptr;
  if (!call(st, L, "lay_chains") || !call(st, L, "mesh") || !call(st, L, "solve"))
    return nullptr;
  if (luaL_dostring(L, settings) != LUA_OK) {
    st.SkipWithError(lua_tostring(L, -1));
    return nullptr;
  }
  return L;
}

// Runs `code` in the script state, reads the radius of the move path that the model script
// left in `move_radius` (mm) as metres, and loads the curves for the calculation. False, with
// the benchmark skipped, when either fails.
inline bool run_and_load_curves(lua_State* L, const std::string& code, benchmark::State& st,
                                double& radius) {
  if (luaL_dostring(L, code.c_str()) != LUA_OK) {
    st.SkipWithError(lua_tostring(L, -1));
    return false;
  }
  lua_getglobal(L, "move_radius");
  radius = lua_tonumber(L, -1) * 1e-3;
  lua_pop(L, 1);
  int status = 0;
  std::string curve_text, check_text;
  status = calc::load_mc_for_calc(curve_text, check_text).code;
  if (status != 0) {
    st.SkipWithError("the curves were not loaded");
    return false;
  }
  return true;
}

// The no-load multi-position run of a machine script's model: nonlinear passes to 0.05 %, the
// pole pairs, the poles in the model and the length (mm), `positions` over `range_deg` degrees
// from 0, the force path on the move path of `move_radius` (m).
inline void set_no_load_run(int pole_pairs, int poles_in_model, float length_mm, int positions,
                            float range_deg, double move_radius) {
  state().calc.fe_contr->num_nonl_it = 300.0f;
  state().calc.fe_contr->error_perm = 0.05f;
  state().calc.solver->permode = 1;
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = pole_pairs;
  mp.npols_gen = poles_in_model;
  mp.arm_length = length_mm;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.move_action = 0;
  mc.nmove = positions;
  mc.keep_positions = 1;
  mc.range_phi = range_deg;
  mc.phi_start = mc.move_start = 0.0f;
  mc.nsteps = 1;
  mc.currents[0] = 1.0f;
  mc.n_beta = 1;
  mc.force_eval = 1;
  mc.reset_to_start = 1;
  control().ctrl_word_block.set_logical(kWordMoveFlag, true);
  calc::PathSpec spec;
  spec.x1 = static_cast<float>(move_radius);
  std::vector<float> xs, ys;
  calc::def_move_path(spec, xs, ys);
  if (calc::set_path_slot(calc::kSlotForcePath1, xs, ys) != 0)
    throw std::runtime_error("set_no_load_run: the force path was refused");
}

}  // namespace quelm::bench
