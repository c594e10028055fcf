// "GWStator_auto per current step": the fundamental-wave stator put in place of the slotted
// stator of the template surface-magnet motor (bench/models/gws_template_motor.qsl, 12 slots,
// 4 poles, one pole pitch, linear iron) and calibrated over `kGwsSteps` current steps up to
// 10 A rms at one rotor position. The node distance in micrometres is the argument. Reported:
// the wall time of the run (the benchmark time) and seconds per current step (the run divided
// by its steps: each step solves the real machine three times and the substitute about ten).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "base/program_state.h"
#include "calc/ident/template/gws/gwstator_auto.h"
#include "model/db/db_nodes.h"
#include "model/templates/template_args.h"
#include "script_steps.h"
#include "slot36_wound.h"

namespace {

using namespace quelm;

constexpr int kGwsSteps = 3;

void BM_GwsStatorAuto(benchmark::State& st) {
  const std::filesystem::path kept = bench::enter_temp_folder("quelm_bench_gws_stator");
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/gws_template_motor.qsl";
  const std::string spacing = std::to_string(static_cast<double>(st.range(0)) / 1000.0);
  double total = 0.0;
  int nodes = 0;
  for (auto _ : st) {
    st.PauseTiming();
    if (bench::run_model_script(st, script, spacing) == nullptr) break;
    nodes = model::get_numnd();
    model::TplPar par{33.5f, 12.0f, 65.0f, 1.0f, 1.0f, 1.0f, 10.0f,
                      static_cast<float>(kGwsSteps), 1.0f, 0.0f};
    model::TplGpar gpar{};
    model::TplIpar ipar{4, 1};
    int ierr = 0;
    st.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    calc::gwstator_auto(par, gpar, ipar, ierr);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (ierr != 0) {
      st.SkipWithError("GWStator_auto failed; see GWSTAT.LOG in the temporary folder");
      break;
    }
  }
  st.counters["nodes"] = nodes;
  st.counters["s_per_current_step"] =
      benchmark::Counter(total / kGwsSteps, benchmark::Counter::kAvgIterations);
  std::filesystem::current_path(kept);
  reset_state();
}
BENCHMARK(BM_GwsStatorAuto)->Arg(2000)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
