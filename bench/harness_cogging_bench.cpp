// The cogging run of the side-by-side comparison with GetDP (../shared/peer-bench, problem c
// over rotor positions), run as the comparison runs it: bench/models/c_spm_multi.qsl, a copy of
// its quelm/c_spm_multi.qsl with its steel curve bh_steel.MCA, at node distance scale 0.60
// (21,714 nodes), B(H) steel, no load, from the initial reluctivities (the first position of
// each chain, the others from the position before: 31 positions in chains of five, 180 in 27
// chains rising from five to 14 and falling to two at the end; the 2 positions each from the
// initial reluctivities), one degree apart from 0 (`quelm -b c_spm_multi.qsl 0.60 1 NPOS
// NPOS-1`), the whole script timed.
//   BM_HarnessCogging/<positions>/<workers>: 2 positions on one worker on any machine (the
//   processor time of a position from the initial reluctivities, cheap enough for the
//   benchmark program on two cores); one slot pitch (0 to 30 degrees, 31 positions) on 1 and
//   7 workers and 180 positions (0 to 179 degrees) on 1 and 7 workers where seven cores are
//   usable (the figures are those of 7 cores; the speed-up of 7 workers is that of the 180
//   positions; the serial runs alone would take a third of the budget of the benchmark
//   program on two).
// Reported: per_position (seconds of wall time per position), cpu_per_position (processor time
// of the run and its workers per position, user and system), workers and taken (the solutions
// taken over from them: the positions' and the final field's), waited (the run's seconds
// waiting for the workers' records), spread (the most solutions of one worker over the
// fewest), nodes, faults_per_position (the minor page faults of the run and its workers per
// position: the pages the positions take from the system afresh), run_cpu_per_position (the
// processor time of the run's own process over the positions per position, the script's
// cpu_multi_s: its evaluations, its searches of the taken meshes, the taking of the records,
// which on 7 workers competes with them for the 7 cores). The processor time at 7
// workers within 10 % of that at one is the measure that the workers cost nothing beyond their
// share of the positions (cpu_per_position of 31/7 against 31/1).
// Figures: docs/development.md, "Speed of the runs over positions".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/program_state.h"
#include "calc/parallel/position_farm.h"
#include "platform/worker_processes.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "bench_folder.h"
#include "script_steps.h"

namespace {

using namespace quelm;

constexpr int kCores = 7;

// The value of the script's result line "RES <key> <value>" in its log; 0 where there is none.
double result_line(const std::filesystem::path& log, const std::string& key) {
  std::ifstream in(log);
  const std::string head = "RES " + key + " ";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(head, 0) == 0) return std::atof(line.c_str() + head.size());
  return 0.0;
}

void harness_run(benchmark::State& st, int positions, int workers) {
  const bench::BenchFolder folder("quelm_bench_harness_cogging");
  const std::filesystem::path& dir = folder.path();
  const std::string script = std::string(QUELM_SOURCE_DIR) + "/bench/models/c_spm_multi.qsl";
  ::setenv("QUELM_THREADS", std::to_string(workers).c_str(), 1);
  double wall = 0.0, cpu = 0.0, faults = 0.0;
  int nodes = 0;
  double run_cpu = 0.0;
  calc::FarmStats farm;
  for (auto _ : st) {
    reset_state();
    qsl::qsl_log_open(1);
    qsl::QslContext& context = qsl::qsl_state().context;
    qsl::qsl_context_create(context);
    const double cpu0 = bench::cpu_seconds_with_children();
    const double faults0 = bench::minor_faults_with_children();
    const auto t0 = std::chrono::steady_clock::now();
    const int status = qsl::qsl_run_script(
        context, script,
        {"quelm", "-b", script, "0.60", "1", std::to_string(positions), std::to_string(positions - 1)});
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu = bench::cpu_seconds_with_children() - cpu0;
    faults = bench::minor_faults_with_children() - faults0;
    farm = calc::parallel_state().last;
    qsl::qsl_log_close();
    if (status != 0) {
      st.SkipWithError("the script failed; see QUELM-QSL.log in the temporary folder");
      break;
    }
    nodes = static_cast<int>(result_line(dir / "QUELM-QSL.log", "nodes"));
    run_cpu = result_line(dir / "QUELM-QSL.log", "cpu_multi_s");
    if (result_line(dir / "QUELM-QSL.log", "status") != 0.0) {
      st.SkipWithError("the run over the positions ended with a status; see QUELM-QSL.log");
      break;
    }
  }
  ::unsetenv("QUELM_THREADS");
  st.counters["per_position"] = wall / positions;
  st.counters["cpu_per_position"] = cpu / positions;
  st.counters["faults_per_position"] = faults / positions;
  st.counters["run_cpu_per_position"] = run_cpu / positions;
  st.counters["workers"] = farm.workers;
  st.counters["taken"] = farm.taken;
  st.counters["waited"] = farm.waited_s;
  if (!farm.taken_from.empty()) {
    const auto [fewest, most] = std::minmax_element(farm.taken_from.begin(), farm.taken_from.end());
    st.counters["spread"] = *fewest > 0 ? static_cast<double>(*most) / *fewest : 0.0;
  }
  st.counters["nodes"] = nodes;
  reset_state();
}

// Arguments: the positions and the workers; the runs on more than one worker, and the long one,
// only where seven cores are usable.
void BM_HarnessCogging(benchmark::State& st) {
  const int positions = static_cast<int>(st.range(0)), workers = static_cast<int>(st.range(1));
  if ((workers > 1 || positions > 2) && platform::usable_cores() < kCores) {
    st.SkipWithError("fewer than seven usable cores");
    return;
  }
  harness_run(st, positions, workers);
}
BENCHMARK(BM_HarnessCogging)
    ->ArgNames({"positions", "workers"})
    ->Args({2, 1})
    ->Args({31, 1})
    ->Args({31, kCores})
    ->Args({180, 1})
    ->Args({180, kCores})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
