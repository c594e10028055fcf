// The machine example (examples/machine.qsl, a two-pole magnet machine of about 9,000
// elements with steel curves): its script builds and solves the model once in the set-up; each
// iteration solves the field again from reset permeabilities, as the script's own call does.
// Reports the time of one nonlinear solution and its pass count.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <lua.hpp>
#include <string>

#include "base/program_state.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "bench_folder.h"

namespace {

using namespace quelm;

void BM_MachineExampleSolve(benchmark::State& st) {
  reset_state();
  const bench::BenchFolder folder("quelm_bench_machine");
  qsl::qsl_log_open(1);
  qsl::QslContext& context = qsl::qsl_state().context;
  qsl::qsl_context_create(context);
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/examples/machine.qsl";
  if (qsl::qsl_run_script(context, script, {"quelm", "-b", script, "90"}) != 0) {
    st.SkipWithError("the machine example failed; see QUELM-QSL.log in the temporary folder");
    return;
  }
  lua_State* L = context.L;
  const char* solve =
      "return calc_field_single({maxit = 300, maxcop = 0.05, permode = 'reset'})";
  lua_Integer passes = 0;
  for (auto _ : st) {
    luaL_loadstring(L, solve);
    if (lua_pcall(L, 0, 1, 0) != LUA_OK) {
      st.SkipWithError(lua_tostring(L, -1));
      break;
    }
    passes = lua_tointeger(L, -1);
    lua_pop(L, 1);
  }
  st.counters["passes"] = static_cast<double>(passes);
  qsl::qsl_log_close();
  reset_state();
}
BENCHMARK(BM_MachineExampleSolve)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
