// The fast flux-linkage identification (`run_models("psd_psq_fast")`) of the 12-slot, 10-pole
// surface-magnet machine of bench/models/spm12_sized.qsl (steel M330) with a three-phase
// winding of one coil side per slot: the no-load run over one electrical period (72 degrees)
// in 7 positions, then the grid Id = -20, 0 A by Iq = 20 A over the same positions (a grid
// point costs the same whatever the grid: more current steps repeat it; a position costs the
// same whatever their number). The node distance in micrometres is the argument (1180 gives
// about 10k nodes). Reported: the wall time of the whole run (the benchmark time), seconds per
// grid point (the run over its 2 points and the no-load run, which solves as many positions)
// at those 7 positions, seconds per position (s_per_position, the figure to compare with the
// dialogue's), and the share of the table reduction (Ld/Lq derivation with its splines and the
// result sections, timed again on the run's grid) in the run.
//
// `BM_PsdPsqDialog`: the same machine and torque circle through the Psid-Psiq identification
// of the motor calculation menu (item 9), its input log played by the program in batch (-b) on
// the saved model: the current-shape file, the operating-data mask (one grid point, Id 0 A by
// Iq 20 A), the 30 positions a replayed dialogue runs. Reported as for the script road: the
// wall time of the program's run, seconds per grid point (the no-load run counted as one point)
// and per position.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <string>
#include <vector>

#include "app/program_entry.h"
#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"
#include "io/files/file_units.h"
#include "model/db/db_nodes.h"
#include "calc/ident/fastdrivers/psid_psiq_tables.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "dialog_replay.h"
#include "script_steps.h"
#include "slot36_wound.h"

namespace {

using namespace quelm;

constexpr int kGridPoints = 2;
constexpr int kDialogGridPoints = 1;
constexpr int kReductionRepeats = 20;

// The winding (per slot phase and direction; 20 turns a side), the current-waveform file and
// the run's script variables.
const std::string kSettings = std::string(bench::kSpm12Winding) + R"(
local poc = assert(io.open('bench.poc', 'w'))
poc:write("3\n1\n2\n3\n0\n120\n240\n72\nsin\n0\n0\n")
poc:close()
m.arm_length = 100    m.num_pol_pair = 5    m.npols_gen = 10    m.speed = 1000
m.skew_angle = 0      m.nu_skew_steps = 0   m.num_par_wdgs = 1  m.fc_radius = 34.5
m.minid = -20         m.maxid = 0           m.delta_id = 20
m.miniq = 20          m.maxiq = 20          m.delta_iq = 20
m.nu_move_steps = 7   m.range_phi = 72      m.phi_start = 0     m.pocfilename = 'bench.poc'
)";

// The grid the run left in `ident_grid`, as the driver hands it to its tables.
calc::PsidqGrid grid_of_run() {
  const calc::IdentGrid& ig = *state().calc.ident_grid;
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  calc::PsidqGrid g;
  g.n_d = std::clamp(mc.num_id_steps, 0, calc::kPsidqCols);
  g.n_q = std::clamp(mc.id_cur_index, 0, calc::kPsidqRows);
  g.scale = 28.3;
  for (std::size_t j = 0; j < static_cast<std::size_t>(g.n_d); ++j)
    for (std::size_t i = 0; i < static_cast<std::size_t>(g.n_q); ++i) {
      g.id[j][i] = ig.grid_id[j][i];
      g.iq[j][i] = ig.grid_iq[j][i];
      g.psi_d[j][i] = ig.grid_psi_d[j][i];
      g.psi_q[j][i] = ig.grid_psi_q[j][i];
      g.torque[j][i] = ig.grid_torque[j][i];
    }
  return g;
}

// The derivation and the sections of the run's grid into a scratch file, once (s).
double reduction_seconds() {
  const calc::PsidqGrid run = grid_of_run();
  calc::PsidqTableInputs in;
  in.pole_pairs = 5;
  in.length_mm = 100.0;
  in.psi_magn0 = run.psi_d[static_cast<std::size_t>(std::max(run.n_d - 1, 0))][0];
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < kReductionRepeats; ++k) {
    int unit = 0;
    io::file_open("reduction.txt", io::kFormText, io::kModeNew, unit);
    calc::PsidqGrid g = run;
    calc::write_psidq_tables(unit, g, in, 1);
    std::string name;
    io::file_close(unit, name, 1, io::kModeNew);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
         kReductionRepeats;
}

void BM_PsdPsqFast(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_psd_psq_fast");
  double total = 0.0, per_point = 0.0, share = 0.0;
  int nodes = 0, positions = 0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::solved_spm12(st, st.range(0), kSettings.c_str());
    if (L == nullptr) break;
    nodes = model::get_numnd();
    double status = 0.0;
    const bool ran = bench::timed_run_models(st, L, "psd_psq_fast", total, status);
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    if (!ran || status < 0 || mc.num_id_steps * mc.id_cur_index != kGridPoints) {
      st.SkipWithError("the run failed; see QUELM-QSL.log in the temporary folder");
      break;
    }
    // The no-load run is one grid point's worth of positions without current.
    per_point = total / (kGridPoints + 1);
    positions = mc.num_move_pos;
    share = reduction_seconds() / total;
    qsl::qsl_log_close();
    st.ResumeTiming();
  }
  st.counters["s_per_point"] = per_point;
  st.counters["s_per_position"] = per_point / std::max(positions, 1);
  st.counters["positions"] = positions;
  st.counters["reduction_share"] = share;
  bench::finish_slot36_run(st, kept, nodes);
}
BENCHMARK(BM_PsdPsqFast)->Arg(1180)->Unit(benchmark::kSecond)->Iterations(1);

// The input log of the dialogue: the model opened, the motor calculation menu, item 9, the
// current-shape file bench.poc, the operating data, No to the further questions, the end.
std::string psd_psq_dialog_log() {
  // maxid, minid, maxiq, miniq, delta id, delta iq, skew, sections, T, parallel windings,
  // radius, length, pole pairs, poles, movement.
  const double values[15] = {0, 0, 20, 20, 20, 20, 0, 0, 20, 1, 34.5, 100, 5, 10, 0};
  return bench::log_motor_menu_item(9) + bench::log_current_file() +
         bench::log_operating_data(values, 2) + bench::log_leave_motor_menu();
}

void BM_PsdPsqDialog(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_psd_psq_dialog");
  double total = 0.0, per_point = 0.0;
  int nodes = 0, positions = 0;
  for (auto _ : st) {
    st.PauseTiming();
    if (!bench::replay_spm12_dialog(st, st.range(0), kSettings.c_str(), psd_psq_dialog_log(),
                                    total, nodes))
      break;
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    if (mc.num_id_steps * mc.id_cur_index != kDialogGridPoints) {
      st.SkipWithError("the dialogue ran no whole grid; see the temporary folder");
      break;
    }
    positions = mc.num_move_pos;
    per_point = total / (kDialogGridPoints + 1);
    st.ResumeTiming();
  }
  st.counters["s_per_point"] = per_point;
  st.counters["s_per_position"] = per_point / std::max(positions, 1);
  st.counters["positions"] = positions;
  bench::finish_slot36_run(st, kept, nodes);
}
BENCHMARK(BM_PsdPsqDialog)->Arg(1180)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
