// The Ld-Lq identification and what uses its grid.
//
// `BM_LdLqFast`: the fast Ld-Lq identification (`run_models("ld_lq_fast")`) of the 12-slot,
// 10-pole surface-magnet machine of bench/models/spm12_sized.qsl (steel M330) with a
// three-phase winding of one coil side per slot: the no-load run over one electrical period
// (72 degrees) in 19 positions, then the grid of one current step of 20 A peak by 2 current
// angles (0 and -90 degrees: the q and the d axis) over the same positions, the grid of the
// dialogue (a grid point costs the same whatever the grid: more current steps repeat it). The
// node distance in micrometres is the argument (1180 gives about 10k nodes). Reported: the wall
// time of the whole run (the benchmark time), seconds per grid point (the run over its 2
// points with current and the no-load run, which solves as many positions) and per position
// (s_per_position, the figure to compare with the dialogue's). The run keeps its 19 positions
// (over 7 the loop solves 8: the step of 7 and one position past the range end).
//
// `BM_LdLqDialog`: the same machine, torque circle and grid, through the Ld-Lq identification
// of the motor calculation menu (item 7), its input log played by the program in batch (-b) on
// the saved model: the current-shape file, the operating-data mask (20 A in 1 step, beta 0 to
// -90 degrees in 2 angles), the dialogue's own request of 30 positions, which the step from the
// air-gap elements may round down (the `positions` counter). Reported as for the script road:
// the wall time of the program's run, seconds per grid point and per position.
//
// `BM_PmSynMotor16Curves` (`pm_syn_motor`): the characteristics over speed of 16 current
// levels on a 16 x 16 identification grid (saturating Lq, Ld rising with the angle), every
// point interpolated in the grid, the result files written to a scratch folder (ms per run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
#include "calc/pmchar/pm_syn_motor.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"
#include "model/db/db_nodes.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "dialog_replay.h"
#include "script_steps.h"
#include "slot36_wound.h"

namespace {

using namespace quelm;

constexpr int kLdLqCurrentSteps = 1;
constexpr int kLdLqAngles = 2;
constexpr int kLdLqGridPoints = kLdLqCurrentSteps * kLdLqAngles;
// The dialogue's grid, the same (the dialogue asks for 30 positions a grid point, the script
// road for 19).
constexpr int kLdLqDialogCurrentSteps = kLdLqCurrentSteps;
constexpr int kLdLqDialogGridPoints = kLdLqDialogCurrentSteps * kLdLqAngles;

// The winding (per slot phase and direction; 20 turns a side), the current-waveform file and
// the run's script variables.
const std::string kLdLqSettings = std::string(bench::kSpm12Winding) + R"(
local poc = assert(io.open('bench.poc', 'w'))
poc:write("3\n1\n2\n3\n0\n120\n240\n72\nsin\n0\n0\n")
poc:close()
m.move_action = 0     m.arm_length = 100    m.num_pol_pair = 5  m.npols_gen = 10
m.speed = 1000        m.skew_angle = 0      m.nu_skew_steps = 0
m.current = 20        m.num_par_wdgs = 1    m.magn_temp = 20    m.fc_radius = 34.5
m.num_cur_steps = 1   m.nu_beta_steps = 2   m.beta_max = 0      m.beta_min = -90
m.nu_move_steps = 19  m.range_phi = 72      m.phi_start = 0     m.pm_eff_aktiv = 0
m.calc_fe_loss = 0    m.pocfilename = 'bench.poc'
)";

void BM_LdLqFast(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_ld_lq_fast");
  double total = 0.0, per_point = 0.0, per_position = 0.0;
  int nodes = 0, positions = 0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::solved_spm12(st, st.range(0), kLdLqSettings.c_str());
    if (L == nullptr) break;
    nodes = model::get_numnd();
    double status = 0.0;
    const bool ran = bench::timed_run_models(st, L, "ld_lq_fast", total, status);
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    // The grid holds the zero current besides the current steps.
    if (!ran || status < 0 || (mc.n_cur - 1) * mc.n_beta != kLdLqGridPoints) {
      st.SkipWithError("the run failed; see QUELM-QSL.log in the temporary folder");
      break;
    }
    per_point = total / (kLdLqGridPoints + 1);
    positions = mc.num_move_pos;
    per_position = per_point / std::max(positions, 1);
    qsl::qsl_log_close();
    st.ResumeTiming();
  }
  st.counters["s_per_point"] = per_point;
  st.counters["s_per_position"] = per_position;
  st.counters["positions"] = positions;
  bench::finish_slot36_run(st, kept, nodes);
}
BENCHMARK(BM_LdLqFast)->Arg(1180)->Unit(benchmark::kSecond)->Iterations(1);

// The input log of the dialogue: the model opened, the motor calculation menu, item 7, the
// current-shape file bench.poc, the operating data, No to every further question, the end.
std::string ld_lq_dialog_log() {
  // I, steps, beta max, beta min, angles, skew, sections, T, c, parallel windings, radius,
  // length, pole pairs, poles, movement.
  const double values[15] = {20, kLdLqDialogCurrentSteps, 0, -90, kLdLqAngles, 0, 0, 20, -0.1, 1,
                             34.5, 100, 5, 10, 0};
  // Yes to the first question (a new identification, not the stored table).
  return bench::log_motor_menu_item(7) + bench::log_line("MFYESNO 21 22  1 80") +
         bench::log_line("  . . YN            2 <RETURN>    0") + bench::log_current_file() +
         bench::log_operating_data(values, 5) + bench::log_line("  MENUE:  4 <RETURN> ") +
         bench::log_leave_motor_menu();
}

void BM_LdLqDialog(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_ld_lq_dialog");
  double total = 0.0, per_point = 0.0, per_position = 0.0;
  int nodes = 0, positions = 0;
  for (auto _ : st) {
    st.PauseTiming();
    if (!bench::replay_spm12_dialog(st, st.range(0), kLdLqSettings.c_str(), ld_lq_dialog_log(),
                                    total, nodes))
      break;
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    if ((mc.n_cur - 1) * mc.n_beta != kLdLqDialogGridPoints) {
      st.SkipWithError("the dialogue ran no whole grid; see the temporary folder");
      break;
    }
    positions = mc.num_move_pos;
    per_point = total / (kLdLqDialogGridPoints + 1);
    per_position = per_point / std::max(positions, 1);
    st.ResumeTiming();
  }
  st.counters["s_per_point"] = per_point;
  st.counters["s_per_position"] = per_position;
  st.counters["positions"] = positions;
  bench::finish_slot36_run(st, kept, nodes);
}
BENCHMARK(BM_LdLqDialog)->Arg(1180)->Unit(benchmark::kSecond)->Iterations(1);

namespace fs = std::filesystem;

void ld_lq_bench_grid() {
  using namespace quelm;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  calc::IdentGrid& g = *state().calc.ident_grid;
  mc.n_cur = 16;
  mc.n_beta = 16;
  mc.num_windings = 3;
  for (std::size_t k = 0; k < 16; ++k) {
    const float i = 2.0f * static_cast<float>(k + 1);
    g.currents[k] = i;
    g.magnet_flux[k] = 0.0028f * (1.0f - 0.01f * static_cast<float>(k));
    for (std::size_t j = 0; j < 16; ++j) {
      g.angles[j] = -6.0f * static_cast<float>(j);
      g.ld[k][j] = 4e-5f * (1.0f + 0.002f * static_cast<float>(j));
      g.lq[k][j] = 8e-5f / (1.0f + 0.03f * i);
    }
  }
}

void BM_PmSynMotor16Curves(benchmark::State& st) {
  using namespace quelm;
  reset_state();
  const fs::path dir = fs::temp_directory_path() / "quelm_ld_lq_bench";
  fs::create_directories(dir);
  std::string in, out = dir.string() + "/";
  io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
  state().io.model_file->model_name = "bench";
  ld_lq_bench_grid();
  for (auto _ : st) {
    model::TplPar par{};
    model::TplGpar gpar{};
    model::TplIpar ipar{};
    par[0] = 230.0f;
    par[1] = 32.0f;
    par[4] = 4e-5f;
    par[5] = 8e-5f;
    par[9] = 0.002f;
    par[10] = 100.0f;
    par[12] = 2.0f;
    par[14] = 1.0f;
    par[15] = 3.0f;
    gpar[1] = 8000.0f;
    gpar[2] = 16.0f;
    gpar[3] = 10.0f;
    int ierr = 0;
    calc::PmCharCurves curves;
    calc::pm_syn_motor(par, gpar, ipar, ierr, calc::PmSynMacro::Rotating, curves);
    benchmark::DoNotOptimize(curves.torque.data());
    st.PauseTiming();
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    st.ResumeTiming();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_PmSynMotor16Curves)->Unit(benchmark::kMillisecond);

}  // namespace
