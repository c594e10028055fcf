// One turn of a meshed range with transf_ndchn_mesh on the 36-slot, 6-pole machine of
// bench/models/slot36_sized.qsl at about 20,000 elements: the rotor inside the circle through
// the middle of the inner gap ring turned by 7 degrees about the origin, the band closed again
// and the whole mesh checked, as a calculation driver turns the rotor to its next position.
// Reported, in seconds of processor time: `turn` the call, with the element count before and
// after it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <lua.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/multi/move_paths.h"
#include "model/db/db_elements.h"
#include "model/transform/range_transform.h"
#include "qsl/runtime/qsl_run.h"
#include "bench_folder.h"
#include "script_steps.h"

namespace {

using namespace quelm;

using bench::call;
using bench::cpu_seconds;

void BM_RangeTurnOneRotorPosition(benchmark::State& st) {
  const bench::BenchFolder folder("quelm_bench_range_turn");
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/slot36_sized.qsl";
  const float angle = 7.0f * std::numbers::pi_v<float> / 180.0f;
  double turn = 0;
  int elements = 0, elements_turned = 0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::run_model_script(st, script, "1.4");
    if (L == nullptr) break;
    if (!call(st, L, "lay_chains") || !call(st, L, "mesh") || !call(st, L, "materials")) break;
    elements = model::get_numel();
    lua_getglobal(L, "move_radius");
    calc::PathSpec path;
    path.x1 = static_cast<float>(lua_tonumber(L, -1) * 1e-3);
    lua_pop(L, 1);
    std::vector<float> xs, ys;
    calc::def_move_path(path, xs, ys);
    model::set_transf_dialog_mode(2);
    st.ResumeTiming();

    model::TransfRangeLists lists;
    model::TransfResult result;
    float dx = 0.0f, dy = 0.0f;
    int status = -1;
    const double t0 = cpu_seconds();
    model::transf_ndchn_mesh(static_cast<int>(xs.size()), xs, ys, dx, dy, angle, 1, 0, status, 0, 1,
                             lists, result);
    turn = cpu_seconds() - t0;
    if (status != 0) {
      st.SkipWithError(("the turn failed with status " + std::to_string(status)).c_str());
      break;
    }
    elements_turned = model::get_numel();
    qsl::qsl_log_close();
  }
  st.counters["elements"] = elements;
  st.counters["elements_turned"] = elements_turned;
  st.counters["turn"] = turn;
  reset_state();
}
BENCHMARK(BM_RangeTurnOneRotorPosition)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
