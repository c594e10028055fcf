// The general slot generator STATOR_3 built whole: 36 slots of a stator of 120 mm bore and 200 mm
// yoke diameter with fillets at the slot head and the slot end, all 36 slot pitches generated
// with the air-gap band, on an empty model. Reported: the wall time per build and the element
// count of the part.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/templates/slot_generators.h"

namespace {

using namespace quelm;

void BM_Stator3Full36(benchmark::State& st) {
  const std::filesystem::path kept = std::filesystem::current_path();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "quelm_bench_stator_s3";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  int elements = 0;
  for (auto _ : st) {
    st.PauseTiming();
    reset_state();
    model::TplPar par{200, 120, 20, 1, 3, 3, 1, 1.5f, 6, 8, 1, 0, 0, 1, 1, 0, 0};
    model::TplGpar gpar{};
    model::TplIpar ipar{36, 36};
    int ierr = 0;
    st.ResumeTiming();
    model::nodechain_s3(par, gpar, ipar, ierr);
    st.PauseTiming();
    if (ierr != 0) {
      st.SkipWithError("the template refused or failed");
      break;
    }
    elements = model::get_numel();
    st.ResumeTiming();
  }
  st.counters["elements"] = elements;
  std::filesystem::current_path(kept);
  reset_state();
}

}  // namespace

BENCHMARK(BM_Stator3Full36)->Unit(benchmark::kMillisecond)->Iterations(3);
