// The turbogenerator runs on the model of examples/turbo/TG2P.DAT (curve M330): the
// synchronous slot-step run over the 48 slot steps (96 solutions) and method 2 of the
// synchronous reactance with 10 points (20 solutions: a point costs the same whatever their
// number); the counter gives the time per solution.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/turbo/sm_slot_step_runs.h"
#include "calc/turbo/sm_syn_reactance.h"
#include "model/turbo/sm_model_build.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_record_reset.h"
#include "msk/mask_library.h"

namespace {

using quelm::model::sm;

void build_tg2p() {
  quelm::reset_state();
  quelm::msk::msk_set_mode(quelm::msk::kRunBatch);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quelm_turbo_bench";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  quelm::model::sm_init_record();
  sm().dat_file_name = quelm::blank_pad(std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P.DAT",
                                        quelm::model::kSmDatNameLength);
  const std::vector<std::string> names(4, std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC");
  int status = 0, done = 0;
  quelm::model::sm_modell_erzeugen(names, true, status, done);
  sm().syn_maxit = 40;
  sm().syn_error = 0.001f;
}

// The solutions of the passes and the time each took (wall clock), in seconds and milliseconds.
void per_solution(benchmark::State& state, int solutions, double seconds) {
  const double n = solutions * static_cast<double>(state.iterations());
  state.counters["solutions"] = solutions;
  state.counters["s_per_solution"] = n > 0 ? seconds / n : 0.0;
  state.counters["ms_per_solution"] = n > 0 ? 1000.0 * seconds / n : 0.0;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TurboSlotStepRun(benchmark::State& state) {
  build_tg2p();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(quelm::calc::sm_menu_dreh_syn(1, 48));
  per_solution(state, 96, seconds_since(start));
}
BENCHMARK(BM_TurboSlotStepRun)->Unit(benchmark::kSecond)->Iterations(1);

void BM_TurboSynchronousMethod2(benchmark::State& state) {
  build_tg2p();
  sm().syn_count = 10;
  sm().syn_setting = 1.0f;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) quelm::calc::synrea_bere2();
  per_solution(state, 20, seconds_since(start));
}
BENCHMARK(BM_TurboSynchronousMethod2)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
