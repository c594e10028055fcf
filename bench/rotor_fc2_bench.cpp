// Rotor_FC2 on 8 poles, all generated, with a mesh too fine for the element budget: the first
// pass is thrown away and the rotor rebuilt with a coarser relative node distance. Reported: the
// processor time of the whole template run, the elements of the finished rotor and the relative
// node distance the rebuild settled on.
#include <benchmark/benchmark.h>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/db/db_elements.h"
#include "model/templates/rotor_fc2_template.h"

namespace {

using namespace quelm;

void BM_RotorFc2BudgetRebuild(benchmark::State& st) {
  int elements = 0;
  float node_dist = 0.0f;
  for (auto _ : st) {
    st.PauseTiming();
    reset_state();
    control().ndchn_with_nodes = 1;
    model::TplPar par{20.0f, 5.0f, 50.0f, 2.0f, 1.0f, 3.0f, 4.0f, 12.0f, 1.0f, 3.0f,
                      40.0f, 8.0f, 3.0f, 0.5f, 0.3f};
    model::TplGpar gpar{8.0f, 8.0f, 90.0f};
    model::TplIpar ipar{8, 8};
    int ierr = 0;
    st.ResumeTiming();
    model::nodechain_rotor_fc2(par, gpar, ipar, ierr);
    st.PauseTiming();
    elements = model::get_numel();
    node_dist = par[13];
    st.ResumeTiming();
  }
  st.counters["elements"] = elements;
  st.counters["node_dist"] = node_dist;
  reset_state();
}

}  // namespace

BENCHMARK(BM_RotorFc2BudgetRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);
