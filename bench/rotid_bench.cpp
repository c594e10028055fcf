// The ladder-network fit of the rotor identification at the size of a run: 30 frequencies and
// six branches, C(30, 6) = 593 775 point sets. `BM_LadderFitAllSets` evaluates every set once
// (a tolerance none meets: combinations per second); `BM_LadderFitWholeRun` runs the fit as the
// identification does (tolerances from 1.5 %, six branches down to two) on the impedances of a
// three-branch rotor with a ripple of 2 % that no network of six branches meets within 1.5 %.
// `BM_RotidAcSolution` times one AC solution of the identification model: the salient-pole
// example generator (examples/salient_pole.qsl) with copper damper bars, prepared as the
// identification prepares it (linear stator, conductor windings), with the ring and the
// fictitious winding of the main field on the d axis, at 10 Hz.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/rotor/ladder_network.h"
#include "calc/ident/rotor/rotid_model_prep.h"
#include "calc/ident/rotor/rotid_order_gap.h"
#include "calc/ident/rotor/rotor_identification.h"
#include "calc/ident/template/ident_model_setup.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/solver/solver_control.h"
#include "model/db/model_db.h"
#include "model/templates/sp_rotor_common.h"
#include "script_steps.h"

namespace {

using quelm::calc::LadderBranch;

struct Points {
  std::vector<double> f;
  std::vector<std::complex<double>> z;
};

Points rotor_points(int m, int branches) {
  std::vector<LadderBranch> b;
  for (int k = 0; k < branches; ++k)  // time constants from 10 ms down by 3 each
    b.push_back({0.02 * std::pow(2.0, k), 2.0e-4 * std::pow(2.0 / 3.0, k)});
  Points p;
  for (int k = 0; k < m; ++k) {
    const double f = 0.1 * std::pow(1.0e4, k / static_cast<double>(m - 1));
    std::complex<double> y{};
    for (const LadderBranch& x : b) y += 1.0 / std::complex<double>(x.r, 2.0 * std::numbers::pi * f * x.l);
    p.f.push_back(f);
    p.z.push_back(1.0 / y);
  }
  return p;
}

void BM_LadderFitAllSets(benchmark::State& state) {
  const Points p = rotor_points(30, 6);
  std::int64_t sets = 0;
  for (auto _ : state) {
    quelm::calc::LadderFit fit(p.f, p.z);
    double error = 0.0;
    benchmark::DoNotOptimize(fit.fit(0.0, 6, error, 0));
    sets += fit.evaluations();
  }
  state.SetItemsProcessed(sets);
}
BENCHMARK(BM_LadderFitAllSets)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LadderFitWholeRun(benchmark::State& state) {
  const Points p = rotor_points(30, 8);
  std::int64_t sets = 0;
  for (auto _ : state) {
    quelm::calc::LadderFit fit(p.f, p.z);
    double tolerance = 0.0, error = 0.0;
    benchmark::DoNotOptimize(quelm::calc::fit_ladder_network(fit, 6, 0, tolerance, error));
    sets += fit.evaluations();
    state.counters["tolerance"] = tolerance;
  }
  state.SetItemsProcessed(sets);
}
BENCHMARK(BM_LadderFitWholeRun)->Unit(benchmark::kMillisecond)->Iterations(1);

// The example generator's bars in copper: its damper windings are the keys from 5 on.
constexpr const char* kCopperBars = R"(
get_wdg_keys('wk')
for i = 1, #wk do
  if wk[i] >= 5 then def_wdg_material(wk[i], 56e6, 1, 100, 100) end
end
)";

void BM_RotidAcSolution(benchmark::State& st) {
  namespace fs = std::filesystem;
  using namespace quelm;
  const fs::path dir = fs::temp_directory_path() / "quelm_rotid_bench";
  fs::create_directories(dir);
  const fs::path cwd = fs::current_path();
  fs::current_path(dir);
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/examples/salient_pole.qsl";
  // The example's quick-look mesh (mesh factor 4, 2,461 elements).
  lua_State* L = bench::run_model_script(st, script, "4");
  if (L != nullptr && luaL_dostring(L, kCopperBars) != LUA_OK) {
    st.SkipWithError(lua_tostring(L, -1));
    L = nullptr;
  }
  if (L == nullptr) {
    fs::current_path(cwd);
    return;
  }
  MachineParam& m = *state().base.machine;
  m.fc_radius = 0.348f;  // the middle of the air gap
  const model::SpRotorCommon& sp = *state().model.sp_rotor;
  m.npols_gen = sp.sp_poles_modelled;  // as the Ld/Lq step leaves them
  m.num_pol_pair = 2;
  std::vector<float> xc, yc;
  calc::rotid_conductor_points(24, sp.sp_poles_modelled, m.num_pol_pair, xc, yc);
  float mu_stat = 0.0f, r_bore = 0.0f;
  calc::RotidGapRec gap;
  calc::EleReluctSave snapshot;
  std::string message;
  calc::RotidFictWinding winding;
  if (calc::calc_stator_mu_bore(mu_stat, r_bore) != 0) {
    st.SkipWithError("the solution of the stator failed");
    fs::current_path(cwd);
    return;
  }
  // A conductor region left coarser is named and the others are prepared: the steps timed below
  // run on that model all the same.
  std::string coarser;
  (void)calc::prep_rotid_model(mu_stat, r_bore, 100.0f, gap, xc, yc, snapshot, coarser);
  if (calc::setup_order_gap(gap, m.num_pol_pair, winding, message) != 0 ||
      calc::gen_fict_winding(1, winding, message) != 0) {
    st.SkipWithError(message.c_str());
    fs::current_path(cwd);
    return;
  }
  ControlState& c = control();
  c.problem_type = kProblemMagnetodynamic;
  c.field_freq = static_cast<float>(2.0 * std::numbers::pi * 10.0);
  state().calc.solver->maxit = 1;
  int status = 0;
  for (auto _ : st) {
    status = calc::calc_field_mag().code;
    if (status != 0) st.SkipWithError("the AC solution failed");
  }
  st.counters["nodes"] = static_cast<double>(model::db().nod_table.hwm);
  st.counters["conductors"] = static_cast<double>(xc.size());
  fs::current_path(cwd);
}
BENCHMARK(BM_RotidAcSolution)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
