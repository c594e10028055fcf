// What the benchmarks that run a model script step by step share: the processor time of the
// process and the call of one of the script's step functions.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>
#include <lua.hpp>

namespace quelm::bench {

// Processor time of the process, seconds.
inline double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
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

}  // namespace quelm::bench
