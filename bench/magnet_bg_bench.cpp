// "Magnet_BG" on 10 poles built in two calls of 5 poles, the second continuing from the angle
// the first wrote back: V of 100 degrees from DB 60 mm, horns to DA 84 mm, magnets 15 x 20 mm
// with a top arc of 20 mm, a hole of 4 mm per pole. Reported: the wall time of both calls and
// the elements of the finished rotor.
#include <benchmark/benchmark.h>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/templates/magnets/magnet_bg_template.h"
#include "template_bench.h"

namespace {

using namespace quelm;

void BM_MagnetBgTenPolesInTwoCalls(benchmark::State& st) {
  bench::bench_template_build(st, "quelm_bench_magnet_bg", [] {
    control().ndchn_with_nodes = 1;
    model::TplPar par{84, 30, 60, 100, 4, 18, 44, 15, 20, 0, 20, 0, 100, 0, 0};
    model::TplGpar gpar{10.0f, 5.0f, 0.0f};
    model::TplIpar ipar{10, 5};
    int ierr = 0;
    model::nodechain_magnet_bg(par, gpar, ipar, ierr);
    if (ierr == 0) model::nodechain_magnet_bg(par, gpar, ipar, ierr);
    return ierr;
  });
}

}  // namespace

BENCHMARK(BM_MagnetBgTenPolesInTwoCalls)->Unit(benchmark::kMillisecond)->Iterations(3);
