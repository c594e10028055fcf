// The induction-machine rotor template ROTOR_SR_ASYN built whole: 36 slots of a 160 mm rotor
// with opening, wedge, leakage zone, two winding layers and a rounded bottom, all 36 slot
// pitches generated with the two-layer air-gap band, on an empty model. Reported: the wall time
// per build and the element count of the part.
#include <benchmark/benchmark.h>

#include "model/templates/rotor_sr_asyn_template.h"
#include "template_bench.h"

namespace {

using namespace quelm;

void BM_RotorSrAsynFull36(benchmark::State& st) {
  bench::bench_template_build(st, "quelm_bench_rotor_sr_asyn", [] {
    model::TplPar par{160.0f, 50.0f, 0.6f, 1.8f, 1.2f, 5.0f, 4.0f, 1.5f,
                      1.0f,   8.0f,  1.0f, 8.0f, 1.0f, 0.8f, 1.0f, 0.97f};
    model::TplGpar gpar{0.0f, 0.0f, 0.0f};
    model::TplIpar ipar{36, 36, 2, 0, 1};
    int ierr = 0;
    model::nodechain_rotor_sr_asyn(par, gpar, ipar, ierr);
    return ierr;
  });
}

}  // namespace

BENCHMARK(BM_RotorSrAsynFull36)->Unit(benchmark::kMillisecond)->Iterations(3);
