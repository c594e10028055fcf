// The ladder-network fit of the rotor identification at the size of a run: 30 frequencies and
// six branches, C(30, 6) = 593 775 point sets. `BM_LadderFitAllSets` evaluates every set once
// (a tolerance none meets: combinations per second); `BM_LadderFitWholeRun` runs the fit as the
// identification does (tolerances from 1.5 %, six branches down to two) on the impedances of a
// three-branch rotor with a ripple of 2 % that no network of six branches meets within 1.5 %.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "calc/rotid/ladder_network.h"

namespace {

using quelm::calc::LadderBranch;

struct Points {
  std::vector<double> f;
  std::vector<std::complex<double>> z;
};

Points rotor_points(int m, int branches) {
  std::vector<LadderBranch> b;
  for (int k = 0; k < branches; ++k)  // time constants from 10 ms down by 3 each
    b.push_back({0.02 * std::pow(2.0, k), 2.0e-4 * std::pow(2.0 / 3.0, k)});
  Points p;
  for (int k = 0; k < m; ++k) {
    const double f = 0.1 * std::pow(1.0e4, k / static_cast<double>(m - 1));
    std::complex<double> y{};
    for (const LadderBranch& x : b) y += 1.0 / std::complex<double>(x.r, 2.0 * std::numbers::pi * f * x.l);
    p.f.push_back(f);
    p.z.push_back(1.0 / y);
  }
  return p;
}

void BM_LadderFitAllSets(benchmark::State& state) {
  const Points p = rotor_points(30, 6);
  std::int64_t sets = 0;
  for (auto _ : state) {
    quelm::calc::LadderFit fit(p.f, p.z);
    double error = 0.0;
    benchmark::DoNotOptimize(fit.fit(0.0, 6, error, 0));
    sets += fit.evaluations();
  }
  state.SetItemsProcessed(sets);
}
BENCHMARK(BM_LadderFitAllSets)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LadderFitWholeRun(benchmark::State& state) {
  const Points p = rotor_points(30, 8);
  std::int64_t sets = 0;
  for (auto _ : state) {
    quelm::calc::LadderFit fit(p.f, p.z);
    double tolerance = 0.0, error = 0.0;
    benchmark::DoNotOptimize(quelm::calc::fit_ladder_network(fit, 6, 0, tolerance, error));
    sets += fit.evaluations();
    state.counters["tolerance"] = tolerance;
  }
  state.SetItemsProcessed(sets);
}
BENCHMARK(BM_LadderFitWholeRun)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
