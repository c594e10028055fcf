// "Magnet Iron V" on 8 poles, all generated: two magnets per pole in a V of 120 degrees, each in
// two pieces, with air end triangles, gap strips, a conducting shaft and a 1 mm band. Reported:
// the processor time of the whole template run and the elements of the finished rotor.
#include <benchmark/benchmark.h>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/templates/magnets/magnet_iron_v_template.h"

namespace {

using namespace quelm;

void BM_MagnetIronVWholeRotor(benchmark::State& st) {
  int elements = 0;
  for (auto _ : st) {
    st.PauseTiming();
    reset_state();
    control().ndchn_with_nodes = 1;
    model::TplPar par{50.0f, 20.0f, 4.0f, 15.0f, 120.0f, 2.0f, 2.0f, 0.5f, 1.0f, 0.0f,
                      2.0f, 1.2f, 1.0f, 10.0f, 1.0f};
    model::TplGpar gpar{8.0f, 8.0f, 0.0f};
    model::TplIpar ipar{8, 8};
    int ierr = 0;
    st.ResumeTiming();
    model::nodechain_magnet_v(par, gpar, ipar, ierr);
    st.PauseTiming();
    elements = ierr == 0 ? model::get_numel() : -1;
    st.ResumeTiming();
  }
  st.counters["elements"] = elements;
  reset_state();
}

}  // namespace

BENCHMARK(BM_MagnetIronVWholeRotor)->Unit(benchmark::kMillisecond)->Iterations(3);
