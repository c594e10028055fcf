// The rotor identification's Ld/Lq by frozen permeability (`calc_ld_lq_t`) on the 12-slot,
// 10-pole surface-magnet machine of bench/models/spm12_sized.qsl (steel M330, solved
// nonlinearly first) with a three-phase winding of one coil side per slot: 2 field orders
// (the main field 5 and 15) x 3 rotor positions over one slot pitch x 3 currents up to 20 A
// peak at the current angle 0 (the result table in rotid_ldlq.res of the temporary folder
// quelm_bench_rotid_ldlq). The node distance in micrometres is the argument (1180 gives
// about 10k nodes). Reported: the wall time of the determination (the benchmark time) and
// seconds per point (position and current: one nonlinear solution and 3 + 3 x 2 linear
// passes each).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <lua.hpp>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/rotor/ld_lq_frozen.h"
#include "calc/ident/rotor/rotid_state.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "calc/solver/solver_control.h"
#include "io/files/file_units.h"
#include "model/db/db_nodes.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/runtime/qsl_run.h"
#include "script_steps.h"
#include "slot36_wound.h"
#include "store/buffers/work_buffers.h"

namespace {

using namespace quelm;

constexpr int kRotidPositions = 3;
constexpr int kRotidCurrentSteps = 3;

// The winding of the machine and the radius of its move path (mm).
const std::string kRotidWinding = std::string(bench::kSpm12Winding) + R"(
move_radius = 34.5
)";

void BM_RotidLdLq(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_rotid_ldlq");
  double total = 0.0;
  int nodes = 0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::solved_spm12(st, st.range(0), "");
    double radius = 0.0;
    if (L == nullptr || !bench::run_and_load_curves(L, kRotidWinding, st, radius)) break;
    nodes = model::get_numnd();
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = 5;
    mp.npols_gen = 10;
    mp.tot_num_slot = 12;
    mp.arm_length = 100.0f;
    mp.fc_radius = static_cast<float>(radius);
    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.n_beta = 1;
    mc.first_beta = mc.last_beta = 0.0f;
    if (state().calc.solver->maxit < 1) state().calc.solver->maxit = 300;
    calc::RotidState& rs = calc::rotid();
    rs.n_orders = 2;
    rs.nu_order[0] = 5;
    rs.nu_order[1] = 15;
    rs.prog_count = 0;
    rs.prog_total = kRotidPositions;

    calc::LdLqFrozenArgs args;
    calc::all_wdg_keys(args.phase_keys);
    for (const std::int32_t key : args.phase_keys) {
      float axis = 0.0f;
      args.phase_axes.push_back(calc::calc_wdg_axis(key, axis));
    }
    int order = 0, n_el = 0;
    calc::calc_airgap_divisions(order, n_el);
    args.n_gap = n_el;
    args.theta_d = 1.5707964f;  // the first magnet at 18 degrees, 5 pole pairs
    args.i_max = 20.0f;
    args.n_cur = kRotidCurrentSteps;
    args.n_positions = kRotidPositions;
    args.range_pitches = 1.0f;
    io::file_open("rotid_ldlq.res", io::kFormText, io::kModeNew, args.unit);
    store::save_wrkbuf_fast();
    st.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const int status = calc::calc_ld_lq_t(args);
    total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    st.PauseTiming();
    io::file_close_keep(args.unit);
    if (status != 0) {
      st.SkipWithError("the determination failed");
      break;
    }
    qsl::qsl_log_close();
    st.ResumeTiming();
  }
  st.counters["s_per_point"] = total / (kRotidPositions * kRotidCurrentSteps);
  bench::finish_slot36_run(st, kept, nodes);
}
BENCHMARK(BM_RotidLdLq)->Arg(1180)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
