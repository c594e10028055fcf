// The thermal solutions on a square plate of bilinear quadrilaterals (172 x 172 cells, about
// 30k nodes and equations; the linked store takes about 150k of its 400k cells), cartesian,
// lambda 30 W/(m K), rho c 3.696e6 J/(m3 K), uniform losses of 1e5 W/m3, one edge at 0:
//   ThermSteady          numbering, assembly and the own conjugate-gradient solve (its
//                        iterations in cg_iterations)
//   ThermTransient/k     100 Crank-Nicolson steps of 0.1 s from 0 K: k = 0 one LDL^T
//                        factorisation of the constant step matrix and a back-substitution per
//                        step, k = 1 the own CG solver per step (the matrix copied back before
//                        each solve); reported the temperature at the far edge, the last
//                        residual and the solver iterations of the last step (cg_iterations)
// Both work in the folder quelm_bench_thermal of the temporary directory, where the transient
// solution leaves its temperature file.
//
// Run e.g. build/release/bench/quelm_bench --benchmark_filter=Therm
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/thermal/therm_solution.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_record_change.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"

namespace {

using namespace quelm;

constexpr int kCells = 172;
constexpr double kSide = 0.1;  // m

int far_node = 0;

// Makes quelm_bench_thermal under the temporary directory the working folder while it lives.
class ThermFolder {
 public:
  ThermFolder() : kept_(std::filesystem::current_path()) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "quelm_bench_thermal";
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
  }
  ~ThermFolder() { std::filesystem::current_path(kept_); }
  ThermFolder(const ThermFolder&) = delete;
  ThermFolder& operator=(const ThermFolder&) = delete;

 private:
  std::filesystem::path kept_;
};

void build_plate() {
  reset_state();
  control().coord_system = kCoordCartesian;
  int se = 0;
  model::nxt_sekey(se);
  model::SeFields f;
  f.col = 1;
  f.rlength = 1.0f;
  model::writ_se(se, f);
  model::change_se_me(se, [](model::SeMechFields& m) {
    m.rlength = 1.0f;
    m.th_conduct = 30.0f;
    m.spec_weight = 7700.0f;
    m.th_capacity = 480.0f;
    m.fill_factor = 1.0f;
    m.temperature = 20.0f;
  });
  std::vector<int> key((kCells + 1) * (kCells + 1));
  auto at = [&](int i, int j) -> int& { return key[static_cast<std::size_t>(j * (kCells + 1) + i)]; };
  for (int j = 0; j <= kCells; ++j) {
    for (int i = 0; i <= kCells; ++i) {
      int k = 0;
      model::nxt_nkey(k);
      model::writ_nod(k, 0, i == 0 ? 1 : 0, 0, 0, static_cast<float>(kSide * i / kCells),
                      static_cast<float>(kSide * j / kCells), 0.0f, 0.0f);
      at(i, j) = k;
    }
  }
  far_node = at(kCells, kCells / 2);
  for (int j = 0; j < kCells; ++j) {
    for (int i = 0; i < kCells; ++i) {
      int e = 0;
      model::nxt_ekey(e);
      model::writ_ele(e, 2, se, 1.0f, 1.0f, 0.0f, 0.0f);
      const std::int32_t nodes[] = {at(i + 1, j + 1), at(i, j + 1), at(i, j), at(i + 1, j)};
      model::writ_ele_nd(e, nodes);
      for (std::int32_t n : nodes) model::add_el_to_nd(n, e);
      model::add_el_to_se(se, e);
      model::db().ele_table.loss_density[static_cast<std::size_t>(e)] = 1e5f;
    }
  }
}

float far_temperature() { return model::db().nod_table.vp_im[static_cast<std::size_t>(far_node)]; }

void ThermSteady(benchmark::State& st) {
  const ThermFolder folder;
  build_plate();
  calc::ThermReport r;
  std::string message;
  int status = 0;
  for (auto _ : st) status = calc::lua_calc_therm_field(999, 1e-9f, r, message);
  st.counters["status"] = status;
  st.counters["cg_iterations"] = r.iterations;
  st.counters["T_far"] = far_temperature();
}
BENCHMARK(ThermSteady)->Unit(benchmark::kMillisecond)->Iterations(1);

void ThermTransient(benchmark::State& st) {
  const ThermFolder folder;
  build_plate();
  const auto solver =
      st.range(0) == 0 ? calc::ThermStepSolver::Factorised : calc::ThermStepSolver::Iterative;
  calc::ThermReport r;
  std::string message;
  int status = 0;
  for (auto _ : st)
    status = calc::lua_calc_therm_field_tstep(0, 0.1f, 10.0f, 999, 1e-9f, r, message, solver);
  st.counters["status"] = status;
  st.counters["cg_iterations"] = r.iterations;
  st.counters["residual"] = r.residual;
  st.counters["T_far"] = far_temperature();
}
BENCHMARK(ThermTransient)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
