// The Ld-Lq identification and what uses its grid. `pm_syn_motor`: the characteristics over
// speed of 16 current levels on a 16 x 16 identification grid (saturating Lq, Ld rising with
// the angle), every point interpolated in the grid, the result files written to a scratch
// folder (ms per run).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "base/program_state.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/pmchar/pm_syn_motor.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"

namespace {

namespace fs = std::filesystem;

void ld_lq_bench_grid() {
  using namespace quelm;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  calc::IdentGrid& g = *state().calc.ident_grid;
  mc.n_cur = 16;
  mc.n_beta = 16;
  mc.num_windings = 3;
  for (std::size_t k = 0; k < 16; ++k) {
    const float i = 2.0f * static_cast<float>(k + 1);
    g.currents[k] = i;
    g.magnet_flux[k] = 0.0028f * (1.0f - 0.01f * static_cast<float>(k));
    for (std::size_t j = 0; j < 16; ++j) {
      g.angles[j] = -6.0f * static_cast<float>(j);
      g.ld[k][j] = 4e-5f * (1.0f + 0.002f * static_cast<float>(j));
      g.lq[k][j] = 8e-5f / (1.0f + 0.03f * i);
    }
  }
}

void BM_PmSynMotor16Curves(benchmark::State& st) {
  using namespace quelm;
  reset_state();
  const fs::path dir = fs::temp_directory_path() / "quelm_ld_lq_bench";
  fs::create_directories(dir);
  std::string in, out = dir.string() + "/";
  io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
  state().io.model_file->model_name = "bench";
  ld_lq_bench_grid();
  for (auto _ : st) {
    model::TplPar par{};
    model::TplGpar gpar{};
    model::TplIpar ipar{};
    par[0] = 230.0f;
    par[1] = 32.0f;
    par[4] = 4e-5f;
    par[5] = 8e-5f;
    par[9] = 0.002f;
    par[10] = 100.0f;
    par[12] = 2.0f;
    par[14] = 1.0f;
    par[15] = 3.0f;
    gpar[1] = 8000.0f;
    gpar[2] = 16.0f;
    gpar[3] = 10.0f;
    int ierr = 0;
    calc::PmCharCurves curves;
    calc::pm_syn_motor(par, gpar, ipar, ierr, calc::PmSynMacro::Rotating, curves);
    benchmark::DoNotOptimize(curves.torque.data());
    st.PauseTiming();
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    st.ResumeTiming();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_PmSynMotor16Curves)->Unit(benchmark::kMillisecond);

}  // namespace
