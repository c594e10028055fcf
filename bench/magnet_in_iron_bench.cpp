// "Magnet in Iron" on 8 poles: the whole rotor with a field-shaped pole contour and a conducting
// shaft, and two poles whose thin band makes a mesh too fine for the element budget of an empty
// model, so that the passes are thrown away until a coarser one fits. Reported:
// the processor time of the whole template run, the elements of the finished rotor and the
// relative node distance it settled on.
#include <benchmark/benchmark.h>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/templates/magnets/magnet_in_iron_template.h"

namespace {

using namespace quelm;

void run_magnet_in_iron(benchmark::State& st, const model::TplPar& given, int generated) {
  int elements = 0;
  float node_dist = 0.0f;
  for (auto _ : st) {
    st.PauseTiming();
    reset_state();
    control().ndchn_with_nodes = 1;
    model::TplPar par = given;
    model::TplGpar gpar{8.0f, static_cast<float>(generated), 0.0f};
    model::TplIpar ipar{8, generated};
    int ierr = 0;
    st.ResumeTiming();
    model::nodechain_magnet_eb1(par, gpar, ipar, ierr);
    st.PauseTiming();
    elements = ierr == 0 ? model::get_numel() : -1;
    node_dist = par[13];
    st.ResumeTiming();
  }
  st.counters["elements"] = elements;
  st.counters["node_dist"] = node_dist;
  reset_state();
}

// RA 50 mm, RI 20 mm, shaft from 10 mm, magnet 20 x 4 mm with air triangles, field-shaped
// contour (HA = -2 mm), a 1 mm band.
void BM_MagnetInIronFieldShapedShaft(benchmark::State& st) {
  run_magnet_in_iron(st, {50.0f, 20.0f, 4.0f, 20.0f, 0.0f, 1.0f, 2.0f, 1.2f, 10.0f, 1.0f, -2.0f,
                          0.0f, 0.0f, 1.0f, 1.0f},
                     8);
}

// The same rotor with a round contour and a 0.3 mm band (a fine step along the gap) on a
// relative node distance of 0.3: two poles are over the budget at the first pass.
void BM_MagnetInIronBudgetRebuild(benchmark::State& st) {
  run_magnet_in_iron(st, {50.0f, 20.0f, 4.0f, 20.0f, 0.0f, 1.0f, 2.0f, 1.2f, 10.0f, 1.0f, 0.0f,
                          0.0f, 0.0f, 0.3f, 0.3f},
                     2);
}

}  // namespace

BENCHMARK(BM_MagnetInIronFieldShapedShaft)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MagnetInIronBudgetRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);
