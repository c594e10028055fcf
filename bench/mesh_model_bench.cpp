// The whole-model meshing from node chains: a stator-like ring of 36 closed slots around a bore,
// laid as node chains (about 1,000 chains) and meshed region by region from the seed chains.
// Reports the time, the superelement count and the element count.
#include <benchmark/benchmark.h>

#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_commands.h"
#include "slotted_ring.h"

namespace {

using namespace quelm;
using namespace quelm::model;

void BM_MeshAllSlottedRing(benchmark::State& state) {
  int superelements = 0, elements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    reset_state();
    bench::slotted_ring();
    state.ResumeTiming();
    int order = 1;
    const int status = mesh_all_se(order, 0, 1);
    state.PauseTiming();
    if (status != 0) {
      state.SkipWithError("meshing failed");
      break;
    }
    superelements = get_numse();
    elements = get_numel();
    state.ResumeTiming();
  }
  state.counters["superelements"] = superelements;
  state.counters["elements"] = elements;
}
BENCHMARK(BM_MeshAllSlottedRing)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
