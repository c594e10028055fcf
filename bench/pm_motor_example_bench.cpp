// The flagship example (examples/pm_motor.qsl, the four-pole twelve-slot surface-magnet motor
// from templates): each iteration runs the whole script as `make run` does, the build from
// the templates, the no-load and the loaded run over the electrical period (181 positions
// each), the two pictures and the result files. It should stay under a minute on two cores.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "base/program_state.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"

namespace {

using namespace quelm;

void BM_PmMotorExample(benchmark::State& st) {
  const std::filesystem::path kept = std::filesystem::current_path();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quelm_bench_pm_motor";
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/examples/pm_motor.qsl";
  for (auto _ : st) {
    st.PauseTiming();
    reset_state();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    qsl::qsl_log_open(1);
    qsl::QslContext& context = qsl::qsl_state().context;
    qsl::qsl_context_create(context);
    st.ResumeTiming();
    const int status = qsl::qsl_run_script(context, script, {"quelm", "-b", script});
    st.PauseTiming();
    qsl::qsl_log_close();
    std::filesystem::current_path(kept);
    st.ResumeTiming();
    if (status != 0) {
      st.SkipWithError("the PM motor example failed; see QUELM-QSL.log in the temporary folder");
      break;
    }
  }
  reset_state();
}
BENCHMARK(BM_PmMotorExample)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
