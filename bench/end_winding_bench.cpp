// End-winding inductances of a machine of 96 tooth coils in two periods (48 coil ends per
// period, 22 points each): the full mutual matrix of all coil ends, and their self and
// internal inductances.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/windings/end_winding_paths.h"

namespace {

using namespace quelm::model;

std::vector<EwPath> coil_ends() {
  std::vector<EwPath> paths;
  for (int k = 0; k < 48; ++k) {
    paths.push_back(ew_path_tooth_coil(3.75 * k, 3.75, 0.2, 0.004, 0.03));
  }
  return paths;
}

void BM_EndWindingMutualMatrix(benchmark::State& state) {
  const std::vector<EwPath> paths = coil_ends();
  for (auto _ : state) {
    int total = 0;
    EwMatrix m;
    calc_ew_mutual_induct(paths, 2, 0.19, kEwImageFactor, total, m);
    benchmark::DoNotOptimize(m.v.data());
  }
}
BENCHMARK(BM_EndWindingMutualMatrix)->Unit(benchmark::kMillisecond);

void BM_EndWindingSelfAndInternal(benchmark::State& state) {
  const std::vector<EwPath> paths = coil_ends();
  const std::vector<double> dia(paths.size(), 0.001);
  for (auto _ : state) {
    int total = 0;
    std::vector<double> self, internal;
    calc_ew_self_induct(paths, 2, dia, 0.19, kEwImageFactor, total, self);
    calc_ew_internal_induct(paths, 2, total, internal);
    benchmark::DoNotOptimize(self.data());
    benchmark::DoNotOptimize(internal.data());
  }
}
BENCHMARK(BM_EndWindingSelfAndInternal)->Unit(benchmark::kMillisecond);

}  // namespace
