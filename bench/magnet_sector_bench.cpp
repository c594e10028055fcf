// Magnet-Sector on 8 poles, all generated, with 50 magnet sections per pole (magnets 2 mm high,
// a band of 0.8 mm): the finest of its meshes, rebuilt while the element budget of a first part
// asks for it. Reported: the processor time of the whole template run, the elements of the
// finished rotor and the relative node distance it settled on.
#include <benchmark/benchmark.h>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/magnets/magnet_sector_template.h"

namespace {

using namespace quelm;

void BM_MagnetSectorFiftySections(benchmark::State& st) {
  int elements = 0;
  float node_dist = 0.0f;
  for (auto _ : st) {
    st.PauseTiming();
    reset_state();
    control().ndchn_with_nodes = 1;
    state().model.magnet->remanence = 1.2f;
    model::TplPar par{40, 25, 2, 100, 0.8f, 1, 10, 50, 0, 100, 1, 1, 0, 0, 0, 0};
    model::TplGpar gpar{};
    model::TplIpar ipar{8, 8};
    int ierr = 0;
    st.ResumeTiming();
    model::nodechain_magnet_sector(par, gpar, ipar, ierr);
    st.PauseTiming();
    elements = model::get_numel();
    node_dist = par[5];
    st.ResumeTiming();
  }
  st.counters["elements"] = elements;
  st.counters["node_dist"] = node_dist;
  reset_state();
}

}  // namespace

BENCHMARK(BM_MagnetSectorFiftySections)->Unit(benchmark::kMillisecond)->Iterations(1);
