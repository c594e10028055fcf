// The mechanical work buffer and the kept user's model of the mechanical calculation on a
// model at the limits of the database (80000 nodes, 70000 elements): the buffer's save and
// restore, with its size in megabytes, and the copy and restore of the user's model that
// every mechanical calculation and query makes. On a small model (a few hundred nodes and
// elements) the buffer is nearly all the 64 node lists of the mechanical model, 80000 words
// each, written as zeros: BM_MechWorkBufferSmallModel saves and restores it, and
// BM_ReadSmallModelBytes reads the binary model file of that model from memory, whose closing
// records hold the same lists.
#include <benchmark/benchmark.h>

#include <string>

#include "base/program_state.h"
#include "full_model.h"
#include "store/buffers/mech_work_buffer.h"
#include "store/buffers/model_keep.h"
#include "store/modelfile/model_file.h"

namespace {

using namespace quelm;

// Saves and restores the mechanical buffer at every iteration: its size, and whether every
// restore succeeded.
void save_and_restore(benchmark::State& st) {
  bool restored = true;
  for (auto _ : st) {
    store::save_wrkbuf_mech();
    restored = restored && store::rest_wrkbuf_mech() == store::kModelFileOk;
  }
  st.counters["MB"] = static_cast<double>(store::mech_work_buffer_bytes()) / 1e6;
  st.counters["restored"] = restored ? 1 : 0;
}

void BM_MechWorkBufferSaveAndRestore(benchmark::State& st) {
  reset_state();
  bench::fill_nodes();
  bench::fill_elements();
  save_and_restore(st);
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

// A grid of 20 x 20 nodes meshed in 722 triangles of one superelement.
void small_model() {
  reset_state();
  bench::fill_grid(20, 20);
}

void BM_MechWorkBufferSmallModel(benchmark::State& st) {
  small_model();
  save_and_restore(st);
}
BENCHMARK(BM_MechWorkBufferSmallModel)->Unit(benchmark::kMillisecond);

void BM_ReadSmallModelBytes(benchmark::State& st) {
  small_model();
  std::string bytes;
  if (store::write_model_bytes(bytes) != store::kModelFileOk) {
    st.SkipWithError("the model was not written");
    return;
  }
  bool read = true;
  for (auto _ : st) {
    read = read && store::read_model_bytes("small model", bytes, 1) == store::kModelFileOk;
  }
  st.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
  st.counters["read"] = read ? 1 : 0;
}
BENCHMARK(BM_ReadSmallModelBytes)->Unit(benchmark::kMillisecond);

}  // namespace
