// The template Ld/Lq sweep (`calc_ld_lq`) and the cogging torque (`calc_cog_torque`) of the
// 12-slot, 10-pole surface-magnet machine of bench/models/spm12_sized.qsl (steel M330) with a
// three-phase winding of one coil side per slot, called on the solved model as the driver of
// the template road calls them. The node distance in micrometres is the argument (1180 gives
// about 10k nodes).
//
// `BM_LdLqSweep`: 3 rotor positions over a slot pitch by 2 current angles (-90 and 0 degrees) by
// 3 currents (0, 10, 20 A peak), the fundamental imposed alone for the main inductances.
// Reported: the wall time (the benchmark time), seconds per calculated grid point (the points
// without current at the angles after the first are taken over), the bytes of the result
// tables (layered and mean) and the peak memory of the process.
//
// `BM_LdLqCogging`: the cogging torque over one period of the suggested cogging order (lcm of
// slots and poles, 60) in whole air-gap divisions, with the symmetry switch as the second
// argument (0 none, 1 mirrored after half a period when the curve is odd). Reported: the wall
// time and the field solutions (samples solved).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <lua.hpp>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/template/cog_torque.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/ld_lq_sweep.h"
#include "calc/ident/template/search_d_axis.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "model/db/db_nodes.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/runtime/qsl_run.h"
#include "script_steps.h"
#include "slot36_wound.h"
#include "store/buffers/work_buffer_tmp.h"

namespace {

using namespace quelm;

constexpr int kPositions = 3;
constexpr int kAngles = 2;
constexpr int kCurrents = 3;
// The points solved: the zero current only at the first angle.
constexpr int kSolvedPoints = kPositions * (kAngles * kCurrents - (kAngles - 1));

// The machine data of the identification, the stator windings and their axes, the d axis and
// the air-gap divisions; the model saved for the positions. False (the benchmark skipped) when
// a step fails.
bool prepare(benchmark::State& st, calc::LdLqSweepSettings& s, int& order) {
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 5;
  mp.npols_gen = 10;
  mp.arm_length = 1000.0f;
  mp.fc_radius = 0.0345f;
  mp.tot_num_slot = calc::calc_num_slots();
  calc::all_wdg_keys(s.wdg_keys);
  for (std::int32_t key : s.wdg_keys) {
    float axis = 0.0f;
    calc::calc_wdg_axis(key, axis);
    s.wdg_axes.push_back(axis);
  }
  store::save_wrkbuf_tmp();
  calc::calc_airgap_divisions(order, s.n_el);
  if (s.wdg_keys.size() != 3 || calc::search_d_axis(s.phi_d) != 0 || s.n_el < 1) {
    st.SkipWithError("the identification set-up failed");
    return false;
  }
  return true;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_LdLqSweep(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_ld_lq_sweep");
  double per_point = 0.0, table_bytes = 0.0;
  int nodes = 0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::solved_spm12(st, st.range(0), bench::kSpm12Winding);
    calc::LdLqSweepSettings s;
    int order = 0;
    if (L == nullptr || !prepare(st, s, order)) break;
    nodes = model::get_numnd();
    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.n_beta = kAngles;
    mc.first_beta = -90.0f;
    mc.last_beta = 0.0f;
    s.unit = -1;
    s.imax = 20.0f;
    s.ncur = kCurrents;
    s.nrho = kPositions;
    s.rho_range = 1.0f;
    s.n_harm = 5;
    calc::LdLqSweep out;
    st.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const int status = calc::calc_ld_lq(s, out);
    const double total = seconds_since(t0);
    st.PauseTiming();
    if (status != 0) {
      st.SkipWithError("the sweep failed");
      break;
    }
    per_point = total / kSolvedPoints;
    table_bytes = 0.0;
    for (const auto& v : out.layers.values) table_bytes += 4.0 * static_cast<double>(v.size());
    for (const auto* v : {&out.means.ld, &out.means.lq, &out.means.lhd, &out.means.lhq,
                          &out.means.m, &out.means.mh, &out.means.ie, &out.means.ieq,
                          &out.means.bp, &out.means.lsd1, &out.means.lsq1})
      table_bytes += 4.0 * static_cast<double>(v->size());
    qsl::qsl_log_close();
    st.ResumeTiming();
  }
  st.counters["s_per_point"] = per_point;
  st.counters["table_kB"] = table_bytes / 1024.0;
  bench::finish_slot36_run(st, kept, nodes);
}
BENCHMARK(BM_LdLqSweep)->Arg(1180)->Unit(benchmark::kSecond)->Iterations(1);

void BM_LdLqCogging(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_ld_lq_cogging");
  int nodes = 0, solves = 0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::solved_spm12(st, st.range(0), bench::kSpm12Winding);
    calc::LdLqSweepSettings s;
    int order = 0;
    if (L == nullptr || !prepare(st, s, order)) break;
    nodes = model::get_numnd();
    calc::CogTorque cog;
    int asked = 0;
    st.ResumeTiming();
    const int status = calc::calc_cog_torque(-1, s.n_el, s.phi_d, order,
                                             static_cast<int>(st.range(1)), s.wdg_keys, cog);
    st.PauseTiming();
    if (status != 0) {
      st.SkipWithError("the cogging torque failed");
      break;
    }
    // The samples solved: all, or up to the middle one when the curve was mirrored.
    const int samples = cog.curve.nrho - 1;
    asked = cog.curve.mirrored ? samples / 2 + 1 : samples;
    solves = asked;
    qsl::qsl_log_close();
    st.ResumeTiming();
  }
  st.counters["solves"] = solves;
  bench::finish_slot36_run(st, kept, nodes);
}
BENCHMARK(BM_LdLqCogging)
    ->Args({1180, 0})
    ->Args({1180, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
