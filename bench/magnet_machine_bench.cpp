// The twelve-slot, four-pole surface-magnet machine of the tests (tests/calc/magnet_machine.h)
// with M330 iron driven into saturation by the magnets, solved nonlinearly through the
// field-calculation entry at about 6k and 33k nodes (argument 1: sectors, argument 2: ring
// scale); argument 3 = 0 makes the direct solver order and analyse afresh in every pass,
// argument 4 = 0 makes every pass factorise (none solves on the factors of an earlier pass).
// Reported: the whole solution (seconds), nodes, passes, seconds per pass, the numeric
// factorisations and the solves on kept factors with their iterations.
//
// The symmetry case solves the same machine with linear iron at the symmetric rotor position
// (0 degrees) and a cogging position (7.5 degrees), on the mirror-symmetric mesh (argument 1)
// or on the one with all diagonals alike (argument 0), and reports the torques by the Maxwell
// stress (t0_mst, t75_mst) and by virtual work (t0_vw, t75_vw), in N m/m.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "../tests/calc/magnet_machine.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/eval/maxwell_force.h"
#include "calc/eval/virtual_work_force.h"
#include "calc/magstat/curve_loading.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_chol.h"
#include "calc/solver/sparse_state.h"
#include "model/materials/mc_attach.h"

namespace {

using namespace quelm;
using Clock = std::chrono::steady_clock;

bool attach_steel(int& curve) {
  const std::string curve_file = std::string(QUELM_FIXTURES_DIR) + "/curves/M330.MC";
  int status = -1;
  float mu_r = 0.0f, br = 0.0f;
  std::string name = curve_file, message;
  model::attach_mc_check(model::kExpectSoftIron, curve, mu_r, br, name, status, message, 60);
  return status == 0;
}

void BM_NonlinearMagnetMachine(benchmark::State& st) {
  magstat::test::MagnetMachine mm;
  mm.sectors = static_cast<int>(st.range(0));
  mm.ring_scale = static_cast<double>(st.range(1)) / 10.0;
  const bool keep = st.range(2) != 0;
  const bool reuse = st.range(3) != 0;
  int nodes = 0, passes = 0;
  long factorisations = 0, reuses = 0, iterations = 0;
  double total = 0.0;
  for (auto _ : st) {
    st.PauseTiming();
    reset_state();
    int curve = 0;
    if (!attach_steel(curve)) {
      st.SkipWithError("the curve file cannot be attached");
      break;
    }
    mm.curve = curve;
    const magstat::test::Model m = magstat::test::magnet_machine(mm);
    nodes = model::db().nod_table.hwm;
    (void)m;
    control().coord_system = kCoordCartesian;
    control().problem_type = kProblemMagnetostatic;
    set_solver_flag(1);
    std::string curve_msg, check_msg;
    if (!calc::load_mc_for_calc(curve_msg, check_msg).ok()) {
      st.SkipWithError("the curves did not load");
      return;
    }
    state().calc.fe_contr->num_nonl_it = 300.0f;
    state().calc.sparse->keep_analysis = keep;
    state().calc.sparse->reuse_factors = reuse;
    st.ResumeTiming();
    const auto t0 = Clock::now();
    int status = -1;
    status = calc::calc_field_mag().code;
    total = std::chrono::duration<double>(Clock::now() - t0).count();
    if (status != 0) {
      st.SkipWithError("the nonlinear solution failed");
      break;
    }
    passes = state().calc.nonlin->pass;
    factorisations = calc::sparse_chol_factorisations();
    reuses = calc::sparse_chol_reuses();
    iterations = calc::sparse_chol_reuse_iterations();
  }
  st.counters["nodes"] = nodes;
  st.counters["passes"] = passes;
  st.counters["s_per_pass"] = passes > 0 ? total / passes : 0.0;
  st.counters["factorisations"] = static_cast<double>(factorisations);
  st.counters["kept_factor_solves"] = static_cast<double>(reuses);
  st.counters["kept_factor_its"] = static_cast<double>(iterations);
}

BENCHMARK(BM_NonlinearMagnetMachine)
    ->Args({240, 10, 1, 1})
    ->Args({240, 10, 0, 1})
    ->Args({480, 29, 1, 1})
    ->Args({480, 29, 1, 0})
    ->Args({480, 29, 0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_MagnetMachineSymmetry(benchmark::State& st) {
  double t[2][2] = {};
  for (auto _ : st) {
    for (int i = 0; i < 2; ++i) {
      reset_state();
      magstat::test::MagnetMachine mm;
      mm.mirror = st.range(0) != 0;
      mm.rotor_angle = (i == 0 ? 0.0 : 7.5) * M_PI / 180.0;
      const magstat::test::Model m = magstat::test::magnet_machine(mm);
      magstat::test::set_linear_magnetostatic(kCoordCartesian);
      if (!calc::calc_field_mag().ok()) {
        st.SkipWithError("the field solution failed");
        return;
      }
      const magstat::test::GapTorques g = magstat::test::gap_torques(m);
      t[i][0] = g.maxwell;
      t[i][1] = g.virtual_work;
    }
  }
  st.counters["t0_mst"] = t[0][0];
  st.counters["t0_vw"] = t[0][1];
  st.counters["t75_mst"] = t[1][0];
  st.counters["t75_vw"] = t[1][1];
}

BENCHMARK(BM_MagnetMachineSymmetry)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
