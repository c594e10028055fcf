// One rotor position of a multi-position calculation on the 36-slot, 6-pole machine of
// bench/models/slot36_sized.qsl at about 20,000 elements: the rotor turned by 7 degrees about
// the origin and joined to the stator again across the air gap, as the `rotate` command does.
// Reported, in seconds of processor time:
//   select   sel_moving_region: the elements and nodes inside the move path
//   first    the first move of a sequence: the cut search along the path (the crossed gap
//            chains found and deleted), the move and the reconnection of the gap
//   next     a later position from the model restored as before the first one: the saved cuts
//            reused, the move and the reconnection
//   search   first minus next: the cut search alone
// with the element count before the move and after the first move. BM_AirgapCutSearch times
// the cut search alone (cut_airgap_ndchn) on the model as it was before the first position.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <lua.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/multi/move_paths.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/transform/airgap_cuts.h"
#include "model/transform/airgap_cut_state.h"
#include "model/transform/rotor_move.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "bench_folder.h"
#include "script_steps.h"
#include "store/buffers/work_buffers.h"

namespace {

using namespace quelm;

using bench::call;
using bench::cpu_seconds;

double script_number(lua_State* L, const char* name) {
  lua_getglobal(L, name);
  const double value = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return value;
}

// The positions of one sequence keep these between the calls.
struct Sequence {
  float period = 0.0f;
  int period_kind = 0, polarity = 1, boundary_count = 0, pitch_counter = 0;
};

// sel_moving_region and connect_rotor_stator for the inner region turned by `angle`; whether
// the move joined the gap again (status 0, or 5: the band closed and meshed anew).
bool move_inner_region(const std::vector<float>& xs, const std::vector<float>& ys, float angle,
                      Sequence& seq, double& select_cpu, int& move_status) {
  const int np = static_cast<int>(xs.size());
  model::set_move_outer_region(0);
  float cx = 0.0f, cy = 0.0f;
  int winding_side = 0;
  const double t0 = cpu_seconds();
  model::sel_moving_region(np, xs, ys, 0, {}, {}, cx, cy, winding_side);
  select_cpu = cpu_seconds() - t0;
  const model::MoveRegionSets& sets = model::move_region_sets();
  int status = 0;
  float moved = 0.0f;
  model::connect_rotor_stator(np, xs, ys, 0.0f, 0.0f, angle, 1, 0, status, sets.inside,
                              sets.outside, sets.nodes, seq.period, seq.period_kind,
                              seq.polarity, std::numbers::pi_v<float> / 180.0f, moved,
                              seq.boundary_count, sets.outside_magnets, sets.inside_magnets,
                              sets.inside_fewer_windings, sets.outside_fewer_windings,
                              seq.pitch_counter);
  if (status == 0 || status == 5) return true;
  move_status = status;
  return false;
}

void BM_RotorMoveOnePosition(benchmark::State& st) {
  const bench::BenchFolder folder("quelm_bench_rotor_move");
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/slot36_sized.qsl";
  const float angle = 7.0f * std::numbers::pi_v<float> / 180.0f;
  double select = 0, first = 0, next = 0;
  int elements = 0, elements_moved = 0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::run_model_script(st, script, "1.4");
    if (L == nullptr) break;
    if (!call(st, L, "lay_chains") || !call(st, L, "mesh") || !call(st, L, "materials")) break;
    elements = model::get_numel();
    calc::PathSpec path;
    path.x1 = static_cast<float>(script_number(L, "move_radius") * 1e-3);
    std::vector<float> xs, ys;
    calc::def_move_path(path, xs, ys);
    // The model before the first position, restored ahead of the later one as the drivers do.
    store::save_wrkbuf_rotate();
    st.ResumeTiming();

    Sequence seq;
    model::airgap_cut_state().paths[0].airgap_se_count = 0;
    double t0 = cpu_seconds();
    int status = 0;
    const bool first_done = move_inner_region(xs, ys, angle, seq, select, status);
    first = cpu_seconds() - t0;
    if (!first_done) {
      st.SkipWithError(("the first move failed with status " + std::to_string(status)).c_str());
      break;
    }
    elements_moved = model::get_numel();

    st.PauseTiming();
    store::rest_wrkbuf_rotate();
    st.ResumeTiming();
    double select_next = 0;
    t0 = cpu_seconds();
    const bool next_done = move_inner_region(xs, ys, 2.0f * angle, seq, select_next, status);
    next = cpu_seconds() - t0;
    if (!next_done) {
      st.SkipWithError(("the second move failed with status " + std::to_string(status)).c_str());
      break;
    }
    qsl::qsl_log_close();
  }
  st.counters["elements"] = elements;
  st.counters["elements_moved"] = elements_moved;
  st.counters["select"] = select;
  st.counters["first"] = first;
  st.counters["next"] = next;
  st.counters["search"] = first - next;
  reset_state();
}
BENCHMARK(BM_RotorMoveOnePosition)->Unit(benchmark::kMillisecond)->Iterations(1);

// The cut search of the first position on the same model, alone: the gap chains the move path
// crosses found, followed to the rest of the model on both sides and deleted with the mesh of
// the gap's superelements. The outer boundary list is that of a first move made beforehand;
// every iteration starts from the model restored as before that move.
void BM_AirgapCutSearch(benchmark::State& st) {
  const bench::BenchFolder folder("quelm_bench_airgap_cuts");
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/slot36_sized.qsl";
  lua_State* L = bench::run_model_script(st, script, "1.4");
  if (L == nullptr) return;
  if (!call(st, L, "lay_chains") || !call(st, L, "mesh") || !call(st, L, "materials")) return;
  calc::PathSpec path;
  path.x1 = static_cast<float>(script_number(L, "move_radius") * 1e-3);
  std::vector<float> xs, ys;
  calc::def_move_path(path, xs, ys);
  store::save_wrkbuf_rotate();
  const int chains = model::get_numnc();
  const float angle = 7.0f * std::numbers::pi_v<float> / 180.0f;
  Sequence seq;
  model::airgap_cut_state().paths[0].airgap_se_count = 0;
  double select = 0.0;
  int status = 0;
  if (!move_inner_region(xs, ys, angle, seq, select, status)) {
    st.SkipWithError(("the first move failed with status " + std::to_string(status)).c_str());
    return;
  }
  const std::vector<std::int32_t> boundary = model::airgap_cut_state().boundary_nodes;
  const int np = static_cast<int>(xs.size());
  int cuts_found = 0, deleted = 0;
  for (auto _ : st) {
    st.PauseTiming();
    store::rest_wrkbuf_rotate();
    model::AirgapCutSet cuts;
    model::CutSearchResult found;
    st.ResumeTiming();
    if (model::cut_airgap_ndchn(np, xs, ys, angle, 1, 0, cuts, boundary, found) !=
        model::kCutsFound) {
      st.SkipWithError("the cut search was refused");
      break;
    }
    cuts_found = cuts.boundary_count + cuts.interior_count;
    deleted = static_cast<int>(cuts.deleted_chains.size());
    benchmark::DoNotOptimize(cuts_found);
  }
  st.counters["chains"] = chains;
  st.counters["path_points"] = np;
  st.counters["cuts"] = cuts_found;
  st.counters["deleted_chains"] = deleted;
  qsl::qsl_log_close();
  reset_state();
}
BENCHMARK(BM_AirgapCutSearch)->Unit(benchmark::kMillisecond);

}  // namespace
