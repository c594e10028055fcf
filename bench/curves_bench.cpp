// Magnetisation curves: the reluctivity lookup that the nonlinear assembly makes for every
// element in every pass, the preparation of a steel curve, and reading a curve file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "model/materials/mc_spline.h"
#include "io/files/file_units.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_file.h"
#include "model/materials/mc_prepare.h"

namespace {

using namespace quelm;
using namespace quelm::model;

// M330-50A, non-oriented electrical steel 0.5 mm.
constexpr float kH[20] = {0.0f,    40.0f,   60.0f,    80.0f,    100.0f,   130.0f,   170.0f,
                          220.0f,  300.0f,  400.0f,   550.0f,   800.0f,   1200.0f,  2000.0f,
                          3500.0f, 6000.0f, 10000.0f, 20000.0f, 50000.0f, 100000.0f};
constexpr float kB[20] = {0.0f,  0.10f, 0.25f, 0.45f, 0.65f, 0.85f, 1.00f, 1.10f, 1.20f, 1.28f,
                          1.35f, 1.42f, 1.48f, 1.55f, 1.62f, 1.69f, 1.76f, 1.86f, 1.99f, 2.10f};

void steel_store() {
  reset_state();
  McCurveData& d = mc_curve_data();
  d.mc_npts[0] = 20;
  for (std::size_t i = 0; i < 20; ++i) {
    d.mc_b[0][i] = kB[i];
    d.mc_h[0][i] = kH[i];
  }
}

// Lookups spread over the range of a machine's iron, 0 to 2.4 T.
void BM_ReluctivityLookup(benchmark::State& state) {
  steel_store();
  model::mc_spline_build(20, 1, 1, 20, kB, kH, kCurveSoftIron, 2.15f);
  float b2 = 0.0f;
  for (auto _ : state) {
    float nu = 0.0f, dnu = 0.0f, spare = 0.0f;
    model::mc_nu(1, 1, b2, nu, dnu, spare);
    benchmark::DoNotOptimize(nu);
    b2 += 0.0137f;
    if (b2 > 5.76f) b2 = 0.0f;
  }
}
BENCHMARK(BM_ReluctivityLookup);

// The lookups of one pass of the nonlinear assembly: 8192 elements of a machine's iron, each at
// its own field (0 to 2.4 T), looked up on the shared record as the element blocks do, the
// field of every element a little changed from the pass before. Argument 1: each element keeps
// the interval of its last lookup (as the passes of a solution do), 0: every lookup searches
// the table afresh. The benchmark time is that of one pass's lookups.
void BM_ReluctivityPassLookups(benchmark::State& state) {
  steel_store();
  model::mc_spline_build(20, 1, 1, 20, kB, kH, kCurveSoftIron, 2.15f);
  constexpr int kElements = 8192;
  const bool keep = state.range(0) != 0;
  std::vector<float> b2(kElements);
  std::vector<long> interval(kElements, -1);
  for (int e = 0; e < kElements; ++e) {
    b2[static_cast<std::size_t>(e)] = 5.76f * static_cast<float>((e * 37) % kElements) / kElements;
  }
  float step = 1e-4f;
  for (auto _ : state) {
    float sum = 0.0f;
    for (int e = 0; e < kElements; ++e) {
      const auto k = static_cast<std::size_t>(e);
      float nu = 0.0f, dnu = 0.0f;
      long fresh = -1;
      model::mc_nu_shared(1, 1, b2[k], nu, dnu, keep ? interval[k] : fresh);
      sum += nu;
      b2[k] += step;
    }
    step = -step;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_ReluctivityPassLookups)->Arg(0)->Arg(1);

// Each preparation starts from the stored curve; the curve store alone is put back between
// them (a whole state reset per iteration cost far more than the preparation it measures).
void BM_PrepareSteelCurve(benchmark::State& state) {
  steel_store();
  const McCurveData stored = mc_curve_data();
  for (auto _ : state) {
    state.PauseTiming();
    mc_curve_data() = stored;
    state.ResumeTiming();
    calc_mc_nu_tab();
    benchmark::DoNotOptimize(mc_curve_data().mc_nur[0][10]);
  }
}
BENCHMARK(BM_PrepareSteelCurve);

void BM_ReadCurveFile(benchmark::State& state) {
  const int form = static_cast<int>(state.range(0));
  steel_store();
  calc_mc_nu_tab();
  const std::string path = (std::filesystem::temp_directory_path() / "quelm_bench_curve").string();
  int unit = -1;
  io::file_open(path, form == kMcFormBinary ? io::kFormBinary : io::kFormText, io::kModeNew, unit);
  manage_mc_data(kMcWrite, unit, form);
  std::string name;
  io::file_close(unit, name, 1, 2);
  for (auto _ : state) {
    io::file_open(path, form == kMcFormBinary ? io::kFormBinary : io::kFormText, io::kModeOld,
                  unit);
    benchmark::DoNotOptimize(manage_mc_data(kMcRead, unit, form));
    io::file_close(unit, name, 1, 1);
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_ReadCurveFile)->Arg(kMcFormBinary)->Arg(kMcFormText);

}  // namespace
