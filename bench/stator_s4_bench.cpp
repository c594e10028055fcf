// The two-layer slot generator STATOR_4 built whole: 36 semi-closed slots of a stator of 120 mm
// bore and 200 mm yoke diameter (wedge, two winding layers, 1 mm corners at the slot bottom),
// all 36 slot pitches generated with the air-gap band in every pitch, on an empty model, at a
// node distance that fits the element limit in one pass. Reported: the wall time per build and
// the element count of the part.
#include <benchmark/benchmark.h>

#include "model/templates/slot_generators.h"
#include "template_bench.h"

namespace {

using namespace quelm;

void BM_Stator4Full36(benchmark::State& st) {
  bench::bench_template_build(st, "quelm_bench_stator_s4", [] {
    model::TplPar par{200, 15, 0.8f, 1.5f, 2, 3, 120, 1, 2.5f, 4, 5, 6, 2, 2, 0.5f};
    model::TplGpar gpar{};
    model::TplIpar ipar{36, 36};
    int ierr = 0;
    model::nodechain_s4(par, gpar, ipar, ierr);
    return ierr;
  });
}

}  // namespace

BENCHMARK(BM_Stator4Full36)->Unit(benchmark::kMillisecond)->Iterations(3);
