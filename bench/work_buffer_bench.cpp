// The save path of a model at the limits of the database: the compaction of 70000 elements after
// a tenth of them were deleted, and a snapshot of the whole database written to the temporary
// model buffer and read back.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "base/program_state.h"
#include "full_model.h"
#include "store/defaults/db_compress.h"
#include "io/files/file_units.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_open.h"
#include "store/buffers/work_buffers.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "io/units/unit_table.h"

namespace {

using namespace quelm;
namespace fs = std::filesystem;

// The program state (the fixture's benchmark::State is called `state`).
ProgramState& state_of_run() { return quelm::state(); }

void fill_with_holes() {
  reset_state();
  bench::fill_nodes();
  bench::fill_elements();
  for (int e = 1; e <= model::kMaxElements; e += 10) model::del_ele(e);
}

void BM_CompressAFullModelWithHoles(benchmark::State& state) {
  store::DbCheckList list;
  for (auto _ : state) {
    state.PauseTiming();
    fill_with_holes();
    state.ResumeTiming();
    store::compress_model_db(list);
  }
  state.counters["elements"] = model::get_numel();
  state.counters["consistent"] = list.consistent() ? 1 : 0;
}
// The untimed filling of the model takes some fifteen times as long as the compression: a
// fixed count of compressions keeps the run short.
BENCHMARK(BM_CompressAFullModelWithHoles)->Unit(benchmark::kMillisecond)->Iterations(20);

// A model opened with its work files in a folder of its own under the temporary directory.
class OpenModel : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("quelm-bench-" + std::to_string(rd()));
    fs::create_directories(dir_);
    fill_with_holes();
    store::file_fem_open((dir_ / "bench.I7").string(), io::kModeNew, 1);
  }
  void TearDown(const benchmark::State&) override {
    reset_state();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

 protected:
  fs::path dir_;
};

BENCHMARK_DEFINE_F(OpenModel, SaveAndRestoreTheTemporaryModelBuffer)(benchmark::State& state) {
  bool restored = false;
  for (auto _ : state) {
    store::save_wrkbuf_tmp_new();
    restored = store::rest_wrkbuf_tmp_new() == store::kModelFileOk;
  }
  // The work files lie in the run's scratch folder, not beside the model: the buffer's file is
  // the one its unit is connected to.
  const int unit = state_of_run().io.file_units->work_unit(io::WorkFile::Tmc);
  std::error_code ec;
  const std::uintmax_t bytes = fs::file_size(state_of_run().io.units->name_of(unit), ec);
  if (ec) state.SkipWithError(("no temporary model buffer file: " + ec.message()).c_str());
  state.counters["file_bytes"] =
      benchmark::Counter(ec ? 0.0 : static_cast<double>(bytes), benchmark::Counter::kDefaults,
                         benchmark::Counter::kIs1024);
  state.counters["restored"] = restored ? 1 : 0;
}
BENCHMARK_REGISTER_F(OpenModel, SaveAndRestoreTheTemporaryModelBuffer)
    ->Unit(benchmark::kMillisecond);

}  // namespace
