// The flux-linkage identification run (`calc_field_multi_3`) on the 36-slot, 6-pole machine of
// bench/models/slot36_sized.qsl at one rotor position, its windings the excitation and the
// observed list; the node distance in micrometres is argument 0 (1500 gives about 10k nodes),
// the grid has argument 1 current steps of two angle steps each, argument 2 = 1 makes the
// steel nonlinear (M330). Reported, in seconds of wall time:
//   per_grid_point  the run divided by its grid points (the benchmark time is the run; the
//                   first point also moves and joins the rotor)
// and nodes, grid points, field solutions.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <lua.hpp>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/eval/eval_state.h"
#include "calc/ident/engine/ident_engine.h"
#include "calc/magstat/curve_loading.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/multi/move_paths.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multirun/source_excitation.h"
#include "calc/solver/solver_control.h"
#include "model/db/db_nodes.h"
#include "model/windings/poc_file.h"
#include "qsl/runtime/qsl_run.h"
#include "bench_folder.h"
#include "script_steps.h"

namespace {

using namespace quelm;
using Clock = std::chrono::steady_clock;

bool prepare_ident(benchmark::State& st, lua_State* L, bool nonlinear, int currents) {
  const std::string steel = std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC";
  // Three phases of two slots per pole and phase: per pole A+ A+ C- C- B+ B+, the next pole
  // reversed.
  std::string code =
      "set_dev_data('arm_length', 100)\n"
      "local function at(r1, r2, a) return pd2c((r1 + r2) / 2, a) end\n"
      "local belts = {{'A', 'wi'}, {'C', 'wo'}, {'B', 'wi'}}\n"
      "for p = 1, 3 do\n"
      "  local first = true\n"
      "  for k = 0, 35 do\n"
      "    if math.floor((k % 6) / 2) + 1 == p then\n"
      "      local sense = belts[p][2]\n"
      "      if math.floor(k / 6) % 2 == 1 then sense = sense == 'wi' and 'wo' or 'wi' end\n"
      "      local x, y = at(45.5, 60, (k + 0.5) * 10)\n"
      "      if first then def_new_wdg(x, y, 'yellow', belts[p][1], 10, 0, sense)\n"
      "      else add_to_wdg(x, y, 'wsamekey', sense, 'wser') end\n"
      "      first = false\n"
      "    end\n"
      "  end\n"
      "end\n";
  if (nonlinear)
    code += "local x, y = at(0, 40, 0)\n"
            "def_mat_fm_nlin(x, y, 4, '" + steel + "', 100)\n"
            "x, y = at(60, 75, 0)\n"
            "def_mat_fm_nlin(x, y, 4, '" + steel + "', 100)\n";
  double radius = 0.0;
  if (!bench::run_and_load_curves(L, code, st, radius)) return false;
  calc::SolverControl& sc = *state().calc.solver;
  sc.maxit = nonlinear ? 300 : 1;
  control().nonlin_flag = nonlinear ? 1 : 0;
  state().calc.fe_contr->error_perm = 0.05f;
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 3;
  mp.npols_gen = 6;
  mp.arm_length = 100.0f;
  mp.move_period = 120.0f;
  mp.fc_radius = static_cast<float>(radius);
  calc::PathSpec spec;
  spec.x1 = static_cast<float>(radius);
  std::vector<float> xs, ys;
  calc::def_move_path(spec, xs, ys);
  if (calc::set_path_slot(calc::kSlotForcePath1, xs, ys) != 0) {
    st.SkipWithError("the force path was refused");
    return false;
  }
  calc::path_slot(calc::kSlotMovePath).count = 0;
  calc::path_slot(calc::kSlotForcePath2).count = 0;

  // Every winding of the model in the excitation and the observed list.
  int n = 0;
  calc::set_wdg_currents(n, {}, 1.0f);
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  t.count_pos = t.key_count;
  t.shape.code = model::kShapeCon;
  for (int w = 0; w < t.key_count; ++w)
    t.phases[static_cast<std::size_t>(w)] = static_cast<float>(-120 * (w % 3));
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.move_action = 0;
  mc.nmove = 0;
  mc.range_phi = mc.phi_start = 0.0f;
  mc.nsteps = 1;
  mc.pos_wdg_count = mc.num_windings = std::min(t.key_count, 50);
  mc.current_source = 3;
  mc.exc_kind = 1;
  mc.force_eval = 1;
  mc.id_cur_index = currents;
  mc.num_id_steps = 2;
  calc::IdentGrid& g = *state().calc.ident_grid;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < currents; ++c) {
      g.grid_amp[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = 5.0f * (c + 1);
      g.grid_angle[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = 45.0f * r;
    }
  return true;
}

void BM_IdentGridPoint(benchmark::State& st) {
  const bench::BenchFolder folder("quelm_bench_ident_engine");
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/slot36_sized.qsl";
  const std::string spacing = std::to_string(static_cast<double>(st.range(0)) / 1000.0);
  const int currents = static_cast<int>(st.range(1));
  double total = 0.0;
  int nodes = 0, solves = 0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::run_model_script(st, script, spacing);
    if (L == nullptr) break;
    set_solver_flag(1);
    if (!bench::call(st, L, "lay_chains") || !bench::call(st, L, "mesh") ||
        !bench::call(st, L, "materials"))
      break;
    if (!prepare_ident(st, L, st.range(2) != 0, currents)) break;
    if (!calc::calc_field_mag().ok()) {
      st.SkipWithError("the field solution failed");
      break;
    }
    nodes = model::get_numnd();
    st.ResumeTiming();
    const auto t0 = Clock::now();
    calc::IdentEngineArgs args;
    calc::calc_field_multi_3(args);
    total = std::chrono::duration<double>(Clock::now() - t0).count();
    st.PauseTiming();
    if (args.status != 0) {
      st.SkipWithError(("the run ended with status " + std::to_string(args.status) + ": " +
                        args.message).c_str());
      break;
    }
    solves = args.solves;
    qsl::qsl_log_close();
    st.ResumeTiming();
  }
  const int points = 2 * currents;
  st.counters["nodes"] = nodes;
  st.counters["grid_points"] = points;
  st.counters["solves"] = solves;
  st.counters["per_grid_point"] = total / points;
  reset_state();
}
BENCHMARK(BM_IdentGridPoint)
    ->Args({1500, 1, 0})
    ->Args({1500, 4, 0})
    ->Args({1500, 1, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
