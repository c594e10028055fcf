// The fast PM synchronous motor simulation (`run_models("pm_sym_fast")`) of the 36-slot, 6-pole
// machine of bench/models/slot36_sized.qsl with linear steel and the three-phase single-layer
// winding of the multi-position benchmark, the current angle optimised: the no-load run over
// one electrical period (120 degrees) in 25 positions, the scan of the current angle at one
// position (-86 to 75 degrees in 5-degree steps, refined near the best), the load run over the
// same positions. The node distance in micrometres is the argument (2000 gives about 7k
// nodes). Reported: the wall time of the whole run (the benchmark time), the field solutions
// (positions of both runs and the angles of the scan), seconds per solution, nodes and the
// peak resident memory of the process (MB).
#include <benchmark/benchmark.h>


#include <algorithm>
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <string>

#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "slot36_wound.h"

namespace {

using namespace quelm;

constexpr int kPositions = 25;

// The run's script variables.
constexpr const char* kSettings = R"(
m.move_action = 0     m.arm_length = 100    m.num_pol_pair = 3    m.npols_gen = 6
m.speed = 1000        m.skew_angle = 0      m.nu_skew_steps = 0   m.eval_force = 0
m.current = 10        m.angl_i_up = 0       m.num_par_wdgs = 1    m.magn_temp = 20
m.fc_radius = move_radius                   m.optim_i_up = 1      m.calc_fe_loss = 0
m.fc_radius2 = 0      m.nu_move_steps = 25  m.range_phi = 120     m.phi_start = 0
m.calc_noload = 1     m.pm_eff_aktiv = 0    m.pocfilename = 'bench.poc'
)";

// The angles of the current-angle scan in the newest result file: the rows after its header
// line "Angle [Degr]" up to the first line that is no row.
int scan_angles() {
  std::filesystem::path newest;
  for (const auto& e : std::filesystem::directory_iterator("."))
    if (e.path().extension() == ".BCH" && (newest.empty() || e.path() > newest))
      newest = e.path();
  std::ifstream in(newest);
  std::string line;
  int rows = 0;
  bool in_scan = false;
  while (std::getline(in, line)) {
    if (line.rfind("Angle [Degr]", 0) == 0) {
      in_scan = true;
      rows = 0;
    } else if (in_scan) {
      if (line.size() < 8 || line.find('\t') == std::string::npos) break;
      ++rows;
    }
  }
  return rows;
}

void BM_PmSymFast(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_pm_sym_fast");
  double total = 0.0;
  int nodes = 0, solutions = 0;
  for (auto _ : st) {
    st.PauseTiming();
    lua_State* L = bench::slot36_wound_machine(st, kSettings, nodes);
    if (L == nullptr) break;
    double passes = 0.0;
    const bool ran = bench::timed_run_models(st, L, "pm_sym_fast", total, passes);
    const calc::MultiPosTab& pos = *state().calc.multi_pos;
    solutions = pos.noload_pos_count + pos.load_pos_count + scan_angles();
    if (!ran || passes < 0 || pos.load_pos_count < kPositions) {
      st.SkipWithError("the run failed; see QUELM-QSL.log in the temporary folder");
      break;
    }
    qsl::qsl_log_close();
    st.ResumeTiming();
  }
  st.counters["solutions"] = solutions;
  st.counters["per_solution"] = total / std::max(1, solutions);
  bench::finish_slot36_run(st, kept, nodes);
}
BENCHMARK(BM_PmSymFast)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
