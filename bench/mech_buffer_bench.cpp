// The mechanical work buffer and the kept user's model of the mechanical calculation on a
// model at the limits of the database (80000 nodes, 70000 elements): the buffer's save and
// restore, with its size in megabytes, and the copy and restore of the user's model that
// every mechanical calculation and query makes.
#include <benchmark/benchmark.h>

#include "base/program_state.h"
#include "full_model.h"
#include "store/buffers/mech_work_buffer.h"
#include "store/buffers/model_keep.h"
#include "store/modelfile/model_file.h"

namespace {

using namespace quelm;

void BM_MechWorkBufferSaveAndRestore(benchmark::State& st) {
  reset_state();
  bench::fill_nodes();
  bench::fill_elements();
  bool restored = true;
  for (auto _ : st) {
    store::save_wrkbuf_mech();
    restored = restored && store::rest_wrkbuf_mech() == store::kModelFileOk;
  }
  st.counters["MB"] = static_cast<double>(store::mech_work_buffer_bytes()) / 1e6;
  st.counters["restored"] = restored ? 1 : 0;
}
BENCHMARK(BM_MechWorkBufferSaveAndRestore)->Unit(benchmark::kMillisecond);

void BM_KeepAndRestoreTheUsersModel(benchmark::State& st) {
  reset_state();
  bench::fill_nodes();
  bench::fill_elements();
  for (auto _ : st) {
    const store::ModelKeep kept;
    kept.restore();
  }
}
BENCHMARK(BM_KeepAndRestoreTheUsersModel)->Unit(benchmark::kMillisecond);

}  // namespace
