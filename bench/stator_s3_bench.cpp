// The general slot generator STATOR_3 built whole: 36 slots of a stator of 120 mm bore and 200 mm
// yoke diameter with fillets at the slot head and the slot end, all 36 slot pitches generated
// with the air-gap band, on an empty model. Reported: the wall time per build and the element
// count of the part.
#include <benchmark/benchmark.h>

#include "model/templates/slot_generators.h"
#include "template_bench.h"

namespace {

using namespace quelm;

void BM_Stator3Full36(benchmark::State& st) {
  bench::bench_template_build(st, "quelm_bench_stator_s3", [] {
    model::TplPar par{200, 120, 20, 1, 3, 3, 1, 1.5f, 6, 8, 1, 0, 0, 1, 1, 0, 0};
    model::TplGpar gpar{};
    model::TplIpar ipar{36, 36};
    int ierr = 0;
    model::nodechain_s3(par, gpar, ipar, ierr);
    return ierr;
  });
}

}  // namespace

BENCHMARK(BM_Stator3Full36)->Unit(benchmark::kMillisecond)->Iterations(3);
