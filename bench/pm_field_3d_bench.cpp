// The field of the magnets of finite length (the "3D-Ber" evaluation) on the 12-slot
// surface-magnet machine of bench/models/spm12_sized.qsl at its coarse mesh: a 100 x 100 grid
// over the magnets (radius 30 to 34 mm, a quarter of the machine; the steel and the magnets
// are given by the script's `materials`, nothing is solved) in the middle plane of
// magnets 40 mm long. Reports `us_per_point`, the processor time of one point in
// microseconds (the magnet edges collected once, as the grid of the macro does), `edges` the
// charged edges summed at each point, and `collect_ms` the collection of the edges.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <lua.hpp>
#include <string>

#include "base/program_state.h"
#include "calc/pmsim/calc_pm_field_3d.h"
#include "bench_folder.h"
#include "script_steps.h"

namespace {

using namespace quelm;

void BM_PmField3dGrid(benchmark::State& st) {
  const bench::BenchFolder folder("quelm_bench_pm3d");
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/spm12_sized.qsl";
  double us = 0.0, collect_ms = 0.0, sum = 0.0;
  std::size_t edges = 0;
  for (auto _ : st) {
    lua_State* L = bench::run_model_script(st, script, "1.67");
    if (L == nullptr) break;
    if (!bench::call(st, L, "lay_chains") || !bench::call(st, L, "mesh") ||
        !bench::call(st, L, "materials"))
      break;
    double cpu = bench::cpu_seconds();
    const calc::MagnetSheets sheets = calc::collect_magnet_sheets();
    collect_ms = (bench::cpu_seconds() - cpu) * 1e3;
    edges = sheets.edges.size();
    if (edges == 0) {
      st.SkipWithError("the model has no magnet edges");
      break;
    }
    constexpr int kN = 100;
    cpu = bench::cpu_seconds();
    for (int i = 0; i < kN; ++i) {
      for (int j = 0; j < kN; ++j) {
        const double r = 0.030 + 0.004 * (i + 0.5) / kN;
        const double a = 0.5 * 3.141592653589793 * (j + 0.5) / kN;
        const calc::Field3d b =
            calc::magnet_field_3d(sheets, r * std::cos(a), r * std::sin(a), 0.0, 0.02);
        sum += b.bx + b.by;
      }
    }
    us = (bench::cpu_seconds() - cpu) * 1e6 / (kN * kN);
    qsl::qsl_log_close();
  }
  benchmark::DoNotOptimize(sum);
  st.counters["us_per_point"] = us;
  st.counters["edges"] = static_cast<double>(edges);
  st.counters["collect_ms"] = collect_ms;
  reset_state();
}
BENCHMARK(BM_PmField3dGrid)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
