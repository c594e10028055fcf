// The default state: a whole new program state with its defaults (the start of the program and
// of every test), and the reading of the attached curves that every nonlinear calculation
// starts with.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "base/program_state.h"
#include "bench_folder.h"
#include "model/db/db_superelements.h"
#include "model/materials/mc_attach.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_key_curves.h"

namespace {

using namespace quelm;

void BM_StateReset(benchmark::State& state) {
  for (auto _ : state) {
    reset_state();
    benchmark::DoNotOptimize(&quelm::state());
  }
}
BENCHMARK(BM_StateReset);

// A superelement of the curve key (no elements: the reading looks at the keys alone).
void region_of_key(int key) {
  int se = 0;
  model::nxt_sekey(se);
  model::SeFields f;
  f.col = 1;
  f.mcv_typ = key;
  model::writ_se(se, f);
}

// Argument: the number of steel curves attached (keys 1..n), each with a region of its own.
void BM_ReadCurvesForCalculation(benchmark::State& state) {
  const bench::BenchFolder folder("state_reset_bench");
  reset_state();
  const std::filesystem::path steel =
      std::filesystem::path(QUELM_FIXTURES_DIR) / "curves" / "M330.MC";
  const auto curves = static_cast<int>(state.range(0));
  for (int k = 1; k <= curves; ++k) {
    const std::filesystem::path copy = folder.path() / ("M330_" + std::to_string(k) + ".MC");
    std::filesystem::copy_file(steel, copy, std::filesystem::copy_options::overwrite_existing);
    int key = 0;
    float mu_r = 0.0f, br = 0.0f;
    std::string name = copy.string(), message;
    int status = -1;
    model::attach_mc_check(model::kExpectSoftIron, key, mu_r, br, name, status, message, 60);
    if (status != 0 || key != k) {
      state.SkipWithError("the steel curve was not attached");
      return;
    }
    region_of_key(key);
  }
  for (auto _ : state) {
    int status = -1;
    std::string message;
    model::read_mc_file(status, message, 60);
    if (status != 0) {
      state.SkipWithError("the curves were not read");
      return;
    }
    benchmark::DoNotOptimize(model::mc_key_curves().keys[0].curves[0].npts);
  }
}
BENCHMARK(BM_ReadCurvesForCalculation)->Arg(1)->Arg(4);

}  // namespace
