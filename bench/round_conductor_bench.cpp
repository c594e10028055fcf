// The conductor in an iron tube of the tests (tests/calc/magstat/round_conductor_test.cpp) at about
// 31k first-order nodes (288 sectors): the relative error of the field energy per metre against
// the closed form, for iron of relative permeability 1000 and 10000 (argument), and the time
// of the linear solution.
#include <benchmark/benchmark.h>

#include <cmath>

#include "../tests/calc/field_models.h"
#include "model/mesh/element_geometry.h"

namespace {

using namespace quelm;

void BM_RoundConductorEnergy(benchmark::State& st) {
  constexpr double kMu0 = 4e-7 * M_PI;
  constexpr double kA = 0.01, kB = 0.02, kC = 0.03, kJ = 1e6;
  const double mu = static_cast<double>(st.range(0));
  constexpr int kSectors = 288;
  double error = 0.0;
  int nodes = 0;
  for (auto _ : st) {
    st.PauseTiming();
    reset_state();
    const int n = kSectors / 8;
    const magstat::test::Model m = magstat::test::ring_model(
        magstat::test::ring_radii({{kA, n}, {kB, n}, {kC, n}}), kSectors,
        {{1.0f, static_cast<float>(kJ)}, {1.0f}, {static_cast<float>(1.0 / mu)}},
        [](double r, double) { return r < kA ? 0 : r < kB ? 1 : 2; });
    double current = 0.0;
    for (std::size_t e = 0; e < m.elements.size(); ++e) {
      if (m.element_material[e] == 0) current += kJ * model::calc_ele_area(1, m.elements[e]);
    }
    nodes = model::db().nod_table.hwm;
    st.ResumeTiming();
    if (magstat::test::solve_linear(kCoordCartesian) != 0) {
      st.SkipWithError("the solution failed");
      break;
    }
    st.PauseTiming();
    const double exact = kMu0 * current * current / (4.0 * M_PI) *
                         (0.25 + std::log(kB / kA) + mu * std::log(kC / kB));
    error = (magstat::test::field_energy() - exact) / exact;
    st.ResumeTiming();
  }
  st.counters["nodes"] = nodes;
  st.counters["energy_error_pct"] = 100.0 * error;
}

BENCHMARK(BM_RoundConductorEnergy)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
