// What the benchmarks that run a model script step by step share: the processor time of the
// process, the model script run on a fresh program state and the call of one of its step
// functions.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>
#include <lua.hpp>
#include <string>

#include "base/program_state.h"
#include "calc/magstat/curve_loading.h"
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
  calc::load_mc_for_calc(status, curve_text, check_text);
  if (status != 0) {
    st.SkipWithError("the curves were not loaded");
    return false;
  }
  return true;
}

}  // namespace quelm::bench
