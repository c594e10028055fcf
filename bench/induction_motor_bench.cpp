// One slip point of the induction-machine calculation on the 4-pole machine of
// tests/calc/asyn/induction_machine.h at about 10k nodes in triangles and 40k nodes in
// quadrilaterals (triangles for 40k nodes would pass the element limit of 70000). Arguments:
// ring and sector scale, quadrilaterals. The whole run is the timed loop; the nodes, the passes
// of the field solution, the analyses and factorisations of the direct solver and the peak
// resident memory are counters.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "../tests/calc/asyn/induction_machine.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/asyn/induction_motor.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_lu.h"
#include "io/files/file_dirs.h"

namespace {

using namespace quelm;

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_InductionMotorSlip(benchmark::State& st) {
  const int scale = static_cast<int>(st.range(0));
  const bool quads = st.range(1) != 0;
  // The voltage file and the result files of the runs live in a folder of their own.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quelm_bench_im";
  std::filesystem::create_directories(dir);
  const std::string poc = (dir / "im_4p.poc").string();
  int nodes = 0, passes = 0;
  long analyses = 0, factorisations = 0;
  for (auto _ : st) {
    st.PauseTiming();
    reset_state();
    const std::vector<int> wb = magstat::test::build_induction_machine(3e7f, 96 * scale, 2 * scale, quads);
    magstat::test::write_voltage_file(poc, wb);
    std::string in, out = dir.string();
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
    control().nonlin_flag = 0;
    control().batch_mode = 1;
    state().calc.fe_contr->num_nonl_it = 1.0f;
    state().calc.solver->maxit = 1;
    set_solver_flag(1);
    nodes = model::db().nod_table.hwm;
    const long a0 = calc::sparse_lu_analyses(), f0 = calc::sparse_lu_factorisations();
    const calc::AsynMotorParams par = {50.0f, 0.0f, 50.0f, 0.2f, 0.2f, 100.0f, 100.0f, 3.0f,
                                       2.0f, 4.0f, 1.0f, 3.0f, 3.0f, 3.0f, 0.0f};
    st.ResumeTiming();
    const int status = calc::induction_motor(par, poc, static_cast<float>(magstat::test::kImGapPath));
    st.PauseTiming();
    if (status != 0) st.SkipWithError("induction motor run failed");
    passes = state().calc.nonlin->pass;
    analyses = calc::sparse_lu_analyses() - a0;
    factorisations = calc::sparse_lu_factorisations() - f0;
    st.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
  st.counters["nodes"] = nodes;
  st.counters["passes"] = passes;
  st.counters["analyses"] = static_cast<double>(analyses);
  st.counters["factorisations"] = static_cast<double>(factorisations);
  st.counters["peak_MB"] = peak_rss_mb();
}

BENCHMARK(BM_InductionMotorSlip)->Args({2, 0})->Args({4, 1})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
