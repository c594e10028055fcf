// "Magnet+Reluct" on 4 poles: the whole rotor with four barrier layers per pole, each with an
// iron web, central magnets and two legs in pieces. Reported: the processor time of the whole
// template run, the elements of the finished rotor, the layers it kept and the relative node
// distance it settled on.
#include <benchmark/benchmark.h>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/templates/magnets/magnet_reluct_template.h"

namespace {

using namespace quelm;

// RA 50 mm, RI 10 mm, magnets 3 mm high, central pair 16 mm, 4 mm above RI and between the
// layers, 1 mm web, 1 mm bridges, leg ends of 1.5 mm, 12 circles per pole, 4 layers, 2 pieces
// in the first leg, round contour, a 1 mm band.
void BM_MagnetReluctFourLayers(benchmark::State& st) {
  int elements = 0;
  float layers = 0.0f, node_dist = 0.0f;
  for (auto _ : st) {
    st.PauseTiming();
    reset_state();
    control().ndchn_with_nodes = 1;
    model::TplPar par{50.0f, 10.0f, 3.0f, 16.0f, 4.0f, 4.0f, 1.0f, 1.0f, 1.5f, 12.0f,
                      4.0f,  2.0f,  50.0f, 1.0f, 1.0f};
    model::TplGpar gpar{4.0f, 4.0f, 0.0f};
    model::TplIpar ipar{4, 4};
    int ierr = 0;
    st.ResumeTiming();
    model::nodechain_magnet_eb15(par, gpar, ipar, ierr);
    st.PauseTiming();
    elements = ierr == 0 ? model::get_numel() : -1;
    layers = par[10];
    node_dist = par[13];
    st.ResumeTiming();
  }
  st.counters["elements"] = elements;
  st.counters["layers"] = layers;
  st.counters["node_dist"] = node_dist;
  reset_state();
}

}  // namespace

BENCHMARK(BM_MagnetReluctFourLayers)->Unit(benchmark::kMillisecond)->Iterations(3);
