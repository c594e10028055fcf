// MAGNET_N built whole on an empty model: 8 poles, all generated, three flat magnets per pole on
// a rotor of 100 mm at the air gap (with a shaft ring) and two per pole on a stator of 104 mm
// bore and 160 mm outside. Reported: the wall time per build and the element count of the two
// parts.
#include <benchmark/benchmark.h>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/magnets/magnet_n_template.h"
#include "template_bench.h"

namespace {

using namespace quelm;

void BM_MagnetNRotorAndStator8(benchmark::State& st) {
  bench::bench_template_build(st, "quelm_bench_magnet_n", [] {
    control().ndchn_with_nodes = 1;
    state().model.magnet->remanence = 1.2f;
    model::TplPar par{160, 3, 12, 104, 2, 0, 4, 10, 100, 40, 3, 20, 1, 1};
    model::TplGpar gpar{8, 8, 0};
    model::TplIpar ipar{8, 8};
    int ierr = 0;
    model::nodechain_ma_n(par, gpar, ipar, ierr);
    return ierr;
  });
}

}  // namespace

BENCHMARK(BM_MagnetNRotorAndStator8)->Unit(benchmark::kMillisecond)->Iterations(3);
