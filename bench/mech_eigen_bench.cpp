// The eigenmodes and the press fit of the mechanical model:
//   MechEigenMatrixFiles  the stiffness and mass files of a free ring of bilinear
//                         quadrilaterals (50 x 400 cells, about 20k nodes, 40k equations);
//                         reported the files' size (MB) and the seconds of both writers
//   MechEigenSolver       pir_solver on those files for 20 modes (shift-and-invert about a
//                         shift just below 0); reported its seconds and the first elastic
//                         frequency (Hz)
//   MechPressFit3/k       the press fit of bench/models/press_fit3.qsl (a hub in three rings,
//                         three joints with overlaps; node spacing 2 mm): k = 0 the first
//                         method (three passes and the base case), k = 1 the second
//                         (three joints: superposed too)
//
// Run e.g. build/release/bench/quelm_bench --benchmark_filter=MechEigen
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "io/files/model_file_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_record_change.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "qsl/backends/lua_mech_eigen.h"
#include "qsl/backends/lua_mech_pressfit.h"
#include "bench_folder.h"
#include "script_steps.h"
#include "slot36_wound.h"

namespace {

using namespace quelm;
using Clock = std::chrono::steady_clock;

constexpr int kThrough = 50, kAround = 400;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// A free steel ring 97.5..102.5 mm of bilinear quadrilaterals, polar, named "bench_ring".
void build_free_ring() {
  reset_state();
  control().coord_system = kCoordPolar;
  state().io.model_file->model_name = "bench_ring";
  state().base.startup->module_file_name = std::string(QUELM_PIR_SOLVER_DIR) + "/quelm";
  int se = 0;
  model::nxt_sekey(se);
  model::SeFields f;
  f.col = 1;
  f.rlength = 1.0f;
  model::writ_se(se, f);
  model::change_se_me(se, [](model::SeMechFields& m) {
    m.rlength = 1.0f;
    m.e_modul = 2.1e11f;
    m.poisson = 0.3f;
    m.spec_weight = 7850.0f;
    m.temperature = 20.0f;
  });
  std::vector<int> key((kThrough + 1) * kAround);
  auto at = [&](int i, int j) -> int& {
    return key[static_cast<std::size_t>((j % kAround) * (kThrough + 1) + i)];
  };
  for (int j = 0; j < kAround; ++j)
    for (int i = 0; i <= kThrough; ++i) {
      const double r = 0.0975 + 0.005 * i / kThrough, phi = 6.283185307179586 * j / kAround;
      int k = 0;
      model::nxt_nkey(k);
      model::writ_nod(k, 0, 0, 0, 0, static_cast<float>(r * std::cos(phi)),
                      static_cast<float>(r * std::sin(phi)), 0.0f, 0.0f);
      at(i, j) = k;
    }
  for (int j = 0; j < kAround; ++j)
    for (int i = 0; i < kThrough; ++i) {
      int e = 0;
      model::nxt_ekey(e);
      model::writ_ele(e, 2, se, 1.0f, 1.0f, 0.0f, 0.0f);
      const std::int32_t nodes[] = {at(i + 1, j + 1), at(i, j + 1), at(i, j), at(i + 1, j)};
      model::writ_ele_nd(e, nodes);
      for (std::int32_t n : nodes) model::add_el_to_nd(n, e);
      model::add_el_to_se(se, e);
    }
}

void MechEigenMatrixFiles(benchmark::State& st) {
  const bench::BenchFolder folder("quelm_bench_mech_eigen");
  build_free_ring();
  double seconds = 0.0;
  for (auto _ : st) {
    const Clock::time_point t0 = Clock::now();
    std::string message;
    if (qsl::write_stiffness_matrix(message) != 0 || qsl::write_mass_matrix(message) != 0) {
      st.SkipWithError(message.c_str());
      return;
    }
    seconds = seconds_since(t0);
  }
  const std::string base = qsl::eigen_file_base();
  st.counters["MB"] = static_cast<double>(std::filesystem::file_size(base + ".evs") +
                                          std::filesystem::file_size(base + ".evm")) / 1e6;
  st.counters["write_s"] = seconds;
}
BENCHMARK(MechEigenMatrixFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

void MechEigenSolver(benchmark::State& st) {
  const bench::BenchFolder folder("quelm_bench_mech_eigen");
  build_free_ring();
  std::string message;
  if (qsl::write_stiffness_matrix(message) != 0 || qsl::write_mass_matrix(message) != 0) {
    st.SkipWithError(message.c_str());
    return;
  }
  double seconds = 0.0;
  for (auto _ : st) {
    const Clock::time_point t0 = Clock::now();
    if (qsl::calc_eigenvalue(20, message) != 0) {
      st.SkipWithError(message.c_str());
      return;
    }
    seconds = seconds_since(t0);
  }
  float f = 0.0f;
  qsl::lua_get_eigenfrequency(4, f, message);
  st.counters["solver_s"] = seconds;
  st.counters["f4_Hz"] = f;
}
BENCHMARK(MechEigenSolver)->Unit(benchmark::kMillisecond)->Iterations(1);

void MechPressFit3(benchmark::State& st) {
  const bench::BenchFolder folder("quelm_bench_mech_eigen");
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/press_fit3.qsl";
  if (bench::run_model_script(st, script, "2") == nullptr) return;
  for (auto _ : st) {
    std::string message;
    const int status = st.range(0) == 0 ? qsl::lua_calc_mech_pressfit(message)
                                        : qsl::lua_calc_mech_pressfit_ftm(message);
    if (status != 0) {
      st.SkipWithError(message.c_str());
      return;
    }
  }
}
BENCHMARK(MechPressFit3)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
