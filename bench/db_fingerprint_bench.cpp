// The fingerprint of the model database that a run over positions takes before each solution,
// in the run and in the worker that solves it (the state the worker's record must have been
// made from): the database filled to its limits (80000 nodes, 70000 triangles).
#include <benchmark/benchmark.h>

#include "base/program_state.h"
#include "full_model.h"
#include "model/db/db_columns.h"

namespace {

using namespace quelm;

void BM_DbFingerprintOfTheFullDatabase(benchmark::State& state) {
  reset_state();
  bench::fill_nodes();
  bench::fill_elements();
  model::ModelDb& d = model::db();
  for (auto _ : state) benchmark::DoNotOptimize(model::db_fingerprint(d));
  state.counters["nodes"] = d.nod_table.hwm;
  state.counters["elements"] = d.ele_table.hwm;
}
BENCHMARK(BM_DbFingerprintOfTheFullDatabase)->Unit(benchmark::kMillisecond);

}  // namespace
