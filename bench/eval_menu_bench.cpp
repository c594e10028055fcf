// The evaluations of the ANALYS stage on the 36-slot, 6-pole machine of
// bench/models/slot36_sized.qsl with linear steel and its three-phase winding at 20 A, after a
// multi-position run of at least 37 rotor positions over 108 degrees: the
// magnetic energy of region type Total (VOLTGE), the flux linkage and inductance of phase A
// (FLUXLI, region type Winding), and a point in a stator tooth with its flux density and the
// loss data of its element over the positions (INDUC). The node distance in micrometres is
// the argument (2000 gives about 7k nodes). Reported: milliseconds of each evaluation
// (energy_ms, flux_ms, point_ms), positions and nodes; the benchmark time is the three together.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <lua.hpp>
#include <span>
#include <string>

#include "base/program_state.h"
#include "calc/eval/energy_area.h"
#include "calc/eval/point_flux.h"
#include "calc/losses/element_flux_view.h"
#include "io/files/file_units.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/runtime/qsl_run.h"
#include "slot36_wound.h"

namespace {

using namespace quelm;

constexpr int kPositions = 37;
constexpr int kWindingKind = 7;  // region type Winding of the flux menu
constexpr int kNoRegion = 11;

// One current step at 37 positions over 108 degrees.
constexpr const char* kSettings = R"(
m.move_action = 0     m.arm_length = 100    m.num_pol_pair = 3    m.npols_gen = 6
m.skew_angle = 0      m.nu_skew_steps = 0   m.nu_force_pat = 0    m.current = 20
m.angl_i_up = 0       m.num_par_wdgs = 1    m.cur_control = 0     m.max_current = 20
m.num_cur_steps = 1   m.nu_move_steps = 36  m.range_phi = 108     m.phi_start = 0
m.speed = 1000        m.fc_mult_move_type = 0 m.loss_funct = 0    m.loss_fact = 1
m.fc_radius1 = move_radius                  m.fc_radius2 = 0      m.pocfilename = 'bench.poc'
)";

template <class F>
double milliseconds(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_EvalMenuItems(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_eval_menu");
  int nodes = 0;
  lua_State* L = bench::slot36_wound_machine(st, kSettings, nodes);
  if (L == nullptr) return;
  // The loss switch: the run keeps the flux densities of every element over the positions.
  state().model.fe_loss->loss_flag = 1;
  if (luaL_dostring(L, "passes = run_models('mult_cal_fast')") != LUA_OK) {
    st.SkipWithError(lua_tostring(L, -1));
    return;
  }
  const int positions = state().calc.multi_ctrl->num_move_pos;
  // The run settles the step count itself from the mesh of the gap (36 steps asked).
  if (positions < kPositions) {
    st.SkipWithError(("the run gave " + std::to_string(positions) + " positions").c_str());
    return;
  }
  int unit = 0;
  io::file_open("eval_bench.LTP", io::kFormText, io::kModeNew, unit);
  // The middle of a stator tooth (radius 52.75 mm, between slots 0 and 1).
  const float x = 0.05275f * std::cos(0.174533f), y = 0.05275f * std::sin(0.174533f);
  double energy_ms = 0.0, flux_ms = 0.0, point_ms = 0.0;
  float energy = 0.0f, flux = 0.0f, bmax = 0.0f, loss = 0.0f;
  int element = 0;
  for (auto _ : st) {
    energy_ms = milliseconds([&] {
      float mu = 0.0f;
      int saturated = 0;
      calc::magn_energy_sel(unit, energy, mu, calc::kSelAll, calc::kSelAll, {}, {}, saturated);
    });
    flux_ms = milliseconds([&] {
      calc::MutualInductance m;
      flux = calc::calc_flux_inductance(kWindingKind, kNoRegion, 1, 0, m);
    });
    point_ms = milliseconds([&] {
      int counter = 0;
      calc::PointInduction p;
      calc::eval_induc_muer_n(counter, unit, x, y, 0, p);
      calc::ElementFluxView view;
      view.bx = p.b1;
      view.by = p.b2;
      const int load_case = calc::point_load_case();
      calc::calc_fe_loss_el_pos(p.element, 1, 1, load_case, view);
      loss = calc::point_iron_loss_density(p.element, 1, load_case);
      bmax = view.bmax;
      element = p.element;
    });
    benchmark::DoNotOptimize(energy + flux + bmax + loss);
  }
  io::file_close_keep(unit);
  if (!(energy > 0.0f) || flux == 0.0f || element < 1)
    st.SkipWithError("an evaluation gave nothing");
  // The largest flux density of the point's element over the positions of the run's load case
  // and the element's iron-loss density there.
  st.counters["bmax_T"] = bmax;
  st.counters["loss_W_m3"] = loss;
  st.counters["energy_ms"] = energy_ms;
  st.counters["flux_ms"] = flux_ms;
  st.counters["point_ms"] = point_ms;
  st.counters["positions"] = positions;
  qsl::qsl_log_close();
  bench::finish_slot36_run(st, kept, nodes);
}
BENCHMARK(BM_EvalMenuItems)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
