// Magnet-VAC on 8 poles, all generated: curved surface magnets with air pockets, a conducting
// sleeve and a 1 mm band. Reported: the processor time of the whole template run and the
// elements of the finished rotor.
#include <benchmark/benchmark.h>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/templates/magnets/magnet_vac_template.h"

namespace {

using namespace quelm;

void BM_MagnetVacWholeRotor(benchmark::State& st) {
  int elements = 0;
  for (auto _ : st) {
    st.PauseTiming();
    reset_state();
    control().ndchn_with_nodes = 1;
    model::TplPar par{40, 25, 5, 80, 4, 30, 0, 1.2f, 100, 2, 1, 10, 0, 0, 1};
    model::TplGpar gpar{8.0f, 8.0f, 0.0f};
    model::TplIpar ipar{8, 8};
    int ierr = 0;
    st.ResumeTiming();
    model::nodechain_magnet_vac(par, gpar, ipar, ierr);
    st.PauseTiming();
    elements = ierr == 0 ? model::get_numel() : -1;
    st.ResumeTiming();
  }
  st.counters["elements"] = elements;
  reset_state();
}

}  // namespace

BENCHMARK(BM_MagnetVacWholeRotor)->Unit(benchmark::kMillisecond)->Iterations(3);
